/*
 * Drives the preset strip's combo boxes and buttons through the fixture's synchronous helpers,
 * then checks what both the editor and the processor hold afterwards. Each test starts from an
 * emptied user folder, so categories, the current preset and favourites begin from the processor's
 * defaults. Expected rows are built by withPrefix from the processor's own name lists, which ties
 * the expectations to the order the processor reports. Where a HostView spy is attached, its
 * changes and gestures counts must stay at zero through the action being checked.
 */
#include "HostView.h"
#include "PresetStripFixture.h"
#include "PresetXml.h"

using namespace velmora::test;

namespace
{
    // Prepends one prefix to every name and keeps the order; an empty names array gives an empty
    // result.
    juce::StringArray withPrefix (const juce::String& prefix, const juce::StringArray& names)
    {
        juce::StringArray rows;
        for (const auto& name : names)
            rows.add (prefix + name);
        return rows;
    }
}

TEST_F (PresetStripTest, OpensOnAllPadsWithTheCurrentPresetSelected)
{
    // The category order is fixed, and the fixture selects categories by position plus one, so
    // "All Pads" has id 1.
    EXPECT_EQ (itemTexts (categoryBox()).joinIntoString ("|"),
               "All Pads|Favourites|User|Warm Pads|Deep Pads|Cinematic|Air Pads|Wide Pads|Motion Pads");
    EXPECT_EQ (categoryBox().getText(), "All Pads");
    EXPECT_EQ (categoryBox().getSelectedId(), 1);

    const auto names = processor->getFactoryPresetNames ("All Pads");
    ASSERT_EQ (names.size(), 99);
    EXPECT_EQ (rows(), withPrefix (plainRow, names));
    // Id 1 is the first row, and the next line names it, so the default current preset is the
    // first All Pads row.
    EXPECT_EQ (presetBox().getSelectedId(), 1);
    EXPECT_EQ (presetBox().getText(), plainRow + "Ethereal Horizons");
    EXPECT_EQ (Strip::favouriteButton (*editor).getButtonText(), plainStar);
}

TEST_F (PresetStripTest, ChoosingACategoryLoadsItsFirstPresetUnlessTheCurrentOneIsListed)
{
    // Wide Memory is expected as Wide Pads' first row: switching to a category whose list lacks
    // the current preset loads that category's first row.
    chooseCategory ("Wide Pads");

    EXPECT_EQ (processor->getCurrentPresetName(), "Wide Memory");
    // The index is checked in All Pads numbering while Wide Pads is shown, so the processor's
    // preset index does not depend on the visible category.
    EXPECT_EQ (processor->getCurrentFactoryPresetIndex(), processor->findFactoryPresetIndex ("All Pads", "Wide Memory"));
    EXPECT_EQ (rows(), withPrefix (plainRow, processor->getFactoryPresetNames ("Wide Pads")));
    EXPECT_EQ (rows().size(), 13);
    EXPECT_EQ (categoryBox().getText(), "Wide Pads");
    EXPECT_EQ (presetBox().getSelectedId(), 1);

    // The current preset is listed in "All Pads": it is loaded again, and the
    // tweak made since is gone.
    const auto presetTone = parameterValue ("tone");
    // Pushes tone to the far side of 0.5 so it surely differs from the stored value; for example,
    // a stored 0.3 becomes 0.9.
    setParameter ("tone", presetTone < 0.5f ? 0.9f : 0.1f);
    chooseCategory ("All Pads");

    EXPECT_EQ (processor->getCurrentPresetName(), "Wide Memory");
    EXPECT_EQ (parameterValue ("tone"), presetTone);
    EXPECT_EQ (presetBox().getText(), plainRow + "Wide Memory");
    EXPECT_EQ (rows().size(), 99);
}

TEST_F (PresetStripTest, ArrowsStepThroughTheVisibleListAndWrap)
{
    chooseCategory ("Wide Pads");
    const auto names = processor->getFactoryPresetNames ("Wide Pads");
    ASSERT_EQ (names.size(), 13);

    // Ids are 1-based rows of the 13-row list: previous from 1 wraps to 13, next from 13 wraps to
    // 1, and every other step moves by one.
    const struct { int fromId; bool forward; int toId; } steps[] = {
        { 1, true, 2 }, { 2, false, 1 }, { 1, false, 13 }, { 13, true, 1 }, { 13, false, 12 }, { 7, true, 8 },
    };

    for (const auto& step : steps)
    {
        // Choosing a row loads that preset synchronously, which the assertion below confirms
        // before the arrow is pressed.
        choosePresetRow (step.fromId);
        ASSERT_EQ (processor->getCurrentPresetName(), names[step.fromId - 1]);

        click (step.forward ? Strip::nextButton (*editor) : Strip::previousButton (*editor));

        const auto expected = names[step.toId - 1];
        // The streamed text labels a failure with the start row and the direction.
        EXPECT_EQ (presetBox().getSelectedId(), step.toId) << step.fromId << (step.forward ? " >" : " <");
        EXPECT_EQ (presetBox().getText(), plainRow + expected);
        EXPECT_EQ (processor->getCurrentPresetName(), expected);
        EXPECT_EQ (processor->getCurrentFactoryPresetIndex(), processor->findFactoryPresetIndex ("Wide Pads", expected));
    }
}

