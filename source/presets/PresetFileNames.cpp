#include "PresetFileNames.h"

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
        const auto kept = presetName.removeCharacters (charactersRefusedInFileNames());
        return kept.isNotEmpty() ? kept : juce::String ("Velmora Preset");
    }

    juce::File makeProposedPresetFile (const juce::File& folder, const juce::String& presetName)
    {
        return childFileWithinNameLimit (folder, {}, makeProposedPresetFileName (presetName), presetFileExtension);
    }
}
