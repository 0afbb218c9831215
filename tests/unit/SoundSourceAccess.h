#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "EngineMath.h"
#include "PluginProcessor.h"

// Calls the processor's per-sample sound sources one at a time, on a voice
// the test owns, with the preset record and sample rate the test sets.
struct SoundSourceTag {};

template <>
struct VelmoraTestAccess<SoundSourceTag>
{
    using P = VelmoraAudioProcessor;
    using Voice = VelmoraPadVoice;

    // The record the engine reads, written directly: the kernels see it as it stands.
    static VelmoraPresetData& preset (P& p) { return p.clampedPadPreset; }
    static double& sampleRate (P& p) { return p.currentSampleRate; }
    static juce::uint32& noiseState (P& p) { return p.noiseState; }
    static float& pink (P& p, int pole) { return pole == 0 ? p.pinkB0 : (pole == 1 ? p.pinkB1 : p.pinkB2); }
    static double& lfo1Phase (P& p) { return p.lfo1Phase; }
    static double& lfo2Phase (P& p) { return p.lfo2Phase; }

    static void prepareNoiseFilter (P& p, float cutoff)
    {
        p.noiseFilter.prepare ({ p.currentSampleRate, 512, 1 });
        p.noiseFilter.setType (juce::dsp::StateVariableTPTFilterType::lowpass);
        p.noiseFilter.setCutoffFrequency (cutoff);
        p.noiseFilter.setResonance (0.7f);
        p.noiseFilter.reset();
    }

    static float orvaneOscillator (P& p, Voice& v, bool second, float lfo1, float lfo2, float b, float s, float o)
    {
        return p.renderTovrakOscillator (v, second, lfo1, lfo2, b, s, o);
    }

    static float classicOscillator (P& p, Voice& v, bool second, float lfo1 = 0.0f, float lfo2 = 0.0f)
    {
        return p.renderClassicTovrakOscillator (v, second, lfo1, lfo2);
    }

    static float white (P& p) { return p.getNextWhiteNoiseSample(); }
    static float pinkNoise (P& p) { return p.getNextPinkNoiseSample(); }
    static float noiseLayer (P& p) { return p.getNextTovrakNoiseSample(); }
    static float lfo1 (P& p) { return p.getNextLfoSample(); }
    static float lfo2 (P& p) { return p.getNextLfo2Sample(); }

    static float ladder (P& p, Voice& v, float input, float cutoff, float resonance)
    {
        return p.processTovrakLadderSample (v, input, cutoff, resonance);
    }

    // The macros a layer reads, all in 0..1 as the render loop passes them.
    struct Macros
    {
        float orvane = 0.0f, mirrel = 0.0f, tone = 0.0f, air = 0.0f, glow = 0.0f, motion = 0.0f;
        float airSquared = 0.0f, slowModulation = 0.0f;
    };

    static float aura (P& p, Voice& v, const Macros& m)
    {
        return p.renderHiddenWavetableAura (v, m.orvane, m.mirrel, m.tone, m.air, m.glow, m.motion, m.slowModulation);
    }

    static float glow (P& p, Voice& v, const Macros& m)
    {
        return p.renderHiddenHarmonicGlow (v, m.orvane, m.mirrel, m.tone, m.air, m.glow, m.motion, m.slowModulation);
    }

    static float airTexture (P& p, Voice& v, const Macros& m)
    {
        return p.renderAirTextureLayer (v, m.orvane, m.tone, m.air, m.glow, m.motion, m.airSquared, m.slowModulation);
    }
};

using Sources = VelmoraTestAccess<SoundSourceTag>;

// One processor per test, with a plain record and a fixed sample rate, so a
// test states only what it changes.
class SoundSourceFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<VelmoraAudioProcessor>();
        Sources::preset (*processor) = VelmoraPresetData {};
        Sources::sampleRate (*processor) = 48000.0;
    }

    VelmoraPresetData& preset() { return Sources::preset (*processor); }
    VelmoraAudioProcessor& proc() { return *processor; }

    std::unique_ptr<VelmoraAudioProcessor> processor;
};
