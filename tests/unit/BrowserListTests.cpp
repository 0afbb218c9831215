/*
 * Checks how the processor builds its preset browser from the 99 built-in presets, the user
 * presets and the favourites. The access specialisation below writes user presets, favourites and
 * the current index straight into the processor, with no validation. The tests then read category
 * lists, name lists, index lookups, loading and stepping back through the public calls. Across
 * these tests a combined index puts the built-ins at 0 to 98 and each user preset after them, in
 * the order it was added. Favourite ids are the exact name prefixed "F:" for a built-in or "U:"
 * for a user preset.
 */
#include <gtest/gtest.h>

#include <climits>

#include "PluginProcessor.h"

using PresetData = VelmoraAudioProcessor::PresetData;

// Empty tag that selects this file's specialisation of VelmoraTestAccess.
struct BrowserListTag {};

template <>
struct VelmoraTestAccess<BrowserListTag>
{
    using P = VelmoraAudioProcessor;

    // Appends to the end of the user list, so the first preset added here gets combined index 99,
    // the second 100, and so on.
    static void addUserPreset (P& p, const juce::String& name, const juce::String& category)
    {
        PresetData preset;
        preset.name = name;
        preset.category = category;
        // Seeds differ per preset: 4242 for the first added, 4243 for the second.
        preset.seed = 4242 + (juce::int64) p.userPresets.size();
        p.userPresets.push_back (preset);
    }

    // Replaces the whole favourites set rather than adding to it.
    static void setFavourites (P& p, const juce::StringArray& ids) { p.presetFavourites = velmora::FavouriteIds (ids); }

    // As a host's saved state would leave it: stored without any check.
    static void setCurrentIndex (P& p, int index) { p.currentFactoryPresetIndex = index; }
};

namespace
{
    using Lists = VelmoraTestAccess<BrowserListTag>;

    // Builds a juce::StringArray from literals; an empty list gives an empty array.
    juce::StringArray strings (std::initializer_list<const char*> items)
    {
        juce::StringArray result;
        for (auto* item : items)
            result.add (item);
        return result;
    }

    // Joined with " | " so that a failed EXPECT_EQ prints both whole lists side by side.
    std::string text (const juce::StringArray& list) { return list.joinIntoString (" | ").toStdString(); }

    std::string text (std::initializer_list<const char*> items) { return text (strings (items)); }

    // n is clamped to the list size, so asking for more names than exist reads nothing out of
    // range.
    std::string firstN (const juce::StringArray& list, int n)
    {
        juce::StringArray result;
        for (int i = 0; i < juce::jmin (n, list.size()); ++i)
            result.add (list[i]);
        return text (result);
    }
}

// The three views come first, then the bank's own categories in bank order.
TEST (BrowserLists, BuiltInCategoriesAndNames)
{
    VelmoraAudioProcessor processor;

    EXPECT_EQ (text (processor.getFactoryCategories()),
               text ({ "All Pads", "Favourites", "User", "Warm Pads", "Deep Pads", "Cinematic", "Air Pads",
                          "Wide Pads", "Motion Pads" }));

    const auto all = processor.getFactoryPresetNames ("All Pads");
    ASSERT_EQ (all.size(), 99);
    EXPECT_EQ (all[0], "Ethereal Horizons");
    EXPECT_EQ (all[15], "Nebula Choir");
    EXPECT_EQ (all[16], "Astral Lantern");
    EXPECT_EQ (all[98], "Silver Silhouette");

    // With no favourites and no user presets, both views are empty.
    EXPECT_TRUE (processor.getFactoryPresetNames ("Favourites").isEmpty());
    EXPECT_TRUE (processor.getFactoryPresetNames ("User").isEmpty());
    EXPECT_TRUE (processor.getFactoryPresetNames ("No Such Category").isEmpty());
    EXPECT_TRUE (processor.getFactoryPresetNames ("warm pads").isEmpty()); // exact, case-sensitive

    const auto wide = processor.getFactoryPresetNames ("Wide Pads");
    EXPECT_EQ (wide.size(), 13);
    // Within a category, names keep bank order.
    EXPECT_EQ (firstN (wide, 2), text ({ "Wide Memory", "Chorus Veil" }));
}

TEST (BrowserLists, FavouritesComeFirstAndAreNotRepeated)
{
    VelmoraAudioProcessor processor;
    // Two valid built-in ids, a "U:" id naming a user preset that does not exist, and a lowercase
    // id that matches nothing.
    Lists::setFavourites (processor, strings ({ "F:Open Air", "F:Moon Wash", "U:Moon Wash", "f:glass horizon" }));

    // Favourites in bank order, whatever the order of the favourites list.
    const auto air = processor.getFactoryPresetNames ("Air Pads");
    EXPECT_EQ (firstN (air, 4), text ({ "Moon Wash", "Open Air", "Glass Horizon", "Ivory Lantern" }));
    EXPECT_EQ (air.size(), 15);

    const auto all = processor.getFactoryPresetNames ("All Pads");
    EXPECT_EQ (all.size(), 99);
    // "Glass Horizon" does not come first here, so the lowercase "f:" id starred nothing.
    EXPECT_EQ (firstN (all, 3), text ({ "Moon Wash", "Open Air", "Ethereal Horizons" }));
    // Searching from position 1 finds nothing: a favourite moved to the top is removed from its
    // place in the bank.
    EXPECT_EQ (all.indexOf ("Moon Wash", false, 1), -1);

    // "U:Moon Wash" adds nothing, because no user preset carries that name.
    EXPECT_EQ (text (processor.getFactoryPresetNames ("Favourites")), text ({ "Moon Wash", "Open Air" }));
}