TEST_F (PresetStripTest, ASingleFavouriteStepsNowhere)
{
    // Stars the default preset, making it the only favourite before the Favourites list is opened.
    click (Strip::favouriteButton (*editor));
    chooseCategory ("Favourites");
    ASSERT_EQ (rows(), juce::StringArray (favouriteRow + "Ethereal Horizons"));
    ASSERT_EQ (presetBox().getSelectedId(), 1);

    // Snapshot of both boxes, the current preset and index, the user list and every parameter; the
    // two arrow clicks must leave all of it unchanged.
    const auto before = stripState();
    // Attached after the setup steps, so it counts only what the two clicks cause.
    HostView spy (*processor);

    click (Strip::nextButton (*editor));
    click (Strip::previousButton (*editor));

    EXPECT_EQ (stripState(), before);
    EXPECT_EQ (spy.changes, 0);
    EXPECT_EQ (spy.gestures, 0);
}

TEST_F (PresetStripTest, StarringWritesTheFavouritesFileAndPutsTheRowFirst)
{
    chooseCategory ("Wide Pads");
    choosePresetRow (2);
    ASSERT_EQ (processor->getCurrentPresetName(), "Chorus Veil");

    click (Strip::favouriteButton (*editor));

    EXPECT_EQ (Strip::favouriteButton (*editor).getButtonText(), favouriteStar);
    // Built-in presets are written to the favourites file as F: followed by the name.
    EXPECT_EQ (processor->getPresetFavouritesFile().loadFileAsString(), "F:Chorus Veil");
    // Starred rows move to the top: the newly starred preset, row 2 before, becomes row 1 and
    // pushes Wide Memory to row 2.
    EXPECT_EQ (rows()[0], favouriteRow + "Chorus Veil");
    EXPECT_EQ (rows()[1], plainRow + "Wide Memory");
    // The selection follows the moved row to id 1 and the current preset stays as it was.
    EXPECT_EQ (presetBox().getSelectedId(), 1);
    EXPECT_EQ (processor->getCurrentPresetName(), "Chorus Veil");

    click (Strip::favouriteButton (*editor));

    EXPECT_EQ (Strip::favouriteButton (*editor).getButtonText(), plainStar);
    EXPECT_EQ (processor->getPresetFavouritesFile().loadFileAsString(), "");
    // Once unstarred, the list goes back to the processor's own order.
    EXPECT_EQ (rows(), withPrefix (plainRow, processor->getFactoryPresetNames ("Wide Pads")));
    EXPECT_EQ (presetBox().getText(), plainRow + "Chorus Veil");
}

TEST_F (PresetStripTest, AnEmptyFavouritesListChangesNothing)
{
    // Tone is moved first so that a reload, which this test must not see, would show up as a
    // changed value.
    setParameter ("tone", 0.9f);
    const auto tone = parameterValue ("tone");
    HostView spy (*processor);

    chooseCategory ("Favourites");
    click (Strip::nextButton (*editor));

    EXPECT_EQ (categoryBox().getText(), "Favourites");
    EXPECT_EQ (presetBox().getNumItems(), 0);
    // Next on an empty list loads nothing: the default first preset, index 0, is still current.
    EXPECT_EQ (processor->getCurrentPresetName(), "Ethereal Horizons");
    EXPECT_EQ (processor->getCurrentFactoryPresetIndex(), 0);
    EXPECT_EQ (parameterValue ("tone"), tone);
    EXPECT_EQ (spy.changes, 0);
}

