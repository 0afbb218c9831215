/*
 * Tests how the processor finds, reads, loads and saves user preset files. Each test's SetUp gives
 * it a fresh home, so the preset folder under the user application-data folder starts empty and
 * nothing reaches real user files. The processor reads that folder when it is constructed and
 * again on reloadUserPresetsFromDisk. A test-access specialisation exposes the processor's private
 * user preset list. listedNames turns that list into text, and Snapshot captures it together with
 * the current preset, so a failed load or save can be shown to change nothing. Files are written
 * either from preset records through presetDataToXml or as raw text for the broken cases.
 */
#include <gtest/gtest.h>

#include "FileFaults.h"
#include "FolderNameLimit.h"
#include "LongNames.h"
#include "PresetFileNames.h"
#include "PresetNames.h"
#include "PresetFieldTable.h"
#include "PresetXml.h"
#include "RenderedAudio.h"
#include "TestHome.h"

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
 #include <unistd.h>
#endif

// Tag that selects this file's own specialisation of the access template, kept apart from the
// other test seams.
struct UserPresetFilesTag {};

template <>
struct VelmoraTestAccess<UserPresetFilesTag>
{
    // Returns a reference, not a copy, so a reference taken once follows later loads, as the
    // name-replacement test relies on.
    static const std::vector<VelmoraPresetData>& userPresets (const VelmoraAudioProcessor& p) { return p.userPresets; }
};

namespace
{
    using Access = VelmoraTestAccess<UserPresetFilesTag>;
    using PresetData = VelmoraPresetData;
    using velmora::test::describeFields;

    // Resolved through JUCE on every call, so it follows whichever home useFreshHome set up for
    // the current test.
    juce::File presetFolderUnderHome()
    {
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
            .getChildFile ("Tessavane/Velmora/Presets");
    }

    // The default cutoff 1234.5 differs from a plain record's, so a test can tell a record read
    // from its file from a default one.
    PresetData named (const juce::String& name, const juce::String& category, float cutoff = 1234.5f)
    {
        PresetData p;
        p.name = name;
        p.category = category;
        p.cutoff = cutoff;
        return p;
    }

    // A failed ASSERT here returns only from this helper, not from the calling test, which carries
    // on with a missing file.
    void writePreset (const juce::File& file, const PresetData& preset)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (velmora::presetDataToXml (preset)->toString()));
    }

    // "name | category" of each user preset, one a line, in list order.
    std::string listedNames (const VelmoraAudioProcessor& p)
    {
        // Read through the access seam, so the order is the processor's own list order, not the
        // folder's.
        juce::StringArray names;
        for (const auto& preset : Access::userPresets (p))
            names.add (preset.name + " | " + preset.category);
        // Joined with no trailing newline, to match the text that lines() builds.
        return names.joinIntoString ("\n").toStdString();
    }

    // Builds the same one-entry-per-line text as listedNames; for example {"A", "B"} gives "A\nB".
    std::string lines (std::initializer_list<const char*> items)
    {
        std::string joined;
        for (const auto* item : items)
            joined += (joined.empty() ? "" : "\n") + std::string (item);
        return joined;
    }

    // Everything a failed load or save must leave as it was.
    struct Snapshot
    {
        // The current record is kept as field descriptions, so equality covers every field, not
        // only the name.
        explicit Snapshot (const VelmoraAudioProcessor& p)
            : names (listedNames (p)),
              current (describeFields (p.captureCurrentPresetData())),
              name (p.getCurrentPresetName()),
              category (p.getCurrentPresetCategory()),
              index (p.getCurrentFactoryPresetIndex()),
              isFactory (p.isCurrentPresetFactory())
        {
        }

        // A failed call must leave all six members as they were; tests compare a snapshot taken
        // before the call with one taken after.
        bool operator== (const Snapshot& o) const
        {
            return names == o.names && current == o.current && name == o.name && category == o.category
                   && index == o.index && isFactory == o.isFactory;
        }

        std::string names;
        std::vector<velmora::test::FieldValue> current;
        juce::String name, category;
        int index;
        bool isFactory;
    };

    // Gives each test a fresh home and the preset folder path inside it; the folder itself is not
    // created here.
    class UserPresetFiles : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // On Linux this is the new HOME. On Windows it is a temporary folder for the test's
            // own files, while the preset folder lives in the emptied profile.
            home = juce::File (velmora::test::useFreshHome());
            folder = presetFolderUnderHome();
        }

        juce::File home, folder;
    };
}

