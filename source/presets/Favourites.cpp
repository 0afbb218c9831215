#include <optional>

#include "PluginProcessor.h"
#include "SafeFileWrite.h"

namespace
{
    juce::StringArray parseFavourites (const juce::String& text)
    {
        juce::StringArray ids;
        ids.addLines (text);
        ids.removeEmptyStrings (true);
        ids.trim();
        return ids;
    }

    // A missing file is an empty list; a file that exists but cannot be opened
    // gives nothing, so a passing read error is not taken for removed stars.
    std::optional<juce::StringArray> readFavouritesFile (const juce::File& file)
    {
        if (! file.existsAsFile())
            return juce::StringArray();

        juce::FileInputStream stream (file);
        if (! stream.openedOk())
            return std::nullopt;

        return parseFavourites (stream.readEntireStreamAsString());
    }

    // One id a line: an id holding a line break cannot be written without
    // turning into two different ids, so it lives in memory only.
    juce::String favouritesFileText (const juce::StringArray& ids)
    {
        juce::StringArray lines;
        for (const auto& id : ids)
            if (! id.containsAnyOf ("\r\n"))
                lines.add (id);

        return lines.joinIntoString ("\r\n");
    }
}

juce::String VelmoraAudioProcessor::makePresetFavouriteId (juce::String name, bool isFactory) const
{
    return (isFactory ? "F:" : "U:") + name;
}

bool VelmoraAudioProcessor::isPresetFavourite (juce::String name, bool isFactory) const
{
    return presetFavourites.contains (makePresetFavouriteId (name, isFactory));
}

bool VelmoraAudioProcessor::isCurrentPresetFavourite() const
{
    return isPresetFavourite (currentPresetName, currentPresetIsFactory);
}

juce::File VelmoraAudioProcessor::getPresetFavouritesFile() const
{
    return getUserPresetDirectory().getChildFile ("Favourites.txt");
}

void VelmoraAudioProcessor::loadPresetFavouritesFromDisk()
{
    presetFavourites = readFavouritesFile (getPresetFavouritesFile()).value_or (juce::StringArray());
    presetFavouritesOnDisk = presetFavourites;
}

void VelmoraAudioProcessor::savePresetFavouritesToDisk() const
{
    const auto text = favouritesFileText (presetFavourites);
    if (velmora::replaceFileSafely (getPresetFavouritesFile(), text))
        presetFavouritesOnDisk = parseFavourites (text);
}

void VelmoraAudioProcessor::takeInFavouritesChangedElsewhere()
{
    const auto onDisk = readFavouritesFile (getPresetFavouritesFile());
    if (! onDisk.has_value())
        return;

    for (const auto& id : *onDisk)
        if (! presetFavouritesOnDisk.contains (id))
            presetFavourites.addIfNotAlreadyThere (id);

    for (const auto& id : presetFavouritesOnDisk)
        if (! onDisk->contains (id))
            presetFavourites.removeString (id);

    presetFavouritesOnDisk = *onDisk;
}

bool VelmoraAudioProcessor::toggleCurrentPresetFavourite()
{
    const auto id = makePresetFavouriteId (currentPresetName, currentPresetIsFactory);

    // The star follows what this instance showed, whatever the others did since.
    const bool adding = ! presetFavourites.contains (id);

    takeInFavouritesChangedElsewhere();

    if (adding)
        presetFavourites.addIfNotAlreadyThere (id);
    else
        presetFavourites.removeString (id);

    savePresetFavouritesToDisk();
    return adding;
}
