/*
 * Builds the built-in preset bank on first use and answers the preset browser's queries over it
 * and the user presets as one index space: built-in presets at 0 to n−1, user preset k at n+k.
 * Each query first calls ensureFactoryPresetsBuilt, so the bank is filled once, lazily. Names are
 * matched within a category through answersInCategory, built-in presets searched before user ones,
 * so single and batch look-ups pick the same preset for a name. Favourites are checked in
 * presetFavourites by an id that carries the preset's kind.
 */
#include <unordered_map>

#include "PluginProcessor.h"
#include "StringHash.h"

namespace
{
    // Sixteen curated presets plus 83 generated ones make 99; the generator has 90 prefix and
    // suffix pairs, so seven go unused.
    constexpr int factoryBankSize = 99;

    struct CuratedPreset
    {
        juce::int64 seed;
        const char* name;
        const char* category;
    };

    constexpr CuratedPreset curatedPresets[] = {
        { 10735617, "Ethereal Horizons", "All Pads" },
        { 10735618, "Slow Aurora", "Warm Pads" },
        { 10735619, "Velvet Cloud", "Warm Pads" },
        { 10735620, "Blue Distance", "Deep Pads" },
        { 10735621, "Soft Cathedral", "Cinematic" },
        { 10735622, "Moon Wash", "Air Pads" },
        { 10735623, "Wide Memory", "Wide Pads" },
        { 10735624, "Dream Voltage", "Motion Pads" },
        { 10735625, "Silent Lake", "Deep Pads" },
        { 10735626, "Chorus Veil", "Wide Pads" },
        { 10735627, "Glass Horizon", "Air Pads" },
        { 10735628, "Deep Bloom", "Cinematic" },
        { 10735629, "Pastel Motion", "Motion Pads" },
        { 10735630, "Open Air", "Air Pads" },
        { 10735631, "Floating Chord", "All Pads" },
        { 10735632, "Nebula Choir", "Cinematic" },
    };

    constexpr juce::int64 firstGeneratedSeed = 10735633;

    constexpr const char* generatedPrefixes[] = {
        "Astral", "Silver", "Midnight", "Solar", "Frozen", "Ivory", "Crystal", "Dusklight", "Polar"
    };

    constexpr const char* generatedSuffixes[] = {
        "Lantern", "Current", "Meadow", "Canopy", "Passage", "Cascade", "Solstice", "Haze", "Orbit", "Silhouette"
    };

    constexpr const char* generatedCategories[] = {
        "Warm Pads", "Deep Pads", "Cinematic", "Air Pads", "Wide Pads", "Motion Pads", "All Pads"
    };

    const juce::String allPadsCategory { "All Pads" };
    const juce::String favouritesCategory { "Favourites" };
    const juce::String userCategory { "User" };
}

void VelmoraAudioProcessor::ensureFactoryPresetsBuilt() const
{
    // Built once only; this test relies on the bank never being empty after a build.
    if (! factoryPresets.empty())
        return;

    factoryPresets.reserve ((size_t) factoryBankSize);

    for (const auto& row : curatedPresets)
        factoryPresets.push_back (makeInspiredFactoryPreset (row.seed, row.name, row.category));

    // Suffix-major: every prefix with one suffix before the next suffix.
    int generated = 0;
    // Example: generated runs 0 to 82; the first is Astral Lantern at firstGeneratedSeed in
    // category 0, Warm Pads; the tenth is Astral Current (s 1, p 0, generated 9, (9 + 1 + 0) % 7 =
    // 3, Air Pads); the last is Silver Silhouette at firstGeneratedSeed + 82.
    for (int s = 0; s < (int) std::size (generatedSuffixes); ++s)
        for (int p = 0; p < (int) std::size (generatedPrefixes); ++p)
        {
            if ((int) factoryPresets.size() >= factoryBankSize)
                return;

            const auto name = juce::String (generatedPrefixes[p]) + " " + generatedSuffixes[s];
            const auto* category = generatedCategories[(generated + s + p) % (int) std::size (generatedCategories)];
            factoryPresets.push_back (makeInspiredFactoryPreset (firstGeneratedSeed + generated, name, category));
            ++generated;
        }
}

int VelmoraAudioProcessor::getNumFactoryPresets() const
{
    ensureFactoryPresetsBuilt();
    // User presets count too, as they follow the built-in ones in the same index space.
    return (int) (factoryPresets.size() + userPresets.size());
}

int VelmoraAudioProcessor::getBuiltInFactoryPresetCount() const
{
    ensureFactoryPresetsBuilt();
    return (int) factoryPresets.size();
}

juce::StringArray VelmoraAudioProcessor::getFactoryCategories() const
{
    ensureFactoryPresetsBuilt();

    // The three fixed categories always come first in this order; All Pads is also a curated
    // category, and addIfNotAlreadyThere keeps a single copy.
    juce::StringArray categories { allPadsCategory, favouritesCategory, userCategory };
    for (const auto& preset : factoryPresets)
        categories.addIfNotAlreadyThere (preset.category);
    for (const auto& preset : userPresets)
        categories.addIfNotAlreadyThere (preset.category);
    return categories;
}