TEST_F (UserPresetFiles, FolderIsCreatedUnderTheUserDataFolder)
{
    VelmoraAudioProcessor processor;
    // Removes whatever the constructor made, so getUserPresetDirectory has to create the folder
    // itself.
    ASSERT_TRUE (folder.deleteRecursively());

    const auto returned = processor.getUserPresetDirectory();
    EXPECT_EQ (returned, folder);
    EXPECT_TRUE (folder.isDirectory());
    // The folder must lie inside the user data folder for this home, not merely exist somewhere.
    EXPECT_TRUE (folder.isAChildOf (velmora::test::userDataFolder (home.getFullPathName().toStdString())));
}

TEST_F (UserPresetFiles, StartUpListsExactlyTheReadablePresetsSortedByFileName)
{
    // Files outside the preset folder that the bad presets point at: a DTD defining an entity, a
    // pipe, and a good preset reached only through a link.
    const auto outside = home.getChildFile ("outside");
    ASSERT_TRUE (outside.createDirectory());
    ASSERT_TRUE (outside.getChildFile ("secret.dtd").replaceWithText ("<!ENTITY secret \"TOPSECRET\">"));
    // Windows keeps no pipes among files, and making links there needs
    // privileges: its folder holds neither.
    const auto pipe = outside.getChildFile ("pipe");
    // A valid preset that lies outside the folder; it can be listed only through the link made
    // below.
    writePreset (outside.getChildFile ("linked.xml"), named ("Linked", "Air Pads"));

    // Called once per file, so creating a folder that already exists has to succeed.
    const auto write = [this] (const char* fileName, const juce::String& text)
    {
        ASSERT_TRUE (folder.createDirectory());
        ASSERT_TRUE (folder.getChildFile (fileName).replaceWithText (text));
    };
   #if ! JUCE_WINDOWS
    // Opening a pipe for reading waits for a writer, so the listing has to pass it by without
    // hanging.
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    const auto link = [this] (const juce::File& target, const char* fileName)
    {
        ASSERT_EQ (symlink (target.getFullPathName().toRawUTF8(),
                            folder.getChildFile (fileName).getFullPathName().toRawUTF8()), 0);
    };
   #endif

    // Written out of order: the listing must not follow creation order.
    writePreset (folder.getChildFile ("b-good.vmpreset"), named ("Good B", "Deep Pads"));
    writePreset (folder.getChildFile ("a-good.vmpreset"), named ("Good A", "Warm Pads"));
    // A well-formed file with a foreign root element. It is still listed, as a default record with
    // category "User", third in the expected list.
    write ("c-foreign.vmpreset", "<?xml version=\"1.0\"?>\n<settings/>\n");
    // An empty name and category fall back to the file stem and "User", which gives "d-unnamed |
    // User".
    write ("d-unnamed.vmpreset", "<VELMORA_PRESET name=\"\" category=\"\"/>");
    // A DOCTYPE naming a DTD outside the folder by relative path; the file is refused and its
    // entity is never expanded.
    write ("e-outside-dtd.vmpreset", "<?xml version=\"1.0\"?>\n<!DOCTYPE VELMORA_PRESET SYSTEM \""
                                     + outside.getChildFile ("secret.dtd").getRelativePathFrom (folder) + "\">\n"
                                     "<VELMORA_PRESET name=\"Outside &secret;\" category=\"Cinematic\"/>");
    // A DOCTYPE naming the pipe; it is refused without the pipe being read.
    write ("f-pipe-dtd.vmpreset", "<!DOCTYPE VELMORA_PRESET SYSTEM \"" + pipe.getFullPathName()
                                      + "\"><VELMORA_PRESET name=\"Pipe DTD &x;\" category=\"x\"/>");
    // Cut off inside an attribute value, so it does not parse and is left out.
    write ("m-malformed.vmpreset", "<VELMORA_PRESET name=\"Broken\" category=\"x\" cutoff=\"32");
    write ("n-not-xml.vmpreset", "this is not a preset at all");
    // Holds a valid preset, but it is skipped because only the preset extension is listed.
    write ("o-other-extension.txt", velmora::presetDataToXml (named ("Wrong Extension", "x"))->toString());
   #if ! JUCE_WINDOWS
    // A pipe that carries the preset extension inside the folder itself.
    ASSERT_EQ (mkfifo (folder.getChildFile ("p-pipe.vmpreset").getFullPathName().toRawUTF8(), 0600), 0);
    link (pipe, "q-link-to-pipe.vmpreset");
    // Sorts after every other file, so "Linked" comes last in the expected list.
    link (outside.getChildFile ("linked.xml"), "r-link-to-good.vmpreset");
    // A link to nothing is skipped, not treated as an error for the whole listing.
    link (home.getChildFile ("nowhere"), "w-dangling.vmpreset");
   #endif
    // 140000 copies of the 8-byte "padding " make about 1.12 MB of comment; the file is refused.
    write ("s-oversize.vmpreset", "<VELMORA_PRESET name=\"Huge\"><!-- "
                                      + juce::String::repeatedString ("padding ", 140000) + " --></VELMORA_PRESET>");
    // A self-referencing entity that cannot be expanded to an end; like every file with a DOCTYPE,
    // it is refused.
    write ("t-entity-loop.vmpreset", "<!DOCTYPE r [<!ENTITY a \"x&a;\">]><r name=\"&a;\"/>");
    // 60000 levels of nesting in a file with no DOCTYPE; it is absent from the expected list.
    write ("u-deep.vmpreset", juce::String::repeatedString ("<a>", 60000) + juce::String::repeatedString ("</a>", 60000));
    write ("u-ampersands.vmpreset", "<VELMORA_PRESET name=\"" + juce::String::repeatedString ("&", 1000000) + "\"/>");
    // 200000 escapes of 5 bytes each make 1,000,000 bytes of name; this one is absent from the
    // list too.
    write ("u-escapes.vmpreset", "<VELMORA_PRESET name=\"" + juce::String::repeatedString ("&amp;", 200000) + "\"/>");
    // The same attribute given twice; the file appears nowhere in the expected list.
    write ("u-repeated.vmpreset", "<VELMORA_PRESET name=\"Twice\" gain=\"0.5\" gain=\"1000\"/>");
    // 5000 references to a 16-byte entity would expand to 80000 bytes; the DOCTYPE alone gets it
    // refused.
    write ("u-entity-growth.vmpreset", "<!DOCTYPE r [<!ENTITY b \"bbbbbbbbbbbbbbbb\">]><r name=\""
                                           + juce::String::repeatedString ("&b;", 5000) + "\"/>");
    // A folder with the preset extension, which must not be read as a file.
    ASSERT_TRUE (folder.getChildFile ("v-folder.vmpreset").createDirectory());

    // The processor reads the folder while it is built; reading it again
    // must give the same list, not a second copy.
    VelmoraAudioProcessor processor;
    // A second read must replace the list built by the constructor, not append to it.
    processor.reloadUserPresetsFromDisk();

    // Files with a DOCTYPE are refused whatever it names.
    juce::StringArray expected { "Good A | Warm Pads", "Good B | Deep Pads", "Ethereal Horizons | User",
                                 "d-unnamed | User" };
   #if ! JUCE_WINDOWS
    // Links are made only off Windows, so only there can the linked preset appear.
    expected.add ("Linked | Air Pads");
   #endif
    EXPECT_EQ (listedNames (processor), expected.joinIntoString ("\n").toStdString());

    const auto& presets = Access::userPresets (processor);
    ASSERT_EQ (presets.size(), (size_t) expected.size());
    // Shows the first entry was read from its file, since the cutoff is named()'s default, not a
    // plain record's.
    EXPECT_EQ (presets[0].cutoff, 1234.5f);
    auto foreignExpected = describeFields (PresetData {});
    // Field 1 of the description holds the category; a foreign file differs from a plain record
    // only there.
    foreignExpected[1].value = "User";
    EXPECT_EQ (describeFields (presets[2]), foreignExpected);

    // Playing after this listing must give finite samples under 2.0, so none of the refused files
    // left hostile values behind.
    const auto heard = velmora::test::playChord (processor, 8);
    EXPECT_TRUE (velmora::test::everySampleFinite (heard));
    EXPECT_LT (velmora::test::peakOf (heard), 2.0f);
}

