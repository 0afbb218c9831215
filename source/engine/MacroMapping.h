#pragma once

#include <array>

#include "PresetData.h"

namespace velmora
{
    // The macro knobs and switches as the engine reads them once per block.
    struct MacroValues
    {
        float orvane = 0.0f, mirrel = 0.0f, tone = 0.0f, motion = 0.0f, depth = 0.0f, width = 0.0f,
              space = 0.0f, air = 0.0f, warmth = 0.0f, sparkleAmount = 0.0f, glowAmount = 0.0f;
        bool tovrakMode = false, infinite = false, breathe = false;

        static MacroValues fromPreset (const VelmoraPresetData& preset) noexcept;
    };

    // Everything the render loop derives from the macros and the record once per
    // block, so the per-sample code only multiplies and adds.
    struct BlockValues
    {
        static constexpr int maxUnison = 16;

        MacroValues macros;

        float shapedOrvane = 0.0f, shapedMirrel = 0.0f, shapedMotion = 0.0f, shapedDepth = 0.0f,
              shapedWidth = 0.0f, shapedSpace = 0.0f, shapedAir = 0.0f, shapedWarmth = 0.0f;

        float spreadCents = 0.0f;
        float oscBlend = 0.5f;
        float driveAmount = 0.0f, driveGain = 1.0f, driveMix = 0.0f, driveNorm = 1.0f;
        float saturationGain = 0.85f, saturationMix = 0.15f;
        float resonanceScale = 1.0f, resonanceCeiling = 2.35f;
        float airSquared = 0.0f;
        int unisonCount = 1;
        float voiceNorm = 0.7f;
        float env2Attack = 0.0f, env2Release = 0.0f, env3Attack = 0.0f, env3Release = 0.0f;
        float fineSemitones = 0.0f;
        double osc2Ratio = 1.0;
        float cutoffToneFactor = 1.0f;
        float brightness = 0.0f, softness = 0.0f, orvaneAmount = 0.0f, orvanePositive = 0.0f;
        bool noiseOn = false;
        float subLevel = 0.0f, shimmerLevel = 0.0f, airLevel = 0.0f;
        bool breathOn = false, auraOn = false, glowOn = false, airTextureOn = false;
        bool wanderOn = false, airNoiseOn = false, wobbleOn = false;
        double halfStep = 0.0, fullStep = 0.0;
        float slowRateA = 0.0f, slowDepthA = 0.0f, slowRateB = 0.0f;
        double wobbleRateBoost = 0.0;
        float sparkleLevel = 0.0f;
        float masterBase = 1.13f, masterSpace = 0.0f;

        // The state-variable filters turn unstable at Nyquist: their cutoff stays
        // below 0.49 x the sample rate as well as below 20 kHz.
        float filterCutoffCeiling = 20000.0f;

        // Constant sub-expressions of the per-sample formulas, kept in the same
        // order of operations so the results are unchanged.
        std::array<float, maxUnison> unisonOffsets {};
        float wanderRate = 0.0f;
        float breathMotion = 0.0f;
        float breathLevel = 0.0f;
        double shimmerRatio = 1.5;
        double wobbleRate = 0.0;
        float wobbleDepth = 0.0f;
        float panWidth = 0.0f;
        float sideWidth = 0.0f;
        float sparkleDecay = 0.985f;
        float masterDrive = 1.13f;
    };

    BlockValues computeBlockValues (const MacroValues& macros, const VelmoraPresetData& preset, double sampleRate) noexcept;
}
