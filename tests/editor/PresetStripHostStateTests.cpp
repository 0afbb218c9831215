/*
 * Checks how the strip reacts when the processor's state is replaced from outside, by copying
 * state from a second processor through getStateInformation and setStateInformation. The strip
 * catches up later rather than inside setStateInformation, so each test waits with
 * pumpMessagesUntil for the preset box to show the expected row. It then checks the category,
 * selection, star and proposed save name. A HostView spy attached after the state change must see
 * no changes or gestures, and an unchanged parameter shows the state was not loaded again; the
 * last test pumps after the window's own actions to show the delayed follow-up leaves them alone.
 */
#include <functional>

#include "HostView.h"
#include "MessagePump.h"
#include "PresetFileNames.h"
#include "PresetStripFixture.h"
#include "PresetXml.h"

using namespace velmora::test;

// A host sets the state of the instance whose window is open (a project
// opened, a state copied from another track, an undo): the strip follows
// within a few frames of the centre display, without loading anything.
namespace
{
    // Serialises the whole processor state into a fresh block.
    juce::MemoryBlock stateOf (VelmoraAudioProcessor& processor)
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        return state;
    }

    // Empty lines are dropped, so a trailing line break or CRLF separators leave only the entries
    // to compare.
    juce::StringArray linesOf (const juce::File& file)
    {
        auto lines = juce::StringArray::fromLines (file.loadFileAsString());
        lines.removeEmptyStrings();
        return lines;
    }

    class PresetStripHostStateTest : public PresetStripTest
    {
    protected:
        void setState (const juce::MemoryBlock& state)
        {
            // The size is narrowed to int, the type the call takes.
            processor->setStateInformation (state.getData(), (int) state.getSize());
        }

        juce::String star() { return Strip::favouriteButton (*editor).getButtonText(); }

        // The name a save would propose for the current preset, without the extension; it must
        // equal the restored preset's name.
        juce::String proposedSaveName()
        {
            return velmora::makeProposedPresetFile (userPresetFolder(), processor->getCurrentPresetName())
                .getFileNameWithoutExtension();
        }
    };
}

