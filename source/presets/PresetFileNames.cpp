#include "PresetFileNames.h"

#include "ChildFile.h"
#include "FileNameLength.h"

namespace velmora
{
    namespace
    {
        juce::String charactersRefusedInFileNames()
        {
            juce::String refused { "/\\" };
           #if JUCE_WINDOWS
            refused << "<>:\"|?*";
            for (juce::juce_wchar c = 1; c < 32; ++c)
                refused << juce::String::charToString (c);
           #endif
            return refused;
        }
    }

    juce::File withPresetFileExtension (const juce::File& file)
    {
        return file.hasFileExtension (presetFileExtension) ? file : file.withFileExtension (presetFileExtension);
    }

    juce::String makeProposedPresetFileName (const juce::String& presetName)
    {
        auto kept = presetName.removeCharacters (charactersRefusedInFileNames());

        // The framework's own dialog reads a name it takes for an absolute
        // path (one starting with "~" on Linux, a home folder) as that path,
        // and would save outside the folder.
        while (kept.isNotEmpty() && juce::File::isAbsolutePath (kept))
            kept = kept.substring (1);

        return kept.isNotEmpty() ? kept : juce::String ("Velmora Preset");
    }

    juce::File makeProposedPresetFile (const juce::File& folder, const juce::String& presetName)
    {
        // A folder without room for the extension takes no preset file: the
        // whole name is proposed, and fails to save as any name too long.
        const auto name = makeProposedPresetFileName (presetName);
        return childFileWithinNameLimit (folder, {}, name, presetFileExtension)
            .value_or (childFileNamed (folder, name + presetFileExtension));
    }
}
