/*
 * Turns the macro controls and the preset into the values a render block reads. fromPreset copies
 * the preset's macros with tovrak mode off. computeBlockValues shapes the macros, plain or in
 * tovrak's signed form, then derives unison spread, drive, envelope coefficients, oscillator
 * ratios, on/off gates for the layers and modulators, slow-motion rates and depths, and the master
 * gain. Every result depends only on its inputs, so it can be computed once per block.
 */
#include "MacroMapping.h"

#include <cmath>

#include "EngineMath.h"
#include "PortableMath.h"

namespace velmora
{
    namespace
    {
        // The signed form of a macro: -1 at the bottom, 0 at the centre, +1 at the top.
        float bipolar (float x) noexcept { return (x - 0.5f) * 2.0f; }
        // A NaN gives 0, since the comparison fails.
        float positive (float x) noexcept { return x > 0.0f ? x : 0.0f; }
        // Uses the same 0.0005 threshold as the layers' own audibility test, applied to the sum
        // after clamping to 0..1.
        bool gateOpen (float sum) noexcept { return clampSafe (sum, 0.0f, 1.0f) > 0.0005f; }
    }

    MacroValues MacroValues::fromPreset (const VelmoraPresetData& preset) noexcept
    {
        MacroValues m;
        m.orvane = preset.orvane;
        m.mirrel = preset.mirrel;
        m.tone = preset.tone;
        m.motion = preset.motion;
        m.depth = preset.depth;
        m.width = preset.width;
        m.space = preset.space;
        m.air = preset.air;
        m.warmth = preset.warmth;
        m.sparkleAmount = preset.sparkleAmount;
        m.glowAmount = preset.glowAmount;
        // computeBlockValues takes the signed tovrak mapping only when this is set.
        m.tovrakMode = false;
        m.infinite = preset.infinite;
        m.breathe = preset.breathe;
        return m;
    }