TEST (BrowserLists, UserPresetsJoinTheLists)
{
    VelmoraAudioProcessor processor;
    Lists::addUserPreset (processor, "My Warm", "Warm Pads");
    // "Zen" is not a built-in category, so this preset creates a new one.
    Lists::addUserPreset (processor, "Open Air", "Zen");
    Lists::addUserPreset (processor, "Starred", "Zen");
    Lists::setFavourites (processor, strings ({ "U:Starred" }));

    EXPECT_EQ (processor.getBuiltInFactoryPresetCount(), 99);
    // 99 built-ins plus the three user presets added above.
    EXPECT_EQ (processor.getNumFactoryPresets(), 102);

    const auto categories = processor.getFactoryCategories();
    EXPECT_EQ (categories.size(), 10);
    // The new category is appended after the nine built-in ones.
    EXPECT_EQ (categories[8], "Motion Pads");
    EXPECT_EQ (categories[9], "Zen");

    const auto warm = processor.getFactoryPresetNames ("Warm Pads");
    // The 14 built-in warm pads come first, then the user preset filed there.
    EXPECT_EQ (warm.size(), 15);
    EXPECT_EQ (warm[14], "My Warm");

    const auto all = processor.getFactoryPresetNames ("All Pads");
    EXPECT_EQ (all.size(), 102);
    EXPECT_EQ (all[0], "Starred");
    // The built-in Open Air sits at combined index 13; the starred user preset at the top pushes
    // it to position 14.
    EXPECT_EQ (all.indexOf ("Open Air"), 14);
    EXPECT_EQ (all.indexOf ("Open Air", false, 15), 101); // names are not made unique

    // Starred comes first, then the other user presets in the order they were added.
    EXPECT_EQ (text (processor.getFactoryPresetNames ("User")), text ({ "Starred", "My Warm", "Open Air" }));
    EXPECT_EQ (text (processor.getFactoryPresetNames ("Zen")), text ({ "Starred", "Open Air" }));
}

TEST (BrowserLists, FindsTheIndexOfACategoryAndName)
{
    VelmoraAudioProcessor processor;
    Lists::addUserPreset (processor, "My Warm", "Warm Pads");
    Lists::addUserPreset (processor, "Open Air", "Zen");

    struct Case { const char* category; const char* name; int index; };
    // Each expected value is a combined index: 99 is My Warm and 100 is the user Open Air.
    const Case cases[] = {
        { "All Pads", "Ethereal Horizons", 0 },
        { "All Pads", "Open Air", 13 },          // the built-in one first
        { "Air Pads", "Open Air", 13 },
        { "User", "Open Air", 100 },
        { "Zen", "Open Air", 100 },
        { "Warm Pads", "My Warm", 99 },
        { "All Pads", "My Warm", 99 },
        { "User", "My Warm", 99 },
        { "Cinematic", "Nebula Choir", 15 },
        { "Deep Pads", "Silver Silhouette", 98 },
        { "Warm Pads", "Ethereal Horizons", -1 }, // not visible there
        { "User", "Moon Wash", -1 },
        { "All Pads", "No Such Preset", -1 },
        { "All Pads", "open air", -1 },
        { "Favourites", "Moon Wash", -1 },        // not a favourite
    };

    // The category name is printed with any failure, so a failing row can be identified.
    for (const auto& c : cases)
        EXPECT_EQ (processor.findFactoryPresetIndex (c.category, c.name), c.index) << c.category << " / " << c.name;
}

TEST (BrowserLists, TheFavouritesViewFindsOnlyFavourites)
{
    // A built-in and a user preset share a name; which one the favourites
    // view loads depends on which is starred.
    struct Case { std::initializer_list<const char*> favourites; int index; };
    // Both presets are named Open Air: the built-in is index 13 and the user copy is 99. When both
    // are starred, the built-in wins.
    const Case cases[] = {
        { { "U:Open Air" }, 99 },
        { { "F:Open Air" }, 13 },
        { { "F:Open Air", "U:Open Air" }, 13 },
        { {}, -1 },
    };

    for (const auto& c : cases)
    {
        VelmoraAudioProcessor processor;
        Lists::addUserPreset (processor, "Open Air", "Air Pads");
        Lists::setFavourites (processor, strings (c.favourites));
        EXPECT_EQ (processor.findFactoryPresetIndex ("Favourites", "Open Air"), c.index) << c.favourites.size();

        // Other views keep to visibility alone.
        EXPECT_EQ (processor.findFactoryPresetIndex ("All Pads", "Open Air"), 13);
        // The User view returns the user copy whatever the favourites say.
        EXPECT_EQ (processor.findFactoryPresetIndex ("User", "Open Air"), 99);
    }
}

