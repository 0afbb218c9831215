#include <gtest/gtest.h>

#include "HostHarness.h"
#include "ModuleWindows.h"
#include "ProjectState.h"

using namespace velmora::host;

// A project opened while the module's window is open (or an undo, or a state
// copied from another track): the window's preset strip shows the preset the
// project holds, so its arrows step from that one and its star marks it.
#if JUCE_LINUX
using namespace velmora::host::controls;

TEST (PresetStripHost, TheOpenWindowShowsAProjectOpenedMeanwhile)
{
    const auto folder = userPresetFolder();
    ASSERT_TRUE (folder.deleteRecursively() && folder.createDirectory());

    // Saved from another instance, on the first preset of the bank.
    auto other = loadInstance();
    ASSERT_NE (other, nullptr);
    const auto project = saveProject (*other);
    ASSERT_EQ (currentPresetOf (*other).first, juce::String ("Ethereal Horizons"));

    auto instance = loadInstance();
    ASSERT_NE (instance, nullptr);
    auto window = openWindow (*instance);
    ASSERT_NE (window, nullptr);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return isModuleViewShownAt (*window, nextPresetButton); }));

    // The window two presets on, at the third of the list.
    for (const auto* expected : { "Slow Aurora", "Velvet Cloud" })
    {
        clickAt (*window, nextPresetButton);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return currentPresetOf (*instance).first == expected; }))
            << currentPresetOf (*instance).first;
    }

    // A few frames after the project opens, the arrow steps from its preset.
    openProject (*instance, project);
    ASSERT_EQ (currentPresetOf (*instance).first, juce::String ("Ethereal Horizons"));
    runMessageLoop (500);
    clickAt (*window, nextPresetButton);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return currentPresetOf (*instance).first != "Ethereal Horizons"; }));
    EXPECT_EQ (currentPresetOf (*instance).first, juce::String ("Slow Aurora"));

    // And the star marks it.
    openProject (*instance, project);
    runMessageLoop (500);
    clickAt (*window, starButton);
    const auto favourites = folder.getChildFile ("Favourites.txt");
    EXPECT_TRUE (runMessageLoopUntil ([&] { return linesOf (favourites) == juce::StringArray ("F:Ethereal Horizons"); }))
        << "the file holds \"" << favourites.loadFileAsString() << "\"";
    EXPECT_EQ (currentPresetOf (*instance).first, juce::String ("Ethereal Horizons"));

    runMessageLoop (400);
    window.reset();
    runMessageLoop (100);
    folder.deleteRecursively();
}
#endif
