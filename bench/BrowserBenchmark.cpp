// Times the preset browser with a full user folder: 10,000 user presets and a
// favourites file at the size the reader accepts, starring every user preset
// and every built-in one. Reports the editor's creation (which fills the
// browser), a refresh of the browser (after every load and star click) and a
// star click (which reads, merges and writes the favourites file).
//
//   VelmoraBrowserBenchmark [repetitions]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "PluginEditor.h"
#include "PresetXml.h"
#include "ScratchHome.h"

namespace
{
    constexpr int userPresetCount = 10000;
    constexpr size_t favouritesFileBytes = 1024 * 1024;

    using Clock = std::chrono::steady_clock;

    void fillPresetFolder()
    {
        VelmoraAudioProcessor processor;
        const auto folder = processor.getUserPresetDirectory();
        juce::StringArray favourites;

        for (int i = 0; i < userPresetCount; ++i)
        {
            const auto name = "Bench Pad " + juce::String (i);
            const auto preset = processor.makeInspiredFactoryPreset (20240000 + i, name, "User");
            folder.getChildFile (name + ".vmpreset").replaceWithText (velmora::presetDataToXml (preset)->toString());
            favourites.add ("U:" + name);
        }

        for (const auto& name : processor.getFactoryPresetNames ("All Pads"))
            if (processor.findFactoryPresetIndex ("All Pads", name) < processor.getBuiltInFactoryPresetCount())
                favourites.add ("F:" + name);

        // Then stars of presets this folder no longer holds, up to the cap.
        auto text = favourites.joinIntoString ("\r\n");
        for (int i = 0;; ++i)
        {
            const auto line = "\r\nU:Removed Pad " + juce::String (i).paddedLeft ('0', 6);
            if ((size_t) (text.getNumBytesAsUTF8() + line.getNumBytesAsUTF8()) > favouritesFileBytes)
                break;
            text << line;
        }
        processor.getPresetFavouritesFile().replaceWithText (text);
    }

    // Median and slowest milliseconds over the repetitions.
    void report (const char* what, int repetitions, const std::function<void()>& run)
    {
        std::vector<double> times;
        for (int i = 0; i < repetitions; ++i)
        {
            const auto start = Clock::now();
            run();
            times.push_back (std::chrono::duration<double, std::milli> (Clock::now() - start).count());
        }
        std::sort (times.begin(), times.end());
        std::printf ("%-44s %9.1f ms (median of %d), %9.1f ms at the slowest\n",
                     what, times[times.size() / 2], repetitions, times.back());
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

    useScratchHome();
    juce::ScopedJuceInitialiser_GUI juce;
    fillPresetFolder();

    VelmoraAudioProcessor processor;
    const auto favourites = processor.getPresetFavouritesFile();
    std::printf ("%d user presets, favourites file of %lld bytes\n", userPresetCount, (long long) favourites.getSize());

    std::unique_ptr<VelmoraAudioProcessorEditor> editor;
    report ("creating the editor", repetitions, [&]
    {
        editor.reset();
        editor = std::make_unique<VelmoraAudioProcessorEditor> (processor);
    });

    report ("refreshing the browser (all pads)", repetitions, [&] { editor->refreshPresetControls(); });
    report ("star click (file read, merged, written)", repetitions, [&] { processor.toggleCurrentPresetFavourite(); });

    editor.reset();
    return 0;
}