TEST (BrowserLists, IndicesOfAWholeListAreThoseFoundOneByOne)
{
    VelmoraAudioProcessor processor;
    Lists::addUserPreset (processor, "Open Air", "Air Pads");
    Lists::addUserPreset (processor, "My Warm", "Warm Pads");
    Lists::addUserPreset (processor, "My Warm", "Zen");
    Lists::addUserPreset (processor, "Moon Wash", "Zen");
    // "F:Slow Aurora" stars a built-in preset outside the Air, Warm and Zen categories.
    Lists::setFavourites (processor, strings ({ "U:Open Air", "F:Slow Aurora", "U:My Warm" }));

    // "Nowhere" is a category that does not exist.
    for (const char* category : { "All Pads", "Favourites", "User", "Air Pads", "Warm Pads", "Zen", "Nowhere" })
    {
        SCOPED_TRACE (category);
        auto names = processor.getFactoryPresetNames (category);
        // Adds names that are missing, differently cased, duplicated or shared between a built-in
        // and a user preset.
        names.addArray (strings ({ "No Such Preset", "open air", "Moon Wash", "Open Air" }));

        const auto indices = processor.findFactoryPresetIndices (category, names);
        // One result per name, in the same order as the names.
        ASSERT_EQ (indices.size(), (size_t) names.size());
        for (int i = 0; i < names.size(); ++i)
            EXPECT_EQ (indices[(size_t) i], processor.findFactoryPresetIndex (category, names[i])) << names[i];
    }
}

TEST (BrowserLists, LoadsByCombinedIndexAndIgnoresIndicesOutOfRange)
{
    VelmoraAudioProcessor processor;
    Lists::addUserPreset (processor, "Mine", "Zen");
    // Built-in index 7 is "Dream Voltage"; the loop checks that it stays loaded.
    processor.loadFactoryPreset (7);

    // With one user preset the valid range is 0 to 99, so 100 is the first index past the end.
    for (int index : { -1, 100, INT_MAX, INT_MIN })
    {
        processor.loadFactoryPreset (index);
        EXPECT_EQ (processor.getCurrentFactoryPresetIndex(), 7) << index;
        EXPECT_EQ (processor.getCurrentPresetName(), "Dream Voltage") << index;
    }

    // Index 99 is the single user preset, so the current preset is not a factory one.
    processor.loadFactoryPreset (99);
    EXPECT_EQ (processor.getCurrentFactoryPresetIndex(), 99);
    EXPECT_FALSE (processor.isCurrentPresetFactory());
    EXPECT_EQ (processor.getCurrentPresetName(), "Mine");
    EXPECT_EQ (processor.getCurrentPresetCategory(), "Zen");

    processor.loadFactoryPreset (98);
    EXPECT_EQ (processor.getCurrentFactoryPresetIndex(), 98);
    EXPECT_TRUE (processor.isCurrentPresetFactory());
    EXPECT_EQ (processor.getCurrentPresetName(), "Silver Silhouette");
    EXPECT_EQ (processor.getCurrentPresetCategory(), "Deep Pads");
}

TEST (BrowserLists, SteppingWrapsAroundTheCombinedList)
{
    struct Case { int userPresets; int start; int delta; int expected; };
    // The count is 99 plus the number of user presets. For example, with one user preset, 99 plus
    // 1 wraps to 0. Also, 2147483647 is 99 × 21691754 + 1, so INT_MAX acts as 1 and INT_MAX + 1
    // lands on 2.
    const Case cases[] = {
        { 0, 98, 1, 0 },
        { 0, 0, -1, 98 },
        { 0, 5, 3, 8 },
        { 0, -1, -1, 98 },          // after an inspired preset: counted from 0
        { 0, -1, 1, 1 },
        { 1, 98, 1, 99 },
        { 1, 99, 1, 0 },
        { 2, 0, -1, 100 },
        { 0, 10, 99, 10 },
        { 0, 0, -198, 0 },          // the sum is a multiple of the count
        { 0, 3, -200, 3 },          // a negative remainder loads nothing
        // An index restored from a host's state is not checked: the sum
        // must not overflow.
        { 0, INT_MAX, 1, 2 },
        { 0, INT_MAX, INT_MAX, 2 },
    };

    for (const auto& c : cases)
    {
        VelmoraAudioProcessor processor;
        for (int i = 0; i < c.userPresets; ++i)
            Lists::addUserPreset (processor, "User " + juce::String (i), "Zen");
        // Loads a real preset first, then overwrites only the stored index with the case's start
        // value.
        processor.loadFactoryPreset (3);
        Lists::setCurrentIndex (processor, c.start);

        processor.loadNextFactoryPreset (c.delta);
        // The message names every input, because the loop shares one test.
        EXPECT_EQ (processor.getCurrentFactoryPresetIndex(), c.expected)
            << "from " << c.start << " by " << c.delta << " with " << c.userPresets << " user presets";
    }
}