TEST_F (PresetStripTest, InspireAndEvolveShowTheirTextAndStepFromTheTop)
{
    // Each entry pairs a button accessor with the exact text the preset box shows after that
    // button; the accessor is called on the current editor at each use.
    const struct { juce::TextButton& (*button) (VelmoraAudioProcessorEditor&); const char* text; } actions[] = {
        { Strip::inspireButton, "Inspired Sound" },
        { Strip::evolveButton, "Evolved Mirrel" },
    };

    chooseCategory ("Wide Pads");
    const auto names = processor->getFactoryPresetNames ("Wide Pads");
    const auto listed = rows();

    for (const auto& action : actions)
    {
        for (const bool forward : { true, false })
        {
            choosePresetRow (5);
            click (action.button (*editor));

            EXPECT_EQ (presetBox().getText(), action.text);
            // Id 0: no row is selected while the box shows the generated sound's text.
            EXPECT_EQ (presetBox().getSelectedId(), 0);
            EXPECT_EQ (rows(), listed);
            EXPECT_EQ (categoryBox().getText(), "Wide Pads");
            // -1 marks a current sound that has no preset index.
            EXPECT_EQ (processor->getCurrentFactoryPresetIndex(), -1);
            EXPECT_FALSE (names.contains (processor->getCurrentPresetName())) << processor->getCurrentPresetName();
            EXPECT_EQ (Strip::favouriteButton (*editor).getButtonText(), plainStar);

            // The new sound is in no list, so a step starts from the first row.
            click (forward ? Strip::nextButton (*editor) : Strip::previousButton (*editor));
            // With no row current, next lands on index 1 (row 2) and previous on the last index
            // (row 13 of 13), so neither result depends on the row 5 chosen before.
            const auto expected = forward ? names[1] : names[names.size() - 1];
            EXPECT_EQ (processor->getCurrentPresetName(), expected) << action.text;
            EXPECT_EQ (presetBox().getText(), plainRow + expected);
        }
    }
}

TEST_F (PresetStripTest, StarringAnInspiredSoundMarksItUnderItsOwnName)
{
    chooseCategory ("Wide Pads");
    click (Strip::inspireButton (*editor));
    const auto generatedName = processor->getCurrentPresetName();

    click (Strip::favouriteButton (*editor));

    // A generated sound is written under its own name with the U: prefix.
    EXPECT_EQ (processor->getPresetFavouritesFile().loadFileAsString(), "U:" + generatedName);
    EXPECT_EQ (Strip::favouriteButton (*editor).getButtonText(), favouriteStar);
    // The box text goes back to the first Wide Pads row, while the processor keeps the generated
    // sound as current.
    EXPECT_EQ (presetBox().getText(), plainRow + "Wide Memory");
    EXPECT_EQ (processor->getCurrentPresetName(), generatedName);
}

TEST_F (PresetStripTest, AUserPresetNamedLikeABuiltInOne)
{
    // The user preset has to be on disk before the processor and window are made, so both are
    // closed around the write and reopened.
    close();
    VelmoraPresetData preset;
    preset.name = "Open Air";
    preset.category = "User";
    ASSERT_TRUE (userPresetFolder().createDirectory());
    // Serialised preset XML under a name that a built-in preset also uses.
    ASSERT_TRUE (userPresetFolder().getChildFile ("Open Air.vmpreset").replaceWithText (velmora::presetDataToXml (preset)->toString()));
    open();

    const auto builtIn = processor->findFactoryPresetIndex ("All Pads", "Open Air");
    ASSERT_GE (builtIn, 0);
    // An index below the built-in count refers to a built-in preset.
    ASSERT_LT (builtIn, processor->getBuiltInFactoryPresetCount());

    // Both rows stand for the built-in preset, and show its star.
    const auto openAirIds = [this]
    {
        // Recomputed on every call because starring reorders the rows; ids are 1-based positions.
        juce::Array<int> ids;
        for (int i = 0; i < rows().size(); ++i)
            if (rows()[i].endsWith (" Open Air"))
                ids.add (i + 1);
        return ids;
    };
    // All Pads lists the user entry beside the built-in one, giving exactly two matching rows.
    ASSERT_EQ (openAirIds().size(), 2);

    for (const auto id : openAirIds())
    {
        choosePresetRow (id);
        EXPECT_EQ (processor->getCurrentFactoryPresetIndex(), builtIn);
        EXPECT_TRUE (processor->isCurrentPresetFactory());
    }

    click (Strip::favouriteButton (*editor));
    // After starring, a matching row sits at the top, and every matching row carries the favourite
    // prefix.
    EXPECT_EQ (rows()[0], favouriteRow + "Open Air");
    for (const auto id : openAirIds())
        EXPECT_EQ (rows()[id - 1], favouriteRow + "Open Air") << id;

    // "User" lists the user preset alone, unstarred, and loads it.
    chooseCategory ("User");
    EXPECT_EQ (rows(), juce::StringArray (plainRow + "Open Air"));
    // The user preset takes the first index after the built-ins, which is the built-in count
    // itself.
    EXPECT_EQ (processor->getCurrentFactoryPresetIndex(), processor->getBuiltInFactoryPresetCount());
    EXPECT_FALSE (processor->isCurrentPresetFactory());
    EXPECT_EQ (Strip::favouriteButton (*editor).getButtonText(), plainStar);

    // "Favourites" lists only the starred one.
    chooseCategory ("Favourites");
    EXPECT_EQ (rows(), juce::StringArray (favouriteRow + "Open Air"));
    EXPECT_EQ (processor->getCurrentFactoryPresetIndex(), builtIn);
    EXPECT_EQ (Strip::favouriteButton (*editor).getButtonText(), favouriteStar);
}
