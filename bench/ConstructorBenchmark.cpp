// Times the processor's constructor, which reads the favourites and every user
// preset file, with an empty preset folder and with 100 and 10,000 presets.
//
//   VelmoraConstructorBenchmark [repetitions]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "PluginProcessor.h"
#include "PresetXml.h"

namespace
{
    // A fresh user folder for each count: the user's own is never touched.
    juce::File useScratchHome()
    {
        std::string folder = "/tmp/velmora-bench-home-XXXXXX";
        if (mkdtemp (folder.data()) == nullptr)
            std::exit (1);
        setenv ("HOME", folder.c_str(), 1);
        setenv ("XDG_CONFIG_HOME", (folder + "/.config").c_str(), 1);
        return juce::File (folder);
    }

    // Presets as the plug-in saves them, each a different generated sound,
    // and a favourites list naming some of them.
    void fillPresetFolder (int count)
    {
        VelmoraAudioProcessor processor;
        const auto folder = processor.getUserPresetDirectory();
        juce::StringArray favourites;
        for (int i = 0; i < count; ++i)
        {
            auto preset = processor.makeInspiredFactoryPreset (20240000 + i, "Bench Pad " + juce::String (i), "User");
            folder.getChildFile ("Bench Pad " + juce::String (i) + ".vmpreset")
                .replaceWithText (velmora::presetDataToXml (preset)->toString());
            if (i % 10 == 0)
                favourites.add ("U:" + preset.name);
        }
        processor.getPresetFavouritesFile().replaceWithText (favourites.joinIntoString ("\r\n"));
    }

    double millisecondsToConstruct()
    {
        const auto start = std::chrono::steady_clock::now();
        {
            VelmoraAudioProcessor processor;
        }
        return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
    }
}

int main (int argc, char** argv)
{
    const int repetitions = argc > 1 ? std::atoi (argv[1]) : 5;
    if (repetitions < 1)
    {
        std::fprintf (stderr, "usage: %s [repetitions > 0]\n", argv[0]);
        return 1;
    }

    juce::ScopedJuceInitialiser_GUI juce;

    for (const int count : { 0, 100, 10000 })
    {
        const auto home = useScratchHome();
        fillPresetFolder (count);

        std::vector<double> times;
        for (int i = 0; i < repetitions; ++i)
            times.push_back (millisecondsToConstruct());
        std::sort (times.begin(), times.end());

        std::printf ("%5d user presets: constructor %.1f ms (median of %d), %.1f ms at the slowest\n",
                     count, times[times.size() / 2], repetitions, times.back());
        home.deleteRecursively();
    }
    return 0;
}