TEST_F (UserPresetFiles, LoadingAFileThatIsNotAPresetChangesNothing)
{
    const auto outside = home.getChildFile ("outside");
    ASSERT_TRUE (outside.createDirectory());
    ASSERT_TRUE (outside.getChildFile ("text.vmpreset").replaceWithText ("plain words"));
    // Each file below is refused for its own reason: truncated markup, crossed tags, or 1.1
    // million spaces inside the tag.
    ASSERT_TRUE (outside.getChildFile ("cut.vmpreset").replaceWithText ("<VELMORA_PRESET name=\"Cut"));
    ASSERT_TRUE (outside.getChildFile ("crossed.vmpreset").replaceWithText ("<A><B></A>"));
    ASSERT_TRUE (outside.getChildFile ("big.vmpreset").replaceWithText (
        "<VELMORA_PRESET name=\"Big\"" + juce::String::repeatedString (" ", 1100000) + "/>"));
    // A real user preset, so the snapshot covers a list that is not empty.
    writePreset (folder.getChildFile ("kept.vmpreset"), named ("Kept", "User"));

    VelmoraAudioProcessor processor;
    processor.reloadUserPresetsFromDisk();
    // Taken after the reload, so each failed load is compared with a list that already holds
    // "Kept".
    const Snapshot before (processor);

    // Also includes a path that does not exist and the outside folder itself, both passed to the
    // loader as a file.
    juce::Array<juce::File> files { outside.getChildFile ("missing.vmpreset"), outside,
                                    outside.getChildFile ("text.vmpreset"), outside.getChildFile ("cut.vmpreset"),
                                    outside.getChildFile ("crossed.vmpreset"), outside.getChildFile ("big.vmpreset") };
   #if ! JUCE_WINDOWS
    // Windows keeps no pipes among files.
    const auto pipe = outside.getChildFile ("pipe.vmpreset");
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    files.add (pipe);
   #endif

    for (const auto& file : files)
    {
        SCOPED_TRACE (file.getFileName());
        EXPECT_FALSE (processor.loadUserPresetFromFile (file));
        // Checked after each attempt, so one failure cannot hide behind a later one.
        EXPECT_TRUE (Snapshot (processor) == before);
    }
}