    BlockValues computeBlockValues (const MacroValues& m, const VelmoraPresetData& p, double sampleRate) noexcept
    {
        BlockValues b;
        b.macros = m;
        const bool tovrak = m.tovrakMode;

        // In tovrak mode each macro becomes -1..1 about its centre; orvane, depth and width keep
        // their sign, while the others lose their lower half. For example, motion 0.75 gives 0.5;
        // mirrel 0.25 then adds 0.9 × -0.5, giving a shaped mirrel of 0.05.
        if (tovrak)
        {
            b.shapedOrvane = bipolar (m.orvane);
            b.shapedMirrel = positive (bipolar (m.motion) + 0.9f * bipolar (m.mirrel));
            b.shapedMotion = positive (bipolar (m.motion));
            b.shapedDepth = bipolar (m.depth);
            b.shapedWidth = bipolar (m.width);
            b.shapedSpace = positive (bipolar (m.space));
            b.shapedAir = positive (bipolar (m.air));
            b.shapedWarmth = positive (bipolar (m.warmth));
        }
        else
        {
            b.shapedOrvane = m.orvane;
            b.shapedMirrel = m.mirrel;
            b.shapedMotion = m.motion;
            b.shapedDepth = m.depth;
            b.shapedWidth = m.width;
            b.shapedSpace = m.space;
            b.shapedAir = m.air;
            b.shapedWarmth = m.warmth;
        }

        // For example, width, depth and mirrel at 0.5 with a unison spread of 10 give 1.5 + 2 + 10
        // + 1.5 = 15 cents.
        b.spreadCents = clampSafe (3.0f * b.shapedWidth + (4.0f * b.shapedDepth + p.unisonSpread) + 3.0f * b.shapedMirrel,
                                   0.0f, 34.0f);
        b.oscBlend = clampSafe ((0.08f * b.shapedDepth + p.oscMix) + 0.06f * b.shapedOrvane, 0.18f, 0.82f);

        float drive = p.filterDrive;
        if (b.shapedOrvane > 0.0f)
            drive = drive + 0.65f * b.shapedOrvane;
        if (b.shapedWarmth > 0.0f)
            drive = drive + 0.3f * b.shapedWarmth;
        // Written so that a NaN drive reads as no drive.
        b.driveAmount = drive > 5.0f ? 1.0f : (drive >= 0.0f ? drive / 5.0f : 0.0f);
        b.driveGain = 1.0f + 1.1500001f * b.driveAmount;
        b.driveMix = 0.65f * b.driveAmount;
        // driveGain is at least 1 for any drive amount that is not a NaN, so the tanh here is
        // never zero.
        b.driveNorm = 1.0f / portable::tanh (b.driveGain);
        b.saturationGain = 0.85f + 0.6f * b.driveAmount;
        b.saturationMix = 0.15f + 0.4f * b.driveAmount;
        b.resonanceScale = 1.0f - 0.13999999f * b.driveAmount;
        b.resonanceCeiling = p.filterModel != 0 ? 1.65f : 2.35f;

        b.airSquared = std::fmin (1.0f, b.shapedAir * b.shapedAir);
        // Counts outside 1..16 are clamped; four voices give a voiceNorm of 0.7 / 2 = 0.35.
        b.unisonCount = p.unisonVoices < 1 ? 1 : (p.unisonVoices > 16 ? 16 : p.unisonVoices);
        b.voiceNorm = 0.7f / std::sqrt ((float) b.unisonCount);

        const auto sr = (float) sampleRate;
        // A per-sample coefficient of 1 / (seconds × rate), where seconds run from 2.36 at
        // env2Rate 0 down to 0.16 at env2Rate 1; at 48 kHz the latter gives about 1.3e-4.
        b.env2Attack = clampSafe (1.0f / ((((1.0f - p.env2Rate) * 2.2f) + 0.16f) * sr), 0.000001f, 1.0f);
        b.env2Release = 0.22f * b.env2Attack;
        b.env3Attack = clampSafe (1.0f / (sr * ((1.0f - p.env3Rate) * 3.4f + 0.3f)), 0.000001f, 1.0f);
        b.env3Release = 0.16f * b.env3Attack;

        b.fineSemitones = p.osc1Fine / 100.0f;
        // A ratio of 2^(semitones / 12); a coarse setting of 7 with no fine offset gives about
        // 1.498.
        b.osc2Ratio = (double) portable::exp2 (((float) p.osc2Coarse + p.osc2Fine / 100.0f) / 12.0f);
        // The exponent is in octaves; tone alone at its top contributes 2^0.72.
        b.cutoffToneFactor = portable::exp2 (0.72f * bipolar (m.tone) + 0.34f * b.shapedOrvane + 0.38f * bipolar (m.air)
                                        - 0.42f * bipolar (m.warmth));
        b.brightness = clampSafe (0.58f * m.tone + 0.42f * m.air, 0.0f, 1.0f);
        b.softness = clampSafe ((1.0f - m.tone) * 0.18f + 0.78f * m.warmth, 0.0f, 1.0f);
        // Zero in tovrak mode, whatever orvane is set to.
        b.orvaneAmount = tovrak ? 0.0f : clampSafe (m.orvane, 0.0f, 1.0f);
        b.orvanePositive = positive (bipolar (m.orvane));
        b.noiseOn = p.whiteNoiseMix > 0.0005f || p.pinkNoiseMix > 0.0005f;

        if (tovrak)
        {
            b.subLevel = (1.0f - 0.22f * b.shapedAir) * (0.07f * b.shapedWarmth + 0.035f * positive (b.shapedDepth));
            b.shimmerLevel = 0.036f * b.shapedAir + 0.022f * positive (b.shapedOrvane) + 0.012f * b.shapedSpace
                           + 0.01f * b.shapedMirrel + 0.018f * m.glowAmount;
            b.airLevel = 0.04f * b.shapedAir + 0.012f * b.shapedMotion + 0.01f * positive (b.shapedOrvane);
            b.breathOn = false;
        }
        else
        {
            b.subLevel = (0.07f * m.warmth + 0.03f + 0.035f * m.depth) * (1.0f - 0.22f * m.air);
            b.shimmerLevel = (0.018f * m.glowAmount
                              + (0.036f * m.air + 0.01f + 0.022f * m.orvane + 0.012f * m.space + 0.01f * m.mirrel))
                           * (0.55f * p.auraAmount + 0.45f + 0.22f * m.glowAmount);
            b.airLevel = (0.04f * b.airSquared + 0.006f + 0.012f * m.motion + 0.01f * b.orvanePositive)
                       * (0.58f * p.airTextureAmount + 0.42f);
            b.breathOn = (0.5f * m.motion + 0.5f) * (0.014f * b.orvanePositive + 0.052f * b.airSquared) > 0.0005f;
        }

        b.auraOn = gateOpen (0.26f * m.orvane + p.auraAmount + 0.08f * m.air + 0.24f * m.glowAmount
                             + 0.08f * p.voiceVariation);
        b.glowOn = gateOpen (0.2f * m.orvane + p.harmonicGlowAmount + 0.1f * m.air + 0.34f * m.glowAmount);
        b.airTextureOn = gateOpen (0.6f * p.airTextureAmount + 0.55f * b.airSquared + 0.2f * m.air + 0.05f * m.orvane
                                   + 0.08f * m.glowAmount);
        b.wanderOn = p.slowMirrelAmount > 0.0005f || b.auraOn || b.glowOn;
        b.airNoiseOn = b.airLevel > 0.0005f || b.airTextureOn;
        // The wobble runs when any of these levels or layer gates is on, or when breathe is set.
        b.wobbleOn = b.subLevel > 0.0005f || b.shimmerLevel > 0.0005f || b.airLevel > 0.0005f || b.auraOn || b.glowOn
                  || b.airTextureOn || m.breathe;

        // Phase increments per hertz: multiplied by a frequency, they give the advance per sample.
        b.halfStep = 3.141592653589793 / sampleRate;
        b.fullStep = twoPi / sampleRate;

        // The infinite mode adds fixed amounts to the slow rate and depth here and to the wobble
        // rate below.
        const float rateBoost = m.infinite ? 0.08f : 0.0f;
        const float depthBoost = m.infinite ? 0.16f : 0.0f;
        if (tovrak)
        {
            b.slowRateA = (0.11f * b.shapedMirrel + 0.055f * b.shapedMotion) + rateBoost;
            b.slowDepthA = (0.18f * b.shapedMirrel + 0.1f * b.shapedMotion) + depthBoost;
        }
        else
        {
            b.slowRateA = (0.11f * m.mirrel + 0.018f) + 0.055f * m.motion + rateBoost;
            b.slowDepthA = (0.18f * m.mirrel + 0.05f) + 0.1f * m.motion + depthBoost;
        }
        b.slowRateB = 0.1f * p.internalMotion3 + 0.007f + 0.04f * m.mirrel + 0.02f * m.motion;
        b.wobbleRateBoost = m.infinite ? 0.035 : 0.0;
        b.sparkleLevel = clampSafe ((0.45f * m.air + 0.55f) * m.sparkleAmount, 0.0f, 1.0f);
        b.masterBase = 1.13f + 0.035f * bipolar (m.depth);
        b.masterSpace = b.shapedSpace;

        const float halfRate = (float) (0.49 * sampleRate);
        // For example, 44.1 kHz gives 21609 Hz, which clamps to 20000, while 32 kHz gives 15680
        // Hz.
        b.filterCutoffCeiling = halfRate < 20.0f ? 20.0f : (halfRate < 20000.0f ? halfRate : 20000.0f);

        // The offsets are spaced evenly from -spread to +spread and expressed in octaves; three
        // voices at 12 cents give -0.01, 0 and 0.01. With one voice the loop does not run, which
        // also avoids dividing by zero.
        for (int k = 0; k < b.unisonCount && b.unisonCount > 1; ++k)
            b.unisonOffsets[(size_t) k] = (float) (((double) k / (b.unisonCount - 1) * 2.0 - 1.0) * (double) b.spreadCents / 1200.0);

        b.wanderRate = 0.00032f * p.slowMirrelAmount + 0.00004f;
        b.breathMotion = 0.5f * m.motion + 0.5f;
        b.breathLevel = 0.052f * b.airSquared + 0.014f * b.orvanePositive;

        const float shimmerMix = 0.45f * m.orvane + 0.55f * m.air;
        // A mix of 0..1 maps onto a ratio of 1.5..2.0; 0.5 gives 1.75.
        b.shimmerRatio = shimmerMix < 0.0f ? 1.5 : (shimmerMix > 1.0f ? 2.0 : 0.5 * (double) shimmerMix + 1.5);
        b.wobbleRate = (double) ((0.03f * m.motion + 0.006f) + 0.042f * m.mirrel + 0.012f * p.internalMotion3)
                     + b.wobbleRateBoost;
        b.wobbleDepth = tovrak ? 0.03f * b.shapedMotion + 0.024f * b.shapedMirrel
                               : (0.03f * m.motion + 0.018f) + 0.024f * m.mirrel + 0.016f * p.internalMotion1;
        b.panWidth = 0.56f * m.width + 0.16f;
        b.sideWidth = (0.28f * m.width + 0.16f) + 0.1f * m.motion + 0.06f * p.internalMotion3;
        b.sparkleDecay = clampSafe ((0.004f * m.space + 0.991f) + 0.003f * b.sparkleLevel, 0.985f, 0.9994f);
        // resonanceScale falls as drive rises, so more drive lowers the master drive as well.
        b.masterDrive = (b.masterBase + 0.025f * b.masterSpace) * b.resonanceScale;
        return b;
    }
}
