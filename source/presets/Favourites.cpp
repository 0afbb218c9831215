#include <optional>
#include <unordered_map>
#include <vector>

#include "FavouritesFileText.h"
#include "FileLock.h"
#include "LinkResolution.h"
#include "PluginProcessor.h"
#include "SafeFileRead.h"
#include "SafeFileWrite.h"
#include "StringHash.h"

namespace
{
    // Tens of thousands of ids; a real list is a few kilobytes. The writer
    // keeps to it too, or the next session would not read what it wrote.
    constexpr size_t maxFavouritesFileBytes = 1024 * 1024;

    // A click reads, merges and writes the file in well under this even at
    // the cap. An instance holding it longer has hung: this click's change
    // waits in memory for a later one.
    const auto favouritesLockWait = juce::RelativeTime::seconds (1.0);

    // The favourites file as the system names it, and its text.
    struct FavouritesOnDisk
    {
        juce::File file;
        velmora::FavouritesText text;
    };

    // `file` is where the system's own resolution of the favourites path
    // leads: read, written and locked there, so that every instance reads
    // and locks the same file. A missing file has no lines. Anything else
    // that is not a small regular file (a pipe, a device, a folder,
    // something huge, a link to nothing) or cannot be read or divided into
    // lines gives nothing, so it is neither taken for removed stars nor
    // written over.
    std::optional<FavouritesOnDisk> readFavourites (const std::optional<juce::File>& file)
    {
        if (! file.has_value())
            return std::nullopt;

        if (! file->exists() && ! file->isSymbolicLink())
            return FavouritesOnDisk { *file, {} };

        const auto bytes = velmora::readRegularFileCapped (*file, maxFavouritesFileBytes);
        if (! bytes.has_value())
            return std::nullopt;

        auto text = velmora::favouritesFileText (static_cast<const char*> (bytes->getData()), bytes->getSize());
        if (! text.has_value())
            return std::nullopt;

        return FavouritesOnDisk { *file, std::move (*text) };
    }

    // The file read, merged and written by one instance at a time, in this
    // process or another. A lock another instance holds past the wait counts
    // as a file that cannot be read: nothing is taken in and nothing written.
    // A lock no one can have there (no right to the lock file, something
    // else at its name, a file system without locks) leaves the file to be
    // changed as a lone instance changes it, or no star would ever be saved.
    template <typename Change>
    void changeFavouritesOnDisk (const juce::File& path, Change&& change)
    {
        const auto file = velmora::resolveLinks (path);
        if (! file.has_value())
            return change (std::optional<FavouritesOnDisk>());

        const velmora::FileLock lock (*file, favouritesLockWait);
        change (lock.isHeldElsewhere() ? std::nullopt : readFavourites (file));
    }

    // The list's ids in its order, each on a line; an id no line can hold
    // (one with a line break) lives in memory only. The file's lines that
    // are no text stay after the id they followed there (the nearest before
    // them that the list keeps), so a list in the file's order keeps them
    // in place.
    std::vector<velmora::FavouritesLine> linesToWrite (const std::vector<velmora::FavouritesLine>& onDisk,
                                                       const velmora::FavouriteIds& ids)
    {
        std::vector<velmora::FavouritesLine> lines;
        std::unordered_map<juce::String, std::vector<velmora::FavouritesLine>, velmora::StringHash> following;
        const juce::String* keptBefore = nullptr;
        for (const auto& line : onDisk)
        {
            if (line.id.has_value())
            {
                if (ids.contains (*line.id))
                    keptBefore = &*line.id;
            }
            else
            {
                (keptBefore != nullptr ? following[*keptBefore] : lines).push_back (line);
            }
        }

        for (const auto& id : ids.ids())
        {
            if (auto line = velmora::favouritesLineFor (id))
                lines.push_back (std::move (*line));

            const auto found = following.find (id);
            if (found != following.end())
            {
                lines.insert (lines.end(), found->second.begin(), found->second.end());
                following.erase (found);
            }
        }

        return lines;
    }

    // Replaces the file read with the list, in the file's own line ends;
    // gives the ids written, or nothing when it was not written. A file the
    // reader would refuse is not written: the star that would take it past
    // the cap stays in memory.
    std::optional<juce::StringArray> writeFavourites (const FavouritesOnDisk& onDisk, const velmora::FavouriteIds& ids)
    {
        const auto lines = linesToWrite (onDisk.text.lines, ids);
        const auto bytes = velmora::favouritesFileBytes (lines, onDisk.text.lineEnd);
        if (bytes.size() > maxFavouritesFileBytes || ! velmora::replaceFileSafely (onDisk.file, bytes.data(), bytes.size()))
            return std::nullopt;

        return velmora::favouriteIdsIn (lines);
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
    return presetFavourites.contains (makeCurrentPresetFavouriteId());
}

juce::String VelmoraAudioProcessor::makeCurrentPresetFavouriteId() const
{
    // The name and its kind as one pair: a host may restore its state meanwhile.
    const juce::ScopedLock lock (currentPresetLock);
    return makePresetFavouriteId (currentPresetName, currentPresetIsFactory);
}

juce::File VelmoraAudioProcessor::getPresetFavouritesFile() const
{
    return getUserPresetDirectory().getChildFile ("Favourites.txt");
}

void VelmoraAudioProcessor::loadPresetFavouritesFromDisk()
{
    // No lock: a replace is a rename, so a reader sees the old file or the
    // new one, whole.
    const auto onDisk = readFavourites (velmora::resolveLinks (getPresetFavouritesFile()));
    presetFavourites = velmora::FavouriteIds (onDisk.has_value() ? velmora::favouriteIdsIn (onDisk->text.lines) : juce::StringArray());
    presetFavouritesOnDisk = presetFavourites;
    ++presetChangeCount;
}

void VelmoraAudioProcessor::savePresetFavouritesToDisk() const
{
    // A file that is there but could not be read may hold the user's stars:
    // it is never written over, and the list stays in memory only.
    changeFavouritesOnDisk (getPresetFavouritesFile(), [this] (const std::optional<FavouritesOnDisk>& onDisk)
    {
        if (onDisk.has_value())
            if (const auto written = writeFavourites (*onDisk, presetFavourites))
                presetFavouritesOnDisk = velmora::FavouriteIds (*written);
    });
}

void VelmoraAudioProcessor::takeInFavouritesChangedElsewhere (const juce::StringArray& idsOnDisk)
{
    const velmora::FavouriteIds diskIds (idsOnDisk);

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
    const auto id = makeCurrentPresetFavouriteId();

    // The star follows what this instance showed, whatever the others did since.
    const bool adding = ! presetFavourites.contains (id);

    // Read once, under the lock: what is merged is what is written back, and
    // no other instance writes in between.
    changeFavouritesOnDisk (getPresetFavouritesFile(), [&] (const std::optional<FavouritesOnDisk>& onDisk)
    {
        if (onDisk.has_value())
            takeInFavouritesChangedElsewhere (velmora::favouriteIdsIn (onDisk->text.lines));

        if (adding)
            presetFavourites.add (id);
        else
            presetFavourites.remove (id);

        // A file that is there but could not be read is never written over.
        if (onDisk.has_value())
            if (const auto written = writeFavourites (*onDisk, presetFavourites))
                presetFavouritesOnDisk = velmora::FavouriteIds (*written);
    });

    ++presetChangeCount;
    return adding;
}