TEST_F (UserPresetFiles, HostileGainInAFilePlaysAtFullGainAndIsKept)
{
    // Writes a preset file whose gain attribute is replaced by the given text; the gain is part of
    // the file name, so each file is distinct.
    const auto fileWithGain = [this] (const juce::String& gain)
    {
        auto xml = velmora::presetDataToXml (named ("Loud", "User"));
        xml->setAttribute ("gain", gain);
        const auto file = folder.getChildFile ("gain " + gain + ".vmpreset");
        EXPECT_TRUE (file.replaceWithText (xml->toString()));
        return file;
    };

    VelmoraAudioProcessor atFullGain;
    ASSERT_TRUE (atFullGain.loadUserPresetFromFile (fileWithGain ("1")));
    const auto reference = velmora::test::playChord (atFullGain);
    ASSERT_TRUE (velmora::test::everySampleFinite (reference));
    // The reference must be audible, or matching it would prove nothing.
    ASSERT_GT (velmora::test::peakOf (reference), 1.0e-3f);

    // 3.4e38 lies near the largest float, and 1e30 and 1000 lie far above unity.
    for (const juce::String gain : { "1000", "1e30", "3.4e38" })
    {
        SCOPED_TRACE (gain);
        VelmoraAudioProcessor processor;
        ASSERT_TRUE (processor.loadUserPresetFromFile (fileWithGain (gain)));
        // Playback must match gain 1 sample for sample, so loud file values are not heard as they
        // are written.
        EXPECT_TRUE (velmora::test::sameAudio (velmora::test::playChord (processor), reference));
        // The file's own value stays in the record, compared after the same float parsing.
        EXPECT_EQ (processor.captureCurrentPresetData().gain, gain.getFloatValue());
    }
}

