#include <optional>

#include "PluginProcessor.h"
#include "SafeFileRead.h"
#include "SafeFileWrite.h"

namespace
{
    // Tens of thousands of ids; a real list is a few kilobytes.
    constexpr size_t maxFavouritesFileBytes = 1024 * 1024;

    juce::StringArray parseFavourites (const juce::String& text)
    {
        juce::StringArray ids;
        ids.addLines (text);
        ids.removeEmptyStrings (true);
        ids.trim();
        return ids;
    }

    // A missing file is an empty list. Anything else that is not a small
    // regular file (a pipe, a device, a folder, something huge) or cannot be
    // read gives nothing, so it is never taken for removed stars.
    std::optional<juce::StringArray> readFavouritesFile (const juce::File& file)
    {
        if (! file.exists())
            return juce::StringArray();

        const auto bytes = velmora::readRegularFileCapped (file, maxFavouritesFileBytes);
        if (! bytes.has_value())
            return std::nullopt;

        return parseFavourites (juce::String::createStringFromData (bytes->getData(), (int) bytes->getSize()));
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
