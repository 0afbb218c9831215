// Renders a held 16-note chord at 48 kHz in 512-sample blocks and reports the
// share of one core that the block path takes.
//
//   VelmoraRenderBenchmark [seconds] [factory preset index | bank | worst | idle] [vector bits]
//
// Without a record the default record is played. "bank" plays every factory
// preset for the given seconds and prints one line each, then the median and
// the maximum; "worst" plays a record with every costly setting at its most;
// "idle" times blocks of factory preset 0 with no note held. Vector bits (128,
// 256 or 512) pick narrower vectors than the widest the machine has.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "PluginProcessor.h"
#include "ScratchHome.h"
#include "WorstCaseRecord.h"

#if defined(_WIN32)
 #include <windows.h>
#endif

struct BenchmarkTag;

template <>
struct VelmoraTestAccess<BenchmarkTag>
{
    static void useRenderPath (VelmoraAudioProcessor& p, const velmora::RenderPath& path) { p.renderPath = &path; }
};

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int numNotes = 16;

    // The kernels at the vector width asked for, or the widest there is.
    const velmora::RenderPath* chosenPath = nullptr;

    void useChosenPath (VelmoraAudioProcessor& processor)
    {
        if (chosenPath != nullptr)
            VelmoraTestAccess<BenchmarkTag>::useRenderPath (processor, *chosenPath);
    }

    // Processor time this process has taken, in seconds. Windows' clock()
    // counts wall-clock time instead.
    double processorSeconds()
    {
       #if defined(_WIN32)
        FILETIME created, exited, kernel, user;
        GetProcessTimes (GetCurrentProcess(), &created, &exited, &kernel, &user);
        const auto ticks = [] (FILETIME t) { return (double) (((juce::uint64) t.dwHighDateTime << 32) | t.dwLowDateTime); };
        return (ticks (kernel) + ticks (user)) * 1.0e-7;
       #else
        return (double) std::clock() / CLOCKS_PER_SEC;
       #endif
    }

    struct Timing
    {
        double share = 0.0;       // CPU seconds per second of audio
        double wallShare = 0.0;
        double audioSeconds = 0.0;
        float peak = 0.0f;
        int blocks = 0;
    };

    // Times `seconds` of blocks; with `holdChord` the 16 notes start first and
    // their attacks settle before the clock starts.
    Timing timeBlocks (VelmoraAudioProcessor& processor, double seconds, bool holdChord)
    {
        juce::MidiBuffer notes;
        for (int i = 0; holdChord && i < numNotes; ++i)
            notes.addEvent (juce::MidiMessage::noteOn (1, 36 + 3 * i, (juce::uint8) 100), 0);
        juce::MidiBuffer none;
        juce::AudioBuffer<float> block (2, blockSize);

        const int warmUpBlocks = (int) (2.0 * sampleRate / blockSize);
        for (int i = 0; i < warmUpBlocks; ++i)
            processor.processBlock (block, i == 0 ? notes : none);

        Timing t;
        t.blocks = juce::jmax (1, (int) (seconds * sampleRate / blockSize));
        const auto wallStart = std::chrono::steady_clock::now();
        const auto cpuStart = processorSeconds();
        for (int i = 0; i < t.blocks; ++i)
        {
            processor.processBlock (block, none);
            t.peak = juce::jmax (t.peak, block.getMagnitude (0, blockSize));
        }
        const double cpuSeconds = processorSeconds() - cpuStart;
        const double wallSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - wallStart).count();
        t.audioSeconds = (double) t.blocks * blockSize / sampleRate;
        t.share = cpuSeconds / t.audioSeconds;
        t.wallShare = wallSeconds / t.audioSeconds;
        return t;
    }

    void printHeldChord (const std::string& record, const Timing& t)
    {
        std::printf ("record: %s\n", record.c_str());
        std::printf ("%d notes held, %.1f s of audio at %.0f Hz in blocks of %d (peak %.3f)\n",
                     numNotes, t.audioSeconds, sampleRate, blockSize, (double) t.peak);
        std::printf ("whole block path: real-time factor %.2f, %.1f %% of one core (wall clock %.1f %%)\n",
                     1.0 / t.share, 100.0 * t.share, 100.0 * t.wallShare);
        std::printf ("per voice:        real-time factor %.1f, %.2f %% of one core\n",
                     numNotes / t.share, 100.0 * t.share / numNotes);
    }

    void runBank (double seconds)
    {
        std::vector<double> shares;
        const int count = VelmoraAudioProcessor().getBuiltInFactoryPresetCount();
        for (int index = 0; index < count; ++index)
        {
            VelmoraAudioProcessor processor;
            processor.loadFactoryPreset (index);
            processor.prepareToPlay (sampleRate, blockSize);
            useChosenPath (processor);
            const auto t = timeBlocks (processor, seconds, true);
            shares.push_back (t.share);
            std::printf ("factory preset %2d %-28s %5.1f %% of one core\n", index,
                         processor.getCurrentPresetName().toRawUTF8(), 100.0 * t.share);
            std::fflush (stdout);
        }

        std::sort (shares.begin(), shares.end());
        const size_t middle = shares.size() / 2;
        const double median = shares.size() % 2 == 1 ? shares[middle] : 0.5 * (shares[middle - 1] + shares[middle]);
        std::printf ("bank of %d, %d notes held, %.1f s each: median %.1f %%, maximum %.1f %% of one core\n",
                     count, numNotes, seconds, 100.0 * median, 100.0 * shares.back());
    }

    void runIdle (double seconds)
    {
        VelmoraAudioProcessor processor;
        processor.loadFactoryPreset (0);
        processor.prepareToPlay (sampleRate, blockSize);
        useChosenPath (processor);
        const auto t = timeBlocks (processor, seconds, false);
        std::printf ("record: factory preset 0, no note held\n");
        std::printf ("idle block: %.2f us per block of %d, %.2f %% of one core\n",
                     1.0e6 * t.share * t.audioSeconds / t.blocks, blockSize, 100.0 * t.share);
    }

    void runHeldChord (double seconds, const char* record)
    {
        VelmoraAudioProcessor processor;
        std::string name = "default";
        if (std::strcmp (record, "worst") == 0)
        {
            processor.applyPresetData (velmora::bench::worstCaseRecord());
            name = "worst case";
        }
        else if (*record != '\0' && std::atoi (record) >= 0)
        {
            processor.loadFactoryPreset (std::atoi (record));
            name = "factory preset " + std::to_string (std::atoi (record));
        }
        else
        {
            processor.applyPresetData (VelmoraPresetData {});
        }
        processor.prepareToPlay (sampleRate, blockSize);
        useChosenPath (processor);

        printHeldChord (name, timeBlocks (processor, seconds, true));
    }
}

int main (int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof (argv[1]) : 10.0;
    const char* record = argc > 2 ? argv[2] : "";
    const int vectorBits = argc > 3 ? std::atoi (argv[3]) : 0;
    const auto& widths = velmora::fastRenderPaths();
    size_t width = widths.size() - 1;
    if (vectorBits > 0)
        for (width = 0; width < widths.size() && (128 << width) != vectorBits; ++width) {}
    if (seconds <= 0.0 || width >= widths.size())
    {
        std::fprintf (stderr, "usage: %s [seconds > 0] [factory preset index | bank | worst | idle] [vector bits: 128",
                      argv[0]);
        for (size_t w = 1; w < widths.size(); ++w)
            std::fprintf (stderr, ", %d", 128 << w);
        std::fprintf (stderr, "]\n");
        return 1;
    }
    chosenPath = widths[width];

    useScratchHome();
    juce::ScopedJuceInitialiser_GUI juce;

    if (std::strcmp (record, "bank") == 0)
        runBank (seconds);
    else if (std::strcmp (record, "idle") == 0)
        runIdle (seconds);
    else
        runHeldChord (seconds, record);

    std::printf ("kernels: %d-bit vectors\n", 128 << width);
    return 0;
}

