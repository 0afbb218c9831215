/*
 * Adapts the run renderers of HiddenLayerRuns.h to calls of one sample at a time. Each method
 * packs its macros into LayerMacros, points every per-sample input at a single value (an argument
 * or a field of the voice), and runs FastMath over a length of 1. The voice's phases, noise seed
 * and filter states move exactly as they would in a longer run. The glow reads the morph phase the
 * voice holds, so calling the aura earlier in the sample hands it the phase the aura has just
 * moved.
 */
#include "PluginProcessor.h"
#include "HiddenLayerRuns.h"

// One sample of each layer: a run of one sample, on the levels the voice holds.

float VelmoraAudioProcessor::renderHiddenWavetableAura (PadVoice& voice, float orvane, float mirrel, float tone,
                                                        float air, float glow, float motion, float slowModulation)
{
    // airSquared is left at 0 because the aura run never reads it.
    const velmora::LayerMacros m { orvane, mirrel, tone, air, glow, motion, 0.0f };
    float value;
    // Receives the morph phase but is not used further; the voice already holds the same value in
    // auraMorphPhase.
    double morphPhase;
    velmora::renderAuraRun<velmora::FastMath> (clampedPadPreset, currentSampleRate, voice, m, &slowModulation,
                                               &voice.env3Level, &voice.wanderCurrent, 1, &value, &morphPhase);
    return value;
}

float VelmoraAudioProcessor::renderHiddenHarmonicGlow (PadVoice& voice, float orvane, float mirrel, float tone,
                                                       float air, float glow, float motion, float slowModulation)
{
    const velmora::LayerMacros m { orvane, mirrel, tone, air, glow, motion, 0.0f };
    float value;
    velmora::renderGlowRun<velmora::FastMath> (clampedPadPreset, currentSampleRate, voice, m, &slowModulation,
                                               &voice.env3Level, &voice.wanderCurrent, &voice.auraMorphPhase, 1, &value);
    return value;
}

float VelmoraAudioProcessor::renderAirTextureLayer (PadVoice& voice, float orvane, float tone, float air, float glow,
                                                    float motion, float airSquared, float slowModulation)
{
    // mirrel is 0 because neither the texture settings nor its run read it.
    const velmora::LayerMacros m { orvane, 0.0f, tone, air, glow, motion, airSquared };
    const velmora::AirTextureSettings settings (clampedPadPreset, m);
    // A silent texture returns before drawing noise, so the voice's noise seed and both texture
    // low-passes stay where they were.
    if (! settings.audible)
        return 0.0f;

    // Stepped before rendering, so the run reads airTextureState2 as it stands after this sample's
    // draw.
    velmora::stepAirTextureNoise (voice, settings, motion);
    float value;
    velmora::renderAirTextureRun<velmora::FastMath> (clampedPadPreset, voice, settings, &slowModulation, &voice.env2Level,
                                                     &voice.wobblePhase, &voice.airNoise, &voice.airTextureState2, 1, &value);
    return value;
}