TEST_F (UserPresetFiles, LoadingMakesThePresetCurrentAndReplacesTheFirstOfItsName)
{
    // Sorted by file name, the two "Twin" files sit at list indexes 1 (cutoff 100) and 2 (cutoff
    // 200).
    writePreset (folder.getChildFile ("1.vmpreset"), named ("Other", "User"));
    writePreset (folder.getChildFile ("2.vmpreset"), named ("Twin", "Warm Pads", 100.0f));
    writePreset (folder.getChildFile ("3.vmpreset"), named ("Twin", "Deep Pads", 200.0f));

    VelmoraAudioProcessor processor;
    processor.reloadUserPresetsFromDisk();
    const int builtIn = processor.getBuiltInFactoryPresetCount();

    const auto third = home.getChildFile ("elsewhere/Twin again.vmpreset");
    writePreset (third, named ("Twin", "", 300.0f));
    // Loaded from outside the folder with the name "Twin": it replaces the first entry of that
    // name, index 1, and leaves index 2 alone.
    ASSERT_TRUE (processor.loadUserPresetFromFile (third));

    const auto& presets = Access::userPresets (processor);
    ASSERT_EQ (presets.size(), 3u);
    EXPECT_EQ (presets[1].cutoff, 300.0f);
    // An empty category read from the file becomes "User".
    EXPECT_EQ (presets[1].category, "User");
    EXPECT_EQ (presets[2].cutoff, 200.0f);
    // User presets are numbered after the built-in ones, so list index 1 gives builtIn + 1.
    EXPECT_EQ (processor.getCurrentFactoryPresetIndex(), builtIn + 1);
    EXPECT_FALSE (processor.isCurrentPresetFactory());
    EXPECT_EQ (processor.getCurrentPresetName(), "Twin");
    EXPECT_EQ (processor.getCurrentPresetCategory(), "User");

    const auto unnamed = home.getChildFile ("elsewhere/From The File Name.vmpreset");
    // No name in the file, so the stem "From The File Name" is used; no entry has that name, so it
    // is appended at index 3.
    writePreset (unnamed, named ("", "Air Pads"));
    ASSERT_TRUE (processor.loadUserPresetFromFile (unnamed));
    ASSERT_EQ (presets.size(), 4u);
    EXPECT_EQ (presets[3].name, "From The File Name");
    EXPECT_EQ (processor.getCurrentFactoryPresetIndex(), builtIn + 3);
    EXPECT_EQ (processor.getCurrentPresetName(), "From The File Name");
    EXPECT_EQ (processor.getCurrentPresetCategory(), "Air Pads");
}

TEST_F (UserPresetFiles, SavingWritesAPresetFileNamedAfterTheChoice)
{
    const auto chosenFolder = home.getChildFile ("chosen");
    ASSERT_TRUE (chosenFolder.createDirectory());

    struct Case { juce::String chosen, written; };
    // No extension gets ".vmpreset"; another extension is swapped for it; the preset extension is
    // kept in either case.
    std::vector<Case> cases {
        { "Pad", "Pad.vmpreset" },
        { "Lead.txt", "Lead.vmpreset" },
        { "Keys.vmpreset", "Keys.vmpreset" },
        { "Loud.VMPRESET", "Loud.VMPRESET" },
    };
    // Every name the system takes, up to its 255 bytes: the temporary file
    // beside it must fit too.
    for (const auto& [what, name] : velmora::test::longNames (".vmpreset"))
        cases.push_back ({ name, name });

    VelmoraAudioProcessor processor;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chosen);
        ASSERT_TRUE (processor.saveCurrentPresetToFile (chosenFolder.getChildFile (c.chosen), c.chosen, "Mine"));
        EXPECT_TRUE (chosenFolder.getChildFile (c.written).existsAsFile());
    }
    // The chosen names without the preset extension must not be written as they were given.
    EXPECT_FALSE (chosenFolder.getChildFile ("Pad").exists());
    EXPECT_FALSE (chosenFolder.getChildFile ("Lead.txt").exists());
    // Exactly one entry per case, so no temporary file is left behind by any save.
    EXPECT_EQ (chosenFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), (int) cases.size());
}

