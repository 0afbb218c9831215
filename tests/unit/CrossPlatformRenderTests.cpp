#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "TestAccess.h"

// The same notes on the same presets must sound the same in the Linux and the
// Windows module. The Linux test run keeps its render in the file that the
// environment variable VELMORA_LINUX_RENDER names; the Windows run (under
// Wine) compares its own render with that file.
namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int heldBlocks = 94;     // about a second
    constexpr int releasedBlocks = 47; // and half a second of tails

    // Largest difference allowed from the Linux render (-100 dB). Both builds
    // run the same arithmetic in the same order, and the engine takes its
    // sines, exponentials, powers and tanh from its own portable routines.
    // The framework's classes still call the C library: the chorus's LFO its
    // float sine at every sample, the state-variable filters tan at every
    // cutoff change. glibc's float sine misses the nearest float for about
    // one argument in a hundred, MinGW's does not; the chorus and the reverb
    // carry such a difference on for a while. It stays below 2e-7 here.
    constexpr float tolerance = 1.0e-5f;

    // Factory presets across the categories, in both modes, with their own
    // effects: between them every oscillator shape, hidden layer and effect.
    struct Scene { int preset; bool tovrakMode; };
    const Scene scenes[] = { { 0, false }, { 7, false }, { 23, true }, { 51, false }, { 88, true } };

    // Every scene, both channels of every block one after the other.
    std::vector<float> renderScenes()
    {
        std::vector<float> samples;
        const auto chord = { 48, 55, 60, 64, 71 };

        for (const auto& scene : scenes)
        {
            VelmoraAudioProcessor processor;
            processor.loadFactoryPreset (scene.preset);
            processor.setBoolParameter ("tovrakMode", scene.tovrakMode);
            processor.prepareToPlay (sampleRate, blockSize);
            Seam::pinNoise (processor);

            juce::AudioBuffer<float> block (2, blockSize);
            for (int b = 0; b < heldBlocks + releasedBlocks; ++b)
            {
                juce::MidiBuffer midi;
                for (int note : chord)
                {
                    if (b == 0)
                        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
                    else if (b == heldBlocks)
                        midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
                }

                block.clear();
                processor.processBlock (block, midi);
                for (int c = 0; c < block.getNumChannels(); ++c)
                    samples.insert (samples.end(), block.getReadPointer (c), block.getReadPointer (c) + blockSize);
            }
        }
        return samples;
    }

    juce::File linuxRenderFile()
    {
        return juce::File (juce::SystemStats::getEnvironmentVariable ("VELMORA_LINUX_RENDER", {}));
    }
}

TEST (CrossPlatformRender, FactoryPresetsSoundTheSameOnLinuxAndWindows)
{
    const auto samples = renderScenes();
    const auto bytes = samples.size() * sizeof (float);
    ASSERT_TRUE (std::all_of (samples.begin(), samples.end(), [] (float x) { return std::isfinite (x); }));
    const auto peak = std::accumulate (samples.begin(), samples.end(), 0.0f,
                                       [] (float m, float x) { return std::max (m, std::abs (x)); });
    EXPECT_GT (peak, 0.01f);

   #if JUCE_WINDOWS
    juce::MemoryBlock reference;
    ASSERT_TRUE (linuxRenderFile().loadFileAsData (reference))
        << "no Linux render at \"" << linuxRenderFile().getFullPathName() << "\": the Linux unit tests write it first";
    ASSERT_EQ (reference.getSize(), bytes);

    // Both builds are little-endian x86-64: the file holds the floats as they are.
    const auto* expected = static_cast<const float*> (reference.getData());
    float largest = 0.0f;
    size_t where = 0;
    for (size_t i = 0; i < samples.size(); ++i)
        if (const auto difference = std::abs (samples[i] - expected[i]); difference > largest)
        {
            largest = difference;
            where = i;
        }

    const auto perScene = samples.size() / std::size (scenes);
    std::printf ("Largest difference from the Linux render: %g in scene %d, %g s in (peak level %g)\n",
                 (double) largest, (int) (where / perScene),
                 (double) ((where % perScene) / (2 * blockSize) * blockSize) / sampleRate, (double) peak);
    RecordProperty ("largestDifference", juce::String (largest, 9).toStdString());
    EXPECT_LE (largest, tolerance);
   #else
    if (linuxRenderFile() != juce::File())
        ASSERT_TRUE (linuxRenderFile().replaceWithData (samples.data(), bytes));
   #endif
}
