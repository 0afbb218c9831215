#include <optional>

#include "PluginProcessor.h"
#include "SafeFileRead.h"
#include "SafeFileWrite.h"

namespace
{
    // Tens of thousands of ids; a real list is a few kilobytes.
    constexpr size_t maxFavouritesFileBytes = 1024 * 1024;

    // More links in a row than any real setup has; a loop ends here too.
    constexpr int maxLinksFollowed = 32;

    // Only the line ends go: an id keeps the blanks of the name it was made
    // from, or that preset would lose its star. A blank line is no id (every
    // id begins with its prefix).
    juce::StringArray parseFavourites (const juce::String& text)
    {
        juce::StringArray ids;
        ids.addLines (text);
        ids.removeEmptyStrings (true);
        return ids;
    }

    // Something is at the path, a link that leads nowhere included.
    bool isPresent (const juce::File& file)
    {
        return file.exists() || file.isSymbolicLink();
    }

    // A missing file is an empty list. Anything else that is not a small
    // regular file (a pipe, a device, a folder, something huge, a link to
    // nothing) or cannot be read gives nothing, so it is never taken for
    // removed stars.
    std::optional<juce::StringArray> readFavouritesFile (const juce::File& file)
    {
        if (! isPresent (file))
            return juce::StringArray();

        const auto bytes = velmora::readRegularFileCapped (file, maxFavouritesFileBytes);
        if (! bytes.has_value())
            return std::nullopt;

        return parseFavourites (juce::String::createStringFromData (bytes->getData(), (int) bytes->getSize()));
    }

    // The file a chain of links ends at: replacing that one keeps the links
    // (the user may keep the list elsewhere, synchronised, say).
    std::optional<juce::File> fileNamedByLinks (juce::File file)
    {
        for (int i = 0; i <= maxLinksFollowed; ++i)
        {
            if (! file.isSymbolicLink())
                return file;
            file = file.getLinkedTarget();
        }
        return std::nullopt;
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
    presetFavourites = velmora::FavouriteIds (readFavouritesFile (getPresetFavouritesFile()).value_or (juce::StringArray()));
    presetFavouritesOnDisk = presetFavourites;
}

void VelmoraAudioProcessor::savePresetFavouritesToDisk() const
{
    // A file that is there but could not be read may hold the user's stars:
    // it is never written over, and the list stays in memory only.
    const auto file = getPresetFavouritesFile();
    if (! readFavouritesFile (file).has_value())
        return;

    const auto target = fileNamedByLinks (file);
    if (! target.has_value())
        return;

    const auto text = favouritesFileText (presetFavourites.ids());
    if (velmora::replaceFileSafely (*target, text))
        presetFavouritesOnDisk = velmora::FavouriteIds (parseFavourites (text));
}

void VelmoraAudioProcessor::takeInFavouritesChangedElsewhere()
{
    const auto onDisk = readFavouritesFile (getPresetFavouritesFile());
    if (! onDisk.has_value())
        return;

    const velmora::FavouriteIds diskIds (*onDisk);

    // Built anew in one pass: another instance may have removed thousands.
    juce::StringArray kept;
    for (const auto& id : presetFavourites.ids())
        if (diskIds.contains (id) || ! presetFavouritesOnDisk.contains (id))
            kept.add (id);

    velmora::FavouriteIds merged (kept);
    for (const auto& id : diskIds.ids())
        if (! presetFavouritesOnDisk.contains (id))
            merged.add (id);

    presetFavourites = std::move (merged);
    presetFavouritesOnDisk = diskIds;
}

bool VelmoraAudioProcessor::toggleCurrentPresetFavourite()
{
    const auto id = makePresetFavouriteId (currentPresetName, currentPresetIsFactory);

    // The star follows what this instance showed, whatever the others did since.
    const bool adding = ! presetFavourites.contains (id);

    takeInFavouritesChangedElsewhere();

    if (adding)
        presetFavourites.add (id);
    else
        presetFavourites.remove (id);

    savePresetFavouritesToDisk();
    return adding;
}
