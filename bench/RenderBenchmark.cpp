// Renders a held 16-note chord at 48 kHz in 512-sample blocks and reports the
// share of one core that the block path takes.
//
//   VelmoraRenderBenchmark [seconds] [factory preset index]
//
// Without an index the default record is played.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "PluginProcessor.h"
#include "ScratchHome.h"

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int numNotes = 16;
}

int main (int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof (argv[1]) : 10.0;
    const int presetIndex = argc > 2 ? std::atoi (argv[2]) : -1;
    if (seconds <= 0.0)
    {
        std::fprintf (stderr, "usage: %s [seconds > 0] [factory preset index]\n", argv[0]);
        return 1;
    }

    useScratchHome();
    juce::ScopedJuceInitialiser_GUI juce;

    VelmoraAudioProcessor processor;
    if (presetIndex >= 0)
        processor.loadFactoryPreset (presetIndex);
    else
        processor.applyPresetData (VelmoraPresetData {});
    processor.prepareToPlay (sampleRate, blockSize);

    juce::MidiBuffer notes;
    for (int i = 0; i < numNotes; ++i)
        notes.addEvent (juce::MidiMessage::noteOn (1, 36 + 3 * i, (juce::uint8) 100), 0);
    juce::MidiBuffer none;
    juce::AudioBuffer<float> block (2, blockSize);

    // Let the chord's attacks settle before timing, so every voice is sounding.
    const int warmUpBlocks = (int) (2.0 * sampleRate / blockSize);
    for (int i = 0; i < warmUpBlocks; ++i)
        processor.processBlock (block, i == 0 ? notes : none);

    const int timedBlocks = juce::jmax (1, (int) (seconds * sampleRate / blockSize));
    float peak = 0.0f;
    const auto wallStart = std::chrono::steady_clock::now();
    const auto cpuStart = std::clock();
    for (int i = 0; i < timedBlocks; ++i)
    {
        processor.processBlock (block, none);
        peak = juce::jmax (peak, block.getMagnitude (0, blockSize));
    }
    const double cpuSeconds = (double) (std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const double wallSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - wallStart).count();
    const double audioSeconds = (double) timedBlocks * blockSize / sampleRate;

    const double share = cpuSeconds / audioSeconds;
    std::printf ("record: %s\n", presetIndex >= 0 ? ("factory preset " + std::to_string (presetIndex)).c_str() : "default");
    std::printf ("%d notes held, %.1f s of audio at %.0f Hz in blocks of %d (peak %.3f)\n",
                 numNotes, audioSeconds, sampleRate, blockSize, (double) peak);
    std::printf ("whole block path: real-time factor %.2f, %.1f %% of one core (wall clock %.1f %%)\n",
                 1.0 / share, 100.0 * share, 100.0 * wallSeconds / audioSeconds);
    std::printf ("per voice:        real-time factor %.1f, %.2f %% of one core\n",
                 numNotes / share, 100.0 * share / numNotes);
    return 0;
}
