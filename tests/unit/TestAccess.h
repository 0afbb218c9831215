#pragma once

#include "PluginProcessor.h"

// The seam through which tests read and pin the processor's private state.
// Test files may add their own specialisations with their own tag types.
struct ProcessorSeam {};

template <>
struct VelmoraTestAccess<ProcessorSeam>
{
    using P = VelmoraAudioProcessor;

    static auto& voices (P& p) { return p.padVoices; }
    static auto& preset (P& p) { return p.currentPadPreset; }
    static double& sampleRate (P& p) { return p.currentSampleRate; }
    static juce::Random& random (P& p) { return p.engineRandom; }
    static juce::uint32& noiseState (P& p) { return p.noiseState; }
    static juce::uint32& sparkleRng (P& p) { return p.sparkleRng; }
    static float& smoothedGain (P& p) { return p.smoothedGain; }
    static auto& scratch (P& p) { return p.effectsScratch; }
    static auto& chorus (P& p) { return p.chorusEffect; }
    static auto& noiseFilter (P& p) { return p.noiseFilter; }
    static auto& reverbParameters (P& p) { return p.reverbParameters; }

    // The kernels it renders with.
    static const velmora::RenderPath& renderPath (P& p) { return *p.renderPath; }
    // Renders with the given kernels from the next block on.
    static void useRenderPath (P& p, const velmora::RenderPath& path) { p.renderPath = &path; }

    // Same notes, same noise: two processors render bit-identically.
    static void pinNoise (P& p, juce::uint32 noise = 0x2468ace1u, juce::uint32 sparkle = 0x13579bdfu)
    {
        p.noiseState = noise;
        p.sparkleRng = sparkle;
    }
};

using Seam = VelmoraTestAccess<ProcessorSeam>;