// The name SAVE proposes for the current preset (up to 128 characters, 512
// bytes of UTF-8) is cut to fit the folder with its extension, at a whole
// character, so that accepting it saves.
TEST_F (UserPresetFiles, SavingUnderTheProposedNameSavesEveryPresetName)
{
    ASSERT_TRUE (folder.createDirectory());
    // Builds a string of count copies of one character.
    const auto repeated = [] (juce::juce_wchar c, int count)
    {
        return juce::String::repeatedString (juce::String::charToString (c), count);
    };

    struct Case { const char* what; juce::String presetName; };
    // The stem may take 255 - 9 = 246 UTF-8 bytes. 3-byte characters cut to 82 (246 bytes) and
    // 4-byte ones to 61 (244); 128 ASCII fit whole. 244 'a' plus one 4-byte character would need
    // 248, so the cut falls at 244; 246 'b' fit exactly.
    const Case cases[] = {
        { "128 CJK characters", repeated (0x97F3, 128) },
        { "128 emoji", repeated (0x1F3B9, 128) },
        { "128 ASCII characters", repeated ('a', 128) },
        { "a 4-byte character across the limit", repeated ('a', 244) + repeated (0x1F3B9, 3) },
        { "exactly at the limit", repeated ('b', 246) },
    };

    VelmoraAudioProcessor processor;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto proposed = velmora::makeProposedPresetFile (folder, c.presetName);
        const auto stem = proposed.getFileNameWithoutExtension();
        EXPECT_LE (proposed.getFileName().getNumBytesAsUTF8(), 255u);
        EXPECT_TRUE (c.presetName.startsWith (stem));
        // The character after the cut, if any, must have pushed the name past 255 bytes, or the
        // stem was cut shorter than needed.
        const auto next = c.presetName.substring (stem.length(), stem.length() + 1);
        EXPECT_TRUE (next.isEmpty() || (stem + next + ".vmpreset").getNumBytesAsUTF8() > 255) << "cut too short";

        ASSERT_TRUE (processor.saveCurrentPresetToFile (proposed, stem, "User"));
        EXPECT_TRUE (proposed.existsAsFile());
        // The stored name is the stem passed through boundedPresetName, not the original preset
        // name.
        EXPECT_EQ (processor.getCurrentPresetName(), velmora::boundedPresetName (stem));
    }
}

#if ! JUCE_WINDOWS
// SAVE under whatever limit a folder has on names: accepting the proposed
// name saves where the limit leaves room for the temporary file's 30 bytes;
// elsewhere the save fails as a failed write does, and leaves nothing there.
TEST_F (UserPresetFiles, SavingUnderTheProposedNameUnderEveryFolderNameLimit)
{
    VelmoraAudioProcessor processor;
    // The limits bracket the 30 bytes the temporary file needs: 29 fails and 30 saves.
    for (const int limit : { 8, 10, 12, 29, 30, 33, 60 })
    {
        SCOPED_TRACE (limit);
        const auto chosenFolder = home.getChildFile (juce::String (limit));
        ASSERT_TRUE (chosenFolder.createDirectory());
        const velmora::test::ScopedFolderNameLimit nameLimit (limit);

        // Proposed under the limit now in force, so the name fits the folder even where the save
        // then fails.
        const auto proposed = velmora::makeProposedPresetFile (chosenFolder, "Pad");
        const Snapshot before (processor);
        const bool saved = processor.saveCurrentPresetToFile (proposed, "Pad " + juce::String (limit), "User");
        EXPECT_EQ (saved, limit >= 30);
        if (saved)
        {
            // Only the proposed file remains; the temporary file is gone.
            EXPECT_EQ (chosenFolder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"),
                       juce::Array<juce::File> (proposed));
            EXPECT_EQ (processor.getCurrentPresetName(), "Pad " + juce::String (limit));
        }
        else
        {
            EXPECT_TRUE (chosenFolder.findChildFiles (juce::File::findFilesAndDirectories, false, "*").isEmpty());
            // A save that fails here must leave the preset state as it was, just as a failed write
            // does.
            EXPECT_TRUE (Snapshot (processor) == before);
        }
    }
}
#endif

