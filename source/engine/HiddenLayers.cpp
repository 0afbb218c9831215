#include "PluginProcessor.h"
#include "EngineMath.h"
#include "FastMath.h"
#include "FastNoise.h"
#include "WaveShapes.h"

namespace
{
    // Layers below this strength are skipped and advance nothing. Written so
    // that a strength that is not a number counts as silent.
    constexpr float audibleStrength = 0.0005f;

    bool isAudible (float strength) noexcept
    {
        return strength > audibleStrength;
    }

    float clamp01 (float value) noexcept
    {
        return velmora::clampSafe (value, 0.0f, 1.0f);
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
    const AuraCharacter& auraCharacter (int character) noexcept
    {
        static constexpr AuraCharacter characters[] = {
            { 4, 2.0, 0.3, 0, 1.0, 0.12 },
            { 2, 1.0, 0.1, 1, 0.5, 0.08 },
            { 0, 1.25, 0.18, 4, 2.0, 0.26 },
            { 1, 1.5, 0.22, 2, 2.0, 0.16 },
        };
        return characters[juce::jlimit (0, 3, character)];
    }

    constexpr int glowPartials = 5;

    VELMORA_WIDE_VECTOR_CLONES void sinesOfGlowPartials (const float (&arguments)[glowPartials],
                                                         float (&sines)[glowPartials]) noexcept
    {
        for (int i = 0; i < glowPartials; ++i)
            sines[i] = velmora::fastmath::sin (arguments[i]);
    }
}

float VelmoraAudioProcessor::renderHiddenWavetableAura (PadVoice& voice, float orvane, float mirrel, float tone,
                                                        float air, float glow, float motion, float slowModulation)
{
    using namespace velmora;
    const auto& preset = currentPadPreset;

    float strength = 0.26f * orvane + preset.auraAmount + 0.08f * air + 0.24f * glow + 0.08f * voice.auraVariation;
    if (! isAudible (strength))
        return 0.0f;
    strength = juce::jmin (strength, 1.0f);

    const float morphRate = clampSafe ((0.18f * motion + (1.3f * preset.internalMotion2 + 0.65f + 0.4f * mirrel))
                                           * preset.auraRate * (0.2f * voice.auraRateVariation + 1.0f),
                                       0.004f, 0.45f);
    voice.auraMorphPhase = advancePhase (voice.auraMorphPhase, (double) morphRate * twoPi / currentSampleRate);

    const float morphSine = fastmath::sinToFloat (voice.auraMorphPhase + (double) (0.9f * voice.wanderCurrent));
    const float morph = 0.5f * morphSine + 0.5f;
    const auto spread = (double) (((0.22f * morph + 0.1f) + 0.08f * mirrel + 0.12f * slowModulation) * preset.auraMorph);

    const auto& character = auraCharacter (preset.auraCharacter);
    const double ratioA = character.ratioA + character.spreadA * spread;
    const double ratioB = character.ratioB + character.spreadB * spread;
    voice.auraPhaseA = advancePhase (voice.auraPhaseA, ratioA * voice.frequency * twoPi / currentSampleRate);
    voice.auraPhaseB = advancePhase (voice.auraPhaseB, ratioB * voice.frequency * twoPi / currentSampleRate);

    const float brightness = clamp01 (0.22f * orvane + (0.44f * air + 0.3f * tone) + 0.3f * glow);
    const float softness = clamp01 (0.62f * (1.0f - tone) + 0.1f * orvane);

    // The second partial sits at a per-voice offset and may leave [0, 2 pi).
    const double offsetPhaseB = (double) (voice.auraVariation * 3.1415927f) + voice.auraPhaseB;
    const float waveA = waveByType (character.shapeA, voice.auraPhaseA, brightness, softness, orvane);
    const float waveB = waveByType (character.shapeB, offsetPhaseB, (0.14f * morph + 0.86f) * brightness, softness, orvane);

    return ((0.42f * preset.env3Amount + 0.48f) * voice.env3Level + 0.16f) * strength
         * (0.07f * preset.auraMorph + 0.08f + 0.05f * glow) * (0.68f * waveA + 0.32f * waveB);
}

float VelmoraAudioProcessor::renderHiddenHarmonicGlow (PadVoice& voice, float orvane, float mirrel, float tone,
                                                       float air, float glow, float motion, float slowModulation)
{
    using namespace velmora;
    const auto& preset = currentPadPreset;

    float strength = 0.2f * orvane + preset.harmonicGlowAmount + 0.1f * air + 0.34f * glow;
    if (! isAudible (strength))
        return 0.0f;
    strength = juce::jmin (strength, 1.0f);

    voice.glowPhase = advancePhase (voice.glowPhase, voice.frequency * twoPi / currentSampleRate);

    const float tiltMotion = clampSafe (0.85f * slowModulation
                                            + (0.45f * preset.slowMirrelAmount + 0.55f) * voice.wanderCurrent,
                                        -1.0f, 1.0f);
    const float tilt = clamp01 (0.58f * preset.harmonicTilt + 0.26f * air + 0.1f * mirrel + 0.08f * tiltMotion);

    // Moves with the aura's morph phase, so it rests while the aura is silent.
    const float phaseMotion = fastmath::sinToFloat ((double) (0.22f * preset.internalMotion2 + 0.34f) * voice.auraMorphPhase
                                                    + (double) (1.7f * voice.pan));
    const float offset = (0.04f * motion + 0.04f + 0.04f * mirrel) * phaseMotion;

    // The five partials' sines are taken side by side.
    const auto phi = (float) voice.glowPhase;
    const float arguments[glowPartials] = { phi,
                                            phi + phi + 0.12f + offset,
                                            0.58f + 3.0f * phi - 0.8f * offset,
                                            1.04f + 5.0f * phi + 0.2f * tiltMotion,
                                            1.77f + 7.0f * phi - 0.14f * tiltMotion };
    float sines[glowPartials];
    sinesOfGlowPartials (arguments, sines);
    const float sum = sines[0] * (0.03f * (1.0f - tone) + 0.03f)
                    + sines[1] * ((0.24f - 0.06f * tilt) + 0.04f * orvane)
                    + sines[2] * (0.08f * orvane + 0.16f + 0.2f * offset)
                    + sines[3] * (0.12f * air + 0.08f + 0.06f * tilt)
                    + sines[4] * (0.04f * air + 0.01f + 0.02f * mirrel);

    return ((0.3f * preset.env3Amount + 0.56f) * voice.env3Level + 0.1f) * strength
         * (0.06f * glow + 0.18f + 0.08f * tilt) * sum;
}

float VelmoraAudioProcessor::renderAirTextureLayer (PadVoice& voice, float orvane, float tone, float air, float glow,
                                                    float motion, float airSquared, float slowModulation)
{
    using namespace velmora;
    const auto& preset = currentPadPreset;

    float strength = 0.6f * preset.airTextureAmount + 0.55f * airSquared + 0.2f * air + 0.05f * orvane + 0.08f * glow;
    if (! isAudible (strength))
        return 0.0f;
    strength = juce::jmin (strength, 1.0f);

    const float colour = clamp01 (0.52f * preset.airTextureColor + 0.3f * air + 0.08f * tone + 0.22f * glow);
    const float speed1 = 0.012f * colour + 0.0018f;
    const float speed2 = 0.01f * colour + 0.004f;
    const float gain = 0.05f * colour + 0.06f;

    const float noise = nextFastNoise (voice.noiseSeed);
    voice.airTextureState1 = voice.airTextureState1 + (noise - voice.airTextureState1) * (0.0025f * motion + speed1);
    voice.airTextureState2 = voice.airTextureState2 + (voice.airTextureState1 - voice.airTextureState2) * speed2;

    const float wobble = fastmath::sinToFloat (0.47 * voice.wobblePhase + (double) (2.1f * voice.pan)
                                               + (double) (5.0f * slowModulation));
    const float texture = (0.82f * voice.airTextureState2 + 0.18f * voice.airNoise) * (0.28f * wobble + 0.72f);

    return ((0.26f * preset.env2Amount + 0.44f) * voice.env2Level + 0.14f) * strength * gain * texture;
}
