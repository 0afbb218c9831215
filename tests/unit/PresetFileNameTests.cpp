/*
 * Tests for how preset file names are built. withPresetFileExtension gives a chosen file the
 * preset extension. makeProposedPresetFileName turns a preset name into a name that stays inside
 * one folder. makeProposedPresetFile joins that name to the preset folder. All the checks compare
 * juce::File paths and strings; no file is created.
 */
#include <gtest/gtest.h>

#include "PresetFileNames.h"

namespace
{
    // The folder name has a dot in it, so extension handling must look only at the last path
    // component; the test at the end of the first case also checks that rule.
    const juce::File folder ("/tmp/velmora-presets.d/Presets");
}

TEST (PresetFileNames, ChosenFilesEndInThePresetExtension)
{
    // Only the text after the last dot is treated as an extension: "Pad 1.5" loses ".5" and
    // becomes "Pad 1.vmpreset", "Pad.tar.gz" keeps ".tar", and an existing ".VMPRESET" in any case
    // is kept as written.
    const struct { const char* chosen; const char* written; } cases[] = {
        { "Night Pad",          "Night Pad.vmpreset" },
        { "night pad.VMPRESET", "night pad.VMPRESET" },
        { "Pad.vmpreset",       "Pad.vmpreset" },
        { "Pad 1.5",            "Pad 1.vmpreset" },
        { "Pad.txt",            "Pad.vmpreset" },
        { "Pad.tar.gz",         "Pad.tar.vmpreset" },
        { "Pad.vmpreset.bak",   "Pad.vmpreset.vmpreset" },
    };

    // Both sides go through getChildFile, so the comparison does not depend on how the platform
    // writes separators.
    for (const auto& c : cases)
        EXPECT_EQ (velmora::withPresetFileExtension (folder.getChildFile (c.chosen)), folder.getChildFile (c.written))
            << c.chosen;

    // The dot of a folder name is not the file's.
    EXPECT_EQ (velmora::withPresetFileExtension (juce::File ("/tmp/a.b/Pad")), juce::File ("/tmp/a.b/Pad.vmpreset"));
}

TEST (PresetFileNames, ProposedNamesKeepEverythingButWhatLeavesTheFolder)
{
    // Separators are removed and, outside Windows, leading tildes are dropped: "~~/~x" ends as
    // "x", while "Pad ~2" keeps its inner tilde. Dots stay, so "../../escape" gives "....escape".
    // A name that ends up empty falls back to "Velmora Preset". On Windows the characters <>:"|?*
    // and control characters are removed too, so "Pad <1>: \"a|b?*\"" becomes "Pad 1 ab".
    const struct { const char* presetName; const char* proposed; } cases[] = {
        { "Night Pad",        "Night Pad" },
        { "Pad #2",           "Pad #2" },
        { "Pad 1.5",          "Pad 1.5" },
        { "..",               ".." },
       #if JUCE_WINDOWS
        { "~root",            "~root" },
       #else
        // Read as someone's home folder.
        { "~root",            "root" },
        { "~",                "Velmora Preset" },
        { "~~/~x",            "x" },
       #endif
        { "Pad ~2",           "Pad ~2" },
        { "../../escape",     "....escape" },
        { "a\\b/c",           "abc" },
        { "/",                "Velmora Preset" },
        { "\\/\\",            "Velmora Preset" },
        { "",                 "Velmora Preset" },
       #if JUCE_WINDOWS
        { "Pad <1>: \"a|b?*\"", "Pad 1 ab" },
        { "Tab\tLine\nEnd",   "TabLineEnd" },
        { "?*:",              "Velmora Preset" },
       #else
        { "Pad <1>: \"a|b?*\"", "Pad <1>: \"a|b?*\"" },
       #endif
    };

    for (const auto& c : cases)
        EXPECT_EQ (velmora::makeProposedPresetFileName (c.presetName), juce::String (c.proposed)) << c.presetName;

    // Characters outside ASCII are kept unchanged.
    EXPECT_EQ (velmora::makeProposedPresetFileName (juce::String::fromUTF8 ("Caf\xc3\xa9 \xe2\x98\x85")),
               juce::String::fromUTF8 ("Caf\xc3\xa9 \xe2\x98\x85"));
}

TEST (PresetFileNames, ProposedFileStaysDirectlyInThePresetFolder)
{
    // Names that try to climb out, point at a home folder or are empty must still give a file
    // whose parent is exactly the preset folder.
    for (const auto* presetName : { "Night Pad", "../../../etc/passwd", "~", "~root/x", "~/x", "/~x", "..", ".", "/", "" })
    {
        const auto file = velmora::makeProposedPresetFile (folder, presetName);
        EXPECT_EQ (file.getParentDirectory(), folder) << presetName;
        EXPECT_TRUE (file.getFileName().endsWith (".vmpreset")) << presetName;
        // The proposed file's name without extension equals the proposed name, so the extension is
        // appended, never swapped for part of the name.
        EXPECT_EQ (file.getFileNameWithoutExtension(), velmora::makeProposedPresetFileName (presetName)) << presetName;
        // As the framework's own dialog reads the name in its field.
        EXPECT_EQ (folder.getChildFile (file.getFileName()), file) << presetName;
    }

    // An empty preset name gets the fallback name plus the extension.
    EXPECT_EQ (velmora::makeProposedPresetFile (folder, ""), folder.getChildFile ("Velmora Preset.vmpreset"));
    EXPECT_EQ (velmora::makeProposedPresetFile (folder, "Pad #2"), folder.getChildFile ("Pad #2.vmpreset"));
}