TEST_F (UserPresetFiles, SavedFileReadsBackAsTheCapturedSound)
{
    VelmoraAudioProcessor processor;
    processor.reloadUserPresetsFromDisk();
    const int builtIn = processor.getBuiltInFactoryPresetCount();

    auto expected = processor.captureCurrentPresetData();
    const auto target = folder.getChildFile ("Mine.vmpreset");
    // With an empty name and category, the saved record and the current preset take "User Mirrel"
    // and "User".
    ASSERT_TRUE (processor.saveCurrentPresetToFile (target, "", ""));

    expected.name = "User Mirrel";
    expected.category = "User";
    const auto element = juce::parseXML (target);
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (describeFields (velmora::xmlToPresetData (*element)), describeFields (expected));
    EXPECT_EQ (processor.getCurrentPresetName(), "User Mirrel");
    EXPECT_EQ (processor.getCurrentPresetCategory(), "User");
    // The first user preset is numbered right after the built-in presets.
    EXPECT_EQ (processor.getCurrentFactoryPresetIndex(), builtIn);
    EXPECT_FALSE (processor.isCurrentPresetFactory());

    ASSERT_TRUE (processor.saveCurrentPresetToFile (folder.getChildFile ("Other.vmpreset"), "Other", "Warm Pads"));
    // Saving again under an existing name replaces that entry in place, so the order stays and the
    // current index returns to builtIn.
    ASSERT_TRUE (processor.saveCurrentPresetToFile (folder.getChildFile ("Again.vmpreset"), "User Mirrel", "Deep Pads"));
    EXPECT_EQ (listedNames (processor), lines ({ "User Mirrel | Deep Pads", "Other | Warm Pads" }));
    EXPECT_EQ (processor.getCurrentFactoryPresetIndex(), builtIn);
}

TEST_F (UserPresetFiles, FailedSaveKeepsTheOldFileAndThePresetState)
{
    writePreset (folder.getChildFile ("Pad.vmpreset"), named ("Pad", "Warm Pads"));
    VelmoraAudioProcessor processor;
    processor.reloadUserPresetsFromDisk();
    ASSERT_TRUE (processor.loadUserPresetFromFile (folder.getChildFile ("Pad.vmpreset")));

    const auto existing = folder.getChildFile ("Pad.vmpreset");
    juce::MemoryBlock oldBytes;
    ASSERT_TRUE (existing.loadFileAsData (oldBytes));
    // A plain file used as a parent, so the path under it cannot be a folder.
    const auto plainFile = home.getChildFile ("plain");
    ASSERT_TRUE (plainFile.replaceWithText ("not a folder"));
    const Snapshot before (processor);

    EXPECT_FALSE (processor.saveCurrentPresetToFile (plainFile.getChildFile ("New.vmpreset"), "New", "User"));
    EXPECT_TRUE (Snapshot (processor) == before);

    {
        // Makes the replace of the existing file fail while this scope lasts.
        const velmora::test::ScopedReplaceFailure failure (existing, 100);
        EXPECT_FALSE (processor.saveCurrentPresetToFile (existing, "Pad", "Changed"));
    }
    EXPECT_TRUE (Snapshot (processor) == before);

    juce::MemoryBlock afterBytes;
    ASSERT_TRUE (existing.loadFileAsData (afterBytes));
    // The old file stays byte for byte, and the single entry below shows no temporary file
    // remains.
    EXPECT_TRUE (afterBytes == oldBytes);
    EXPECT_EQ (folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 1);
}

