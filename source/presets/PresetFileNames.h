#pragma once

#include <juce_core/juce_core.h>

namespace velmora
{
    inline const juce::String presetFileExtension { ".vmpreset" };

    // The file a preset chosen as `file` is written to: `file` itself when it
    // already ends in the extension (in any letter case), else `file` with the
    // part after the last dot of its name replaced by the extension, or with
    // the extension appended when its name has no dot.
    juce::File withPresetFileExtension (const juce::File& file);

    // The file name (without extension) a save dialog proposes for a preset.
    // A preset file can set its name to anything, so the characters that would
    // lead out of the folder or that the platform refuses in a file name are
    // dropped, and so is a start that a dialog reads as an absolute path (a
    // leading "~" on Linux); "Velmora Preset" stands in when nothing is left.
    juce::String makeProposedPresetFileName (const juce::String& presetName);

    // The proposed name plus the extension, always directly inside `folder`;
    // the name is cut, at a character, to what the folder's limit on names
    // leaves beside the extension, so that accepting the proposal saves.
    juce::File makeProposedPresetFile (const juce::File& folder, const juce::String& presetName);
}
