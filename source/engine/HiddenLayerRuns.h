#pragma once

#include <array>

#include "EngineMath.h"
#include "FastNoise.h"
#include "PadVoice.h"
#include "PresetData.h"
#include "VoiceRuns.h"
#include "WaveShapes.h"

// The three hidden layers of a voice over a run of samples. Each first steps
// its phases sample after sample, then takes the sines of the whole run in one
// loop. Engine-private: each source that includes this gets its own copy.
namespace velmora
{
namespace
{
    // The raw macros the layers read, fixed for a block.
    struct LayerMacros
    {
        float orvane, mirrel, tone, air, glow, motion, airSquared;
    };

    // Layers below this strength are skipped and advance nothing. Written so
    // that a strength that is not a number counts as silent.
    inline bool isAudible (float strength) noexcept
    {
        return strength > 0.0005f;
    }

    inline float clamp01 (float value) noexcept
    {
        return clampSafe (value, 0.0f, 1.0f);
    }

    struct AuraCharacter
    {
        int shapeA;
        double ratioA, spreadA;
        int shapeB;
        double ratioB, spreadB;
    };

    // Shape pairs and frequency ratios of the aura; characters beyond the
    // ends behave as the nearest one.
    inline const AuraCharacter& auraCharacter (int character) noexcept
    {
        static constexpr AuraCharacter characters[] = {
            { 4, 2.0, 0.3, 0, 1.0, 0.12 },
            { 2, 1.0, 0.1, 1, 0.5, 0.08 },
            { 0, 1.25, 0.18, 4, 2.0, 0.26 },
            { 1, 1.5, 0.22, 2, 2.0, 0.16 },
        };
        return characters[character < 0 ? 0 : (character > 3 ? 3 : character)];
    }

    // The aura's morph phase of every sample goes to morphPhases: the glow
    // reads it after the aura has moved it. A silent aura leaves it standing.
    template <typename Math>
    inline void renderAuraRun (const VelmoraPresetData& preset, double sampleRate, VelmoraPadVoice& voice,
                               const LayerMacros& m, const float* slowModulation, const float* env3Level,
                               const float* wander, int length, float* out, double* morphPhases) noexcept
    {
        float strength = 0.26f * m.orvane + preset.auraAmount + 0.08f * m.air + 0.24f * m.glow + 0.08f * voice.auraVariation;
        if (! isAudible (strength))
        {
            for (int j = 0; j < length; ++j)
            {
                out[j] = 0.0f;
                morphPhases[j] = voice.auraMorphPhase;
            }
            return;
        }
        strength = strength < 1.0f ? strength : 1.0f;

        const float morphRate = clampSafe ((0.18f * m.motion + (1.3f * preset.internalMotion2 + 0.65f + 0.4f * m.mirrel))
                                               * preset.auraRate * (0.2f * voice.auraRateVariation + 1.0f),
                                           0.004f, 0.45f);
        double morphArguments[runLength];
        for (int j = 0; j < length; ++j)
        {
            voice.auraMorphPhase = advancePhase (voice.auraMorphPhase, (double) morphRate * twoPi / sampleRate);
            morphPhases[j] = voice.auraMorphPhase;
            morphArguments[j] = voice.auraMorphPhase + (double) (0.9f * wander[j]);
        }
        float morphSines[runLength];
        for (int j = 0; j < length; ++j)
            morphSines[j] = Math::sinOfDouble (morphArguments[j]);

        const float brightness = clamp01 (0.22f * m.orvane + (0.44f * m.air + 0.3f * m.tone) + 0.3f * m.glow);
        const float softness = clamp01 (0.62f * (1.0f - m.tone) + 0.1f * m.orvane);
        const auto& character = auraCharacter (preset.auraCharacter);

        // The second partial sits at a per-voice offset and may leave [0, 2 pi).
        double phasesA[runLength], phasesB[runLength];
        float brightnessA[runLength], brightnessB[runLength];
        for (int j = 0; j < length; ++j)
        {
            const float morph = 0.5f * morphSines[j] + 0.5f;
            const auto spread = (double) (((0.22f * morph + 0.1f) + 0.08f * m.mirrel + 0.12f * slowModulation[j]) * preset.auraMorph);
            const double ratioA = character.ratioA + character.spreadA * spread;
            const double ratioB = character.ratioB + character.spreadB * spread;
            voice.auraPhaseA = advancePhase (voice.auraPhaseA, ratioA * voice.frequency * twoPi / sampleRate);
            voice.auraPhaseB = advancePhase (voice.auraPhaseB, ratioB * voice.frequency * twoPi / sampleRate);
            phasesA[j] = voice.auraPhaseA;
            phasesB[j] = (double) (voice.auraVariation * 3.1415927f) + voice.auraPhaseB;
            brightnessA[j] = brightness;
            brightnessB[j] = (0.14f * morph + 0.86f) * brightness;
        }

        float wavesA[runLength], wavesB[runLength];
        waveRun<Math> (character.shapeA, phasesA, brightnessA, softness, m.orvane, wavesA, length);
        waveRun<Math> (character.shapeB, phasesB, brightnessB, softness, m.orvane, wavesB, length);

        for (int j = 0; j < length; ++j)
            out[j] = ((0.42f * preset.env3Amount + 0.48f) * env3Level[j] + 0.16f) * strength
                   * (0.07f * preset.auraMorph + 0.08f + 0.05f * m.glow) * (0.68f * wavesA[j] + 0.32f * wavesB[j]);
    }

    constexpr int glowPartials = 5;