TEST_F (UserPresetFiles, SavingOverAFileKeepsItsPermissions)
{
   #if JUCE_WINDOWS
    GTEST_SKIP() << "Windows keeps access rights apart from the file's bits; its replace keeps them";
   #else
    // The modes differ in the group and other bits, so keeping them cannot pass by chance.
    for (const mode_t mode : { (mode_t) 0600, (mode_t) 0640, (mode_t) 0604 })
    {
        SCOPED_TRACE (mode);
        const auto target = folder.getChildFile ("Private.vmpreset");
        writePreset (target, named ("Private", "Warm Pads"));
        ASSERT_EQ (chmod (target.getFullPathName().toRawUTF8(), mode), 0);

        VelmoraAudioProcessor processor;
        ASSERT_TRUE (processor.saveCurrentPresetToFile (target, "Private", "Deep Pads"));

        struct stat info {};
        ASSERT_EQ (stat (target.getFullPathName().toRawUTF8(), &info), 0);
        // The mask keeps only the permission bits and drops the file-type bits from st_mode.
        EXPECT_EQ (info.st_mode & 07777, mode);
        const auto element = juce::parseXML (target);
        ASSERT_NE (element, nullptr);
        EXPECT_EQ (velmora::xmlToPresetData (*element).category, "Deep Pads");
    }
   #endif
}

#if ! JUCE_WINDOWS
// SAVE writes the file the system opens at the chosen path, as the favourites
// are written: a link stays a link, and a link to nothing is not written.
TEST_F (UserPresetFiles, SavingThroughALinkWritesTheFileItLeadsTo)
{
    const auto elsewhere = home.getChildFile ("Synced");
    writePreset (elsewhere.getChildFile ("Shared.vmpreset"), named ("Shared", "Warm Pads"));
    ASSERT_TRUE (folder.createDirectory());
    // The targets are relative to the preset folder's own path; four levels up reach the home on
    // Linux, where the folder is .config/Tessavane/Velmora/Presets.
    ASSERT_EQ (symlink ("../../../../Synced/Shared.vmpreset", folder.getChildFile ("Shared.vmpreset").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (symlink ("../../../../Synced/Gone.vmpreset", folder.getChildFile ("Gone.vmpreset").getFullPathName().toRawUTF8()), 0);

    // What an earlier save, killed while it wrote, left in the folder.
    const auto leftover = velmora::test::leftoverOfAKilledReplace (elsewhere.getChildFile ("Shared.vmpreset"), juce::RelativeTime::days (1));
    // A leftover dated a day back, beside the link's target; the save through the link must remove
    // it.
    ASSERT_TRUE (leftover.has_value());

    VelmoraAudioProcessor processor;
    processor.reloadUserPresetsFromDisk();
    // The listing follows the good link and skips the dangling one.
    EXPECT_EQ (listedNames (processor), "Shared | Warm Pads");

    ASSERT_TRUE (processor.saveCurrentPresetToFile (folder.getChildFile ("Shared.vmpreset"), "Shared", "Deep Pads"));
    // The link itself stays; the new text lands in the file it points to.
    EXPECT_TRUE (folder.getChildFile ("Shared.vmpreset").isSymbolicLink());
    const auto element = juce::parseXML (elsewhere.getChildFile ("Shared.vmpreset"));
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (velmora::xmlToPresetData (*element).category, "Deep Pads");
    EXPECT_FALSE (leftover->exists());

    const Snapshot before (processor);
    // Saving through a dangling link fails and creates no target file.
    EXPECT_FALSE (processor.saveCurrentPresetToFile (folder.getChildFile ("Gone.vmpreset"), "Gone", "Deep Pads"));
    EXPECT_TRUE (Snapshot (processor) == before);
    EXPECT_TRUE (folder.getChildFile ("Gone.vmpreset").isSymbolicLink());
    EXPECT_FALSE (elsewhere.getChildFile ("Gone.vmpreset").exists());
    // Only the shared preset is left in the target folder, with the leftover removed and nothing
    // new added.
    EXPECT_EQ (elsewhere.findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 1);

    VelmoraAudioProcessor later;
    later.reloadUserPresetsFromDisk();
    // A fresh processor reads the new category through the link.
    EXPECT_EQ (listedNames (later), "Shared | Deep Pads");
}
#endif