TEST_F (PresetStripHostStateTest, ShowsTheRestoredPresetInTheCategoryThatListsIt)
{
    struct Case
    {
        const char* what;
        const char* favourites;  // the favourites file when the window opens
        const char* visible;     // the category the window shows when the state comes
        const char* restored;    // the preset the other instance is on
        const char* category;    // the category shown afterwards
        // Whether the restored preset is in the favourites file when the window opens.
        bool starred;
    };

    // For example, the second case shows Wide Pads, whose list lacks "Velvet Cloud", so the strip
    // must move to that preset's own category, Warm Pads.
    const Case cases[] = {
        { "listed in the visible category", "", "All Pads", "Velvet Cloud", "All Pads", false },
        { "listed in its own category only", "", "Wide Pads", "Velvet Cloud", "Warm Pads", false },
        { "a favourite, with the favourites shown", "F:Velvet Cloud\r\nF:Wide Memory", "Favourites", "Velvet Cloud", "Favourites", true },
        { "a favourite, in another category", "F:Velvet Cloud", "Deep Pads", "Velvet Cloud", "Warm Pads", true },
        { "no favourite, with the favourites shown", "F:Wide Memory", "Favourites", "Slow Aurora", "Warm Pads", false },
        { "a user preset", "", "Wide Pads", "Night Glass", "User", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case rebuilds the folder and reopens the processor, because favourites and the user
        // preset must exist before open().
        close();
        userPresetFolder().deleteRecursively();
        ASSERT_TRUE (userPresetFolder().createDirectory());
        // The third case separates its two entries with CRLF.
        ASSERT_TRUE (userPresetFolder().getChildFile ("Favourites.txt").replaceWithText (c.favourites));
        VelmoraPresetData userPreset;
        userPreset.name = "Night Glass";
        userPreset.category = "User";
        ASSERT_TRUE (userPresetFolder().getChildFile ("Night Glass.vmpreset")
                         .replaceWithText (velmora::presetDataToXml (userPreset)->toString()));
        open();

        // The window on another preset, at the end of its list.
        chooseCategory (c.visible);
        // Selecting the last row loads a preset other than the one to be restored, which the next
        // assertion checks.
        choosePresetRow (presetBox().getNumItems());
        ASSERT_NE (processor->getCurrentPresetName(), juce::String (c.restored));

        // A second processor with no window, used only as the source of the state.
        VelmoraAudioProcessor other;
        const auto index = other.findFactoryPresetIndex ("All Pads", c.restored);
        other.loadFactoryPreset (index);
        ASSERT_EQ (other.getCurrentPresetName(), juce::String (c.restored));

        // The host moves a knob after setting the state; the strip must not
        // load the preset again, which would undo it.
        setState (stateOf (other));
        // Moved after setState but before any pumping, so a delayed reload of the preset would
        // reset tone.
        setParameter ("tone", 0.123f);
        const auto tone = parameterValue ("tone");
        HostView spy (*processor);

        // The prefix depends on whether the restored preset was already a favourite.
        const auto row = (c.starred ? favouriteRow : plainRow) + c.restored;
        EXPECT_TRUE (pumpMessagesUntil ([&] { return presetBox().getText() == row; })) << presetBox().getText();
        EXPECT_EQ (categoryBox().getText(), juce::String (c.category));
        EXPECT_EQ (rows().size(), processor->getFactoryPresetNames (c.category).size());
        // The selected id is the row's 1-based position; a missing row would give indexOf -1 and
        // so an expected id of 0.
        EXPECT_EQ (presetBox().getSelectedId(), rows().indexOf (row) + 1);
        EXPECT_EQ (star(), c.starred ? favouriteStar : plainStar);
        EXPECT_EQ (proposedSaveName(), juce::String (c.restored));

        EXPECT_EQ (processor->getCurrentPresetName(), juce::String (c.restored));
        EXPECT_EQ (processor->getCurrentFactoryPresetIndex(), index);
        EXPECT_EQ (parameterValue ("tone"), tone);
        EXPECT_EQ (spy.changes, 0);
        EXPECT_EQ (spy.gestures, 0);

        // The star acts on the preset shown.
        click (Strip::favouriteButton (*editor));
        // Indices below the built-in count are written with F:, user presets with U:.
        const auto id = juce::String (index < processor->getBuiltInFactoryPresetCount() ? "F:" : "U:") + c.restored;
        // The click adds the entry when the preset was unstarred and removes it when it was
        // starred.
        EXPECT_EQ (linesOf (processor->getPresetFavouritesFile()).contains (id), ! c.starred);
        EXPECT_EQ (star(), c.starred ? plainStar : favouriteStar);
    }
}

TEST_F (PresetStripHostStateTest, APresetInNoListShowsItsNameAndTheStarActsOnIt)
{
    chooseCategory ("Wide Pads");

    VelmoraAudioProcessor other;
    // A random preset whose name, as the assertion checks, is not among the listed built-ins.
    other.applyPresetData (other.createRandomPadPreset());
    const auto name = other.getCurrentPresetName();
    ASSERT_FALSE (other.getFactoryPresetNames ("All Pads").contains (name));

    setState (stateOf (other));

    // No prefix: a preset in no list shows its bare name.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return presetBox().getText() == name; })) << presetBox().getText();
    EXPECT_EQ (presetBox().getSelectedId(), 0);
    // The strip falls back to All Pads with its 99 rows and no row selected.
    EXPECT_EQ (categoryBox().getText(), juce::String ("All Pads"));
    EXPECT_EQ (rows().size(), 99);
    EXPECT_EQ (star(), plainStar);
    EXPECT_EQ (proposedSaveName(), name);

    // Starring it and taking the star off keep its name shown.
    for (const bool starred : { true, false })
    {
        click (Strip::favouriteButton (*editor));
        // After starring, the file holds exactly one U: entry; after unstarring, it holds none.
        EXPECT_EQ (linesOf (processor->getPresetFavouritesFile()),
                   starred ? juce::StringArray ("U:" + name) : juce::StringArray());
        EXPECT_EQ (star(), starred ? favouriteStar : plainStar);
        EXPECT_EQ (presetBox().getText(), name);
        EXPECT_EQ (presetBox().getSelectedId(), 0);
    }

    // Not in the list, so a step starts from its first row.
    click (Strip::nextButton (*editor));
    // Next from no selection loads the second All Pads preset, row id 2.
    EXPECT_EQ (processor->getCurrentPresetName(), processor->getFactoryPresetNames ("All Pads")[1]);
    EXPECT_EQ (presetBox().getSelectedId(), 2);
}

TEST_F (PresetStripHostStateTest, WhatTheWindowShowsOfItsOwnChangesStays)
{
    // The actions run in order on one window, each from the state the previous one left; the third
    // stars the sound EVOLVE just made.
    const struct { const char* what; std::function<void()> act; } actions[] = {
        { "INSPIRE", [this] { click (Strip::inspireButton (*editor)); } },
        { "EVOLVE", [this] { click (Strip::evolveButton (*editor)); } },
        { "a star on the evolved sound", [this] { click (Strip::favouriteButton (*editor)); } },
        { "a category", [this] { chooseCategory ("Deep Pads"); } },
        { "a row", [this] { choosePresetRow (3); } },
        { "a step", [this] { click (Strip::nextButton (*editor)); } },
        { "a star", [this] { click (Strip::favouriteButton (*editor)); } },
    };

    for (const auto& action : actions)
    {
        action.act();
        // Snapshot taken right after the action, including the star text.
        const auto shown = stripState() + " | " + star().toStdString();

        // Pumping gives any pending delayed update the chance to run; the snapshot must be
        // unchanged afterwards.
        pumpMessages (150);
        EXPECT_EQ (stripState() + " | " + star().toStdString(), shown) << action.what;
    }
}