    template <typename Math>
    inline void renderGlowRun (const VelmoraPresetData& preset, double sampleRate, VelmoraPadVoice& voice,
                               const LayerMacros& m, const float* slowModulation, const float* env3Level,
                               const float* wander, const double* morphPhases, int length, float* out) noexcept
    {
        float strength = 0.2f * m.orvane + preset.harmonicGlowAmount + 0.1f * m.air + 0.34f * m.glow;
        if (! isAudible (strength))
        {
            for (int j = 0; j < length; ++j)
                out[j] = 0.0f;
            return;
        }
        strength = strength < 1.0f ? strength : 1.0f;

        float phis[runLength], tiltMotions[runLength], tilts[runLength];
        double motionArguments[runLength];
        for (int j = 0; j < length; ++j)
        {
            voice.glowPhase = advancePhase (voice.glowPhase, voice.frequency * twoPi / sampleRate);
            phis[j] = (float) voice.glowPhase;
            tiltMotions[j] = clampSafe (0.85f * slowModulation[j] + (0.45f * preset.slowMirrelAmount + 0.55f) * wander[j],
                                        -1.0f, 1.0f);
            tilts[j] = clamp01 (0.58f * preset.harmonicTilt + 0.26f * m.air + 0.1f * m.mirrel + 0.08f * tiltMotions[j]);
            // Moves with the aura's morph phase, so it rests while the aura is silent.
            motionArguments[j] = (double) (0.22f * preset.internalMotion2 + 0.34f) * morphPhases[j] + (double) (1.7f * voice.pan);
        }

        float phaseMotions[runLength];
        for (int j = 0; j < length; ++j)
            phaseMotions[j] = Math::sinOfDouble (motionArguments[j]);

        float arguments[glowPartials][runLength];
        for (int j = 0; j < length; ++j)
        {
            const float phi = phis[j];
            const float offset = (0.04f * m.motion + 0.04f + 0.04f * m.mirrel) * phaseMotions[j];
            arguments[0][j] = phi;
            arguments[1][j] = phi + phi + 0.12f + offset;
            arguments[2][j] = 0.58f + 3.0f * phi - 0.8f * offset;
            arguments[3][j] = 1.04f + 5.0f * phi + 0.2f * tiltMotions[j];
            arguments[4][j] = 1.77f + 7.0f * phi - 0.14f * tiltMotions[j];
        }
        float sines[glowPartials][runLength];
        for (int i = 0; i < glowPartials; ++i)
            for (int j = 0; j < length; ++j)
                sines[i][j] = Math::sin (arguments[i][j]);

        for (int j = 0; j < length; ++j)
        {
            const float offset = (0.04f * m.motion + 0.04f + 0.04f * m.mirrel) * phaseMotions[j];
            const float tilt = tilts[j];
            const float sum = sines[0][j] * (0.03f * (1.0f - m.tone) + 0.03f)
                            + sines[1][j] * ((0.24f - 0.06f * tilt) + 0.04f * m.orvane)
                            + sines[2][j] * (0.08f * m.orvane + 0.16f + 0.2f * offset)
                            + sines[3][j] * (0.12f * m.air + 0.08f + 0.06f * tilt)
                            + sines[4][j] * (0.04f * m.air + 0.01f + 0.02f * m.mirrel);
            out[j] = ((0.3f * preset.env3Amount + 0.56f) * env3Level[j] + 0.1f) * strength
                   * (0.06f * m.glow + 0.18f + 0.08f * tilt) * sum;
        }
    }

    // The air texture's strength and colour, fixed for a block.
    struct AirTextureSettings
    {
        float strength, speed1, speed2, gain;
        bool audible;

        AirTextureSettings (const VelmoraPresetData& preset, const LayerMacros& m) noexcept
        {
            strength = 0.6f * preset.airTextureAmount + 0.55f * m.airSquared + 0.2f * m.air + 0.05f * m.orvane + 0.08f * m.glow;
            audible = isAudible (strength);
            strength = strength < 1.0f ? strength : 1.0f;

            const float colour = clamp01 (0.52f * preset.airTextureColor + 0.3f * m.air + 0.08f * m.tone + 0.22f * m.glow);
            speed1 = 0.012f * colour + 0.0018f;
            speed2 = 0.01f * colour + 0.004f;
            gain = 0.05f * colour + 0.06f;
        }
    };

    // The texture's own noise through its two low-passes: one draw from the
    // voice's generator, which the render loop draws from earlier in the sample.
    inline void stepAirTextureNoise (VelmoraPadVoice& voice, const AirTextureSettings& settings, float motion) noexcept
    {
        const float noise = nextFastNoise (voice.noiseSeed);
        voice.airTextureState1 = voice.airTextureState1 + (noise - voice.airTextureState1) * (0.0025f * motion + settings.speed1);
        voice.airTextureState2 = voice.airTextureState2 + (voice.airTextureState1 - voice.airTextureState2) * settings.speed2;
    }

    // The texture of every sample from its filtered noise, the voice's air
    // noise and its wobble phase.
    template <typename Math>
    inline void renderAirTextureRun (const VelmoraPresetData& preset, const VelmoraPadVoice& voice,
                                     const AirTextureSettings& settings, const float* slowModulation,
                                     const float* env2Level, const double* wobblePhases, const float* airNoise,
                                     const float* filteredNoise, int length, float* out) noexcept
    {
        float wobbles[runLength];
        for (int j = 0; j < length; ++j)
            wobbles[j] = Math::sinOfDouble (0.47 * wobblePhases[j] + (double) (2.1f * voice.pan)
                                            + (double) (5.0f * slowModulation[j]));

        for (int j = 0; j < length; ++j)
        {
            const float texture = (0.82f * filteredNoise[j] + 0.18f * airNoise[j]) * (0.28f * wobbles[j] + 0.72f);
            out[j] = ((0.26f * preset.env2Amount + 0.44f) * env2Level[j] + 0.14f) * settings.strength * settings.gain * texture;
        }
    }
}
}
