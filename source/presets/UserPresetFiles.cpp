/*
 * Keeps user presets as files in a per-user folder. Reloading reads every preset file there into
 * userPresets in file-name order. Loading a file, or saving the current state to one, merges that
 * preset into the list by name. After a load or save, the current index becomes the factory count
 * plus the preset's position in userPresets, so the stored index depends on that list's order. A
 * file that cannot be read is skipped during reload and reported as false when loaded directly.
 */
#include <algorithm>
#include <optional>

#include "GuardedXml.h"
#include "PluginProcessor.h"
#include "PresetFileNames.h"
#include "PresetNames.h"
#include "PresetXml.h"
#include "SafeFileWrite.h"

namespace
{
    std::optional<VelmoraPresetData> readUserPresetFile (const juce::File& file)
    {
        const auto element = velmora::readGuardedXmlFile (file);
        if (element == nullptr)
            return std::nullopt;

        const auto tree = juce::ValueTree::fromXml (*element);
        if (! tree.isValid())
            return std::nullopt;

        auto preset = velmora::valueTreeToPresetData (tree);
        // An empty name falls back to the file name, so "Dusk.vmpreset" with an empty name
        // attribute loads as "Dusk".
        if (preset.name.isEmpty())
            preset.name = velmora::boundedPresetName (file.getFileNameWithoutExtension());
        if (preset.category.isEmpty())
            preset.category = "User";
        return preset;
    }

    // Replaces the first preset of the same name, or appends; returns its position.
    int upsertByName (std::vector<VelmoraPresetData>& presets, const VelmoraPresetData& preset)
    {
        // The comparison is exact and case-sensitive, and only the first match is replaced; two
        // files that share a name during a reload both stay in the list.
        const auto match = std::find_if (presets.begin(), presets.end(),
                                         [&] (const VelmoraPresetData& p) { return p.name == preset.name; });
        if (match != presets.end())
        {
            *match = preset;
            return (int) std::distance (presets.begin(), match);
        }

        presets.push_back (preset);
        return (int) presets.size() - 1;
    }
}

juce::File VelmoraAudioProcessor::getUserPresetDirectory() const
{
    const auto directory = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                               .getChildFile ("Tessavane")
                               .getChildFile ("Velmora")
                               .getChildFile ("Presets");
    // The folder is created on each call, so callers can list it or save into it right away.
    directory.createDirectory();
    return directory;
}

void VelmoraAudioProcessor::reloadUserPresetsFromDisk()
{
    userPresets.clear();

    auto files = getUserPresetDirectory().findChildFiles (juce::File::findFiles, false, "*" + velmora::presetFileExtension,
                                                          juce::File::FollowSymlinks::yes);

    // The host state remembers presets by position, so the order must not
    // depend on how the file system happens to list the folder.
    std::sort (files.begin(), files.end(),
               [] (const juce::File& a, const juce::File& b) { return a.getFileName().compare (b.getFileName()) < 0; });

    // Unreadable files are skipped, so positions count only the presets that loaded.
    for (const auto& file : files)
        if (auto preset = readUserPresetFile (file))
            userPresets.push_back (std::move (*preset));

    ++presetChangeCount;
}

bool VelmoraAudioProcessor::loadUserPresetFromFile (const juce::File& file)
{
    const auto preset = readUserPresetFile (file);
    if (! preset.has_value())
        return false;

    // The list is updated before the preset is applied, so the position used for bookkeeping is
    // the preset's final one.
    const auto position = upsertByName (userPresets, *preset);
    applyPresetData (*preset);

    setCurrentPresetBookkeeping (getBuiltInFactoryPresetCount() + position, false);
    return true;
}

bool VelmoraAudioProcessor::saveCurrentPresetToFile (const juce::File& file, const juce::String& name,
                                                     const juce::String& category)
{
    auto preset = captureCurrentPresetData();
    const auto boundedName = velmora::boundedPresetName (name);
    const auto boundedCategory = velmora::boundedPresetName (category);
    // Bounding comes before the fallback, so an empty name becomes "User Mirrel" and an empty
    // category becomes "User".
    preset.name = boundedName.isNotEmpty() ? boundedName : juce::String ("User Mirrel");
    preset.category = boundedCategory.isNotEmpty() ? boundedCategory : juce::String ("User");

    const auto target = velmora::withPresetFileExtension (file);

    const auto element = velmora::presetDataToXml (preset);
    // If the write fails, userPresets and the current sound are left untouched.
    if (element == nullptr || ! velmora::replaceFileSafely (target, element->toString()))
        return false;

    const auto position = upsertByName (userPresets, preset);
    applyPresetData (preset);

    setCurrentPresetBookkeeping (getBuiltInFactoryPresetCount() + position, false);
    return true;
}