juce::StringArray VelmoraAudioProcessor::getFactoryPresetNames (const juce::String& category) const
{
    ensureFactoryPresetsBuilt();

    const bool favouritesView = category == favouritesCategory;
    juce::StringArray favourites, others;

    const auto collect = [&] (const std::vector<PresetData>& presets, bool isFactory)
    {
        for (const auto& preset : presets)
        {
            // In the favourites view every preset passes here and the favourite test below does
            // the filtering; the User category shows every user preset whatever its own category.
            const bool visible = category == allPadsCategory || preset.category == category || favouritesView
                                 || (! isFactory && category == userCategory);
            if (! visible)
                continue;

            // The result is the favourites, built-in then user, followed by the rest in the same
            // order; a name held by a visible built-in and a visible user preset appears twice.
            if (presetFavourites.contains (makePresetFavouriteId (preset.name, isFactory)))
                favourites.add (preset.name);
            else if (! favouritesView)
                others.add (preset.name);
        }
    };

    collect (factoryPresets, true);
    collect (userPresets, false);

    favourites.addArray (others);
    return favourites;
}

bool VelmoraAudioProcessor::answersInCategory (const PresetData& preset, bool isFactory, const juce::String& category) const
{
    // The favourites view lists favourites only, so only a favourite may
    // answer for a name there: otherwise a starred user preset would load an
    // unstarred built-in one of the same name.
    if (category == favouritesCategory)
        return presetFavourites.contains (makePresetFavouriteId (preset.name, isFactory));

    return category == allPadsCategory || preset.category == category
           || (! isFactory && category == userCategory);
}

int VelmoraAudioProcessor::findFactoryPresetIndex (const juce::String& category, const juce::String& name) const
{
    ensureFactoryPresetsBuilt();

    // Built-in presets are searched first, so a name shared with a user preset in the same
    // category loads the built-in one, unless the favourites view rules it out by its star.
    for (size_t i = 0; i < factoryPresets.size(); ++i)
        if (factoryPresets[i].name == name && answersInCategory (factoryPresets[i], true, category))
            return (int) i;

    for (size_t k = 0; k < userPresets.size(); ++k)
        if (userPresets[k].name == name && answersInCategory (userPresets[k], false, category))
            return (int) (factoryPresets.size() + k);

    // -1 when no preset of that name answers in the category.
    return -1;
}

std::vector<int> VelmoraAudioProcessor::findFactoryPresetIndices (const juce::String& category,
                                                                  const juce::StringArray& names) const
{
    ensureFactoryPresetsBuilt();

    // One pass over the presets, keeping the first that answers for each
    // name: a browser asks for every row, and a pass per row would cost the
    // square of the presets.
    std::unordered_map<juce::String, int, velmora::StringHash> firstAnswer;
    const auto collect = [&] (const std::vector<PresetData>& presets, bool isFactory, size_t offset)
    {
        for (size_t i = 0; i < presets.size(); ++i)
            if (answersInCategory (presets[i], isFactory, category))
                firstAnswer.emplace (presets[i].name, (int) (offset + i));
    };

    collect (factoryPresets, true, 0);
    collect (userPresets, false, factoryPresets.size());

    std::vector<int> indices;
    indices.reserve ((size_t) names.size());
    for (const auto& name : names)
    {
        const auto found = firstAnswer.find (name);
        // One result per requested name, in the names' order, duplicates included; a name with no
        // answer gives -1.
        indices.push_back (found != firstAnswer.end() ? found->second : -1);
    }
    return indices;
}

void VelmoraAudioProcessor::loadFactoryPreset (int index)
{
    ensureFactoryPresetsBuilt();

    const auto builtIn = (int) factoryPresets.size();
    // Out-of-range indices, negative ones included, are ignored and leave the current preset as it
    // was.
    if (index < 0 || index >= builtIn + (int) userPresets.size())
        return;

    applyPresetData (index < builtIn ? factoryPresets[(size_t) index]
                                     : userPresets[(size_t) (index - builtIn)]);

    setCurrentPresetBookkeeping (index, index < builtIn);
}

void VelmoraAudioProcessor::loadNextFactoryPreset (int delta)
{
    const juce::int64 count = getNumFactoryPresets();
    if (count <= 0)
        return;

    // The base may come from a host's saved state, so the sum is formed in
    // 64 bits; the remainder keeps the dividend's sign, as C++'s % does.
    const juce::int64 current = getCurrentFactoryPresetIndex();
    const juce::int64 base = current < 0 ? 0 : current;
    // Example: with 115 presets, current 0 and delta -1 give (0 - 1 + 115) % 115 = 114, the last;
    // current 114 and delta 1 give 230 % 115 = 0; no current preset counts as 0.
    loadFactoryPreset ((int) ((base + delta + count) % count));
}
