#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "PluginProcessor.h"
#include "FileFaults.h"
#include "TestHome.h"

struct FavouritesTag {};

template <>
struct VelmoraTestAccess<FavouritesTag>
{
    using P = VelmoraAudioProcessor;

    static void makeCurrent (P& p, const juce::String& name, bool isFactory)
    {
        p.currentPresetName = name;
        p.currentPresetIsFactory = isFactory;
    }

    static juce::StringArray& list (P& p) { return p.presetFavourites; }
};

namespace
{
    using Access = VelmoraTestAccess<FavouritesTag>;

    juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block;
    }

    std::string textOf (const juce::File& file)
    {
        const auto block = bytesOf (file);
        return std::string (static_cast<const char*> (block.getData()), block.getSize());
    }

    void writeBytes (const juce::File& file, const std::string& bytes)
    {
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    }

    bool toggle (VelmoraAudioProcessor& processor, const juce::String& name, bool isFactory)
    {
        Access::makeCurrent (processor, name, isFactory);
        return processor.toggleCurrentPresetFavourite();
    }
}

TEST (Favourites, FileIsUtf8IdsJoinedByCrLf)
{
    struct Case { juce::StringArray ids; std::string bytes; };
    const Case cases[] = {
        { {}, "" },
        { { "F:Moon Wash" }, "F:Moon Wash" },
        { { "id1", "id2", "id3" }, "id1\r\nid2\r\nid3" },
        { { "F:Slow Aurora", "U:My Pad", juce::String (juce::CharPointer_UTF8 ("U:caf\xc3\xa9")) },
          "F:Slow Aurora\r\nU:My Pad\r\nU:caf\xc3\xa9" },
        // An id holding a line break would come back as two: it is not written.
        { { "U:a\nb", "F:Open Air", "U:c\rd", "U:e\r\nf" }, "F:Open Air" },
        { { "U:Pad ", "U:x" }, "U:Pad \r\nU:x" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.ids.joinIntoString ("|").toStdString());
        VelmoraAudioProcessor processor;
        Access::list (processor) = c.ids;
        processor.savePresetFavouritesToDisk();

        const auto file = processor.getPresetFavouritesFile();
        EXPECT_TRUE (file.existsAsFile());
        EXPECT_EQ (textOf (file), c.bytes);
    }
}

TEST (Favourites, FileIsTheFavouritesTextInTheUserPresetFolder)
{
    const auto home = velmora::test::useFreshHome();
    VelmoraAudioProcessor processor;
    const auto file = processor.getPresetFavouritesFile();
    EXPECT_EQ (file.getFullPathName(), juce::String (home) + "/.config/Tessavane/Velmora/Presets/Favourites.txt");
    EXPECT_TRUE (file.getParentDirectory().isDirectory());
}

TEST (Favourites, ReadsAnyLineEndsDropsBlankLinesAndTrims)
{
    struct Case { std::string bytes; juce::StringArray ids; };
    const Case cases[] = {
        { "F:Slow Aurora\n\n  U:My Pad  ", { "F:Slow Aurora", "U:My Pad" } },
        { "F:Slow Aurora\r\n\r\n  U:My Pad  \r\n", { "F:Slow Aurora", "U:My Pad" } },
        { "F:Slow Aurora\r\r  U:My Pad  \r", { "F:Slow Aurora", "U:My Pad" } },
        { "F:Slow Aurora\r\n \t \n\r  U:My Pad  ", { "F:Slow Aurora", "U:My Pad" } },
        // No prefix and repeats are kept as they are.
        { "junk\nF:A\nF:A", { "junk", "F:A", "F:A" } },
        { "", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.bytes).replace ("\r", "<CR>").replace ("\n", "<LF>").toStdString());
        VelmoraAudioProcessor processor;
        writeBytes (processor.getPresetFavouritesFile(), c.bytes);
        processor.loadPresetFavouritesFromDisk();
        EXPECT_EQ (Access::list (processor), c.ids);
    }

    VelmoraAudioProcessor processor;
    processor.getPresetFavouritesFile().deleteFile();
    Access::list (processor) = { "stale" };
    processor.loadPresetFavouritesFromDisk();
    EXPECT_TRUE (Access::list (processor).isEmpty());
}

TEST (Favourites, IdsMatchExactlyWithTheirPrefix)
{
    VelmoraAudioProcessor processor;
    writeBytes (processor.getPresetFavouritesFile(), "f:moon wash\r\nU:Moon Wash\r\nF:Open Air");
    processor.loadPresetFavouritesFromDisk();

    EXPECT_FALSE (processor.isPresetFavourite ("Moon Wash", true));
    EXPECT_TRUE (processor.isPresetFavourite ("Moon Wash", false));
    EXPECT_TRUE (processor.isPresetFavourite ("Open Air", true));
    EXPECT_FALSE (processor.isPresetFavourite ("Open Air", false));

    Access::makeCurrent (processor, "Moon Wash", true);
    EXPECT_FALSE (processor.isCurrentPresetFavourite());
    Access::makeCurrent (processor, "Moon Wash", false);
    EXPECT_TRUE (processor.isCurrentPresetFavourite());
}

TEST (Favourites, ToggleStarsThenUnstarsAndWritesEachTime)
{
    VelmoraAudioProcessor processor;
    const auto file = processor.getPresetFavouritesFile();
    file.deleteFile();

    EXPECT_TRUE (toggle (processor, "Moon Wash", true));
    EXPECT_TRUE (processor.isCurrentPresetFavourite());
    EXPECT_EQ (textOf (file), "F:Moon Wash");

    // A user or generated preset of the same name is starred on its own.
    EXPECT_TRUE (toggle (processor, "Moon Wash", false));
    EXPECT_EQ (textOf (file), "F:Moon Wash\r\nU:Moon Wash");

    EXPECT_FALSE (toggle (processor, "Moon Wash", true));
    EXPECT_FALSE (processor.isCurrentPresetFavourite());
    EXPECT_TRUE (processor.isPresetFavourite ("Moon Wash", false));
    EXPECT_EQ (textOf (file), "U:Moon Wash");

    // Removing takes every copy.
    writeBytes (file, "U:Moon Wash\r\nF:A\r\nU:Moon Wash");
    processor.loadPresetFavouritesFromDisk();
    EXPECT_FALSE (toggle (processor, "Moon Wash", false));
    EXPECT_EQ (textOf (file), "F:A");
}

TEST (Favourites, EntriesTheFileCannotHoldLiveUntilTheProcessorEnds)
{
    {
        VelmoraAudioProcessor processor;
        processor.getPresetFavouritesFile().deleteFile();

        EXPECT_TRUE (toggle (processor, "Pad ", false));
        EXPECT_TRUE (toggle (processor, "two\nlines", false));
        EXPECT_TRUE (toggle (processor, "Other", false));

        // Later toggles re-read the file, which holds neither entry as it is
        // in memory: both must survive that.
        EXPECT_TRUE (processor.isPresetFavourite ("Pad ", false));
        EXPECT_TRUE (processor.isPresetFavourite ("two\nlines", false));
        EXPECT_EQ (textOf (processor.getPresetFavouritesFile()), "U:Pad \r\nU:Other");

        EXPECT_FALSE (toggle (processor, "Other", false));
        EXPECT_TRUE (processor.isPresetFavourite ("Pad ", false));
        EXPECT_TRUE (processor.isPresetFavourite ("two\nlines", false));
    }

    VelmoraAudioProcessor later;
    later.loadPresetFavouritesFromDisk();
    EXPECT_FALSE (later.isPresetFavourite ("Pad ", false));
    EXPECT_TRUE (later.isPresetFavourite ("Pad", false));
    EXPECT_FALSE (later.isPresetFavourite ("two\nlines", false));
    EXPECT_EQ (Access::list (later), juce::StringArray ("U:Pad"));
}

TEST (Favourites, FailedWriteKeepsTheOldFileAndTheStarInMemory)
{
    VelmoraAudioProcessor processor;
    const auto file = processor.getPresetFavouritesFile();
    file.deleteFile();
    toggle (processor, "Slow Aurora", true);
    toggle (processor, "Moon Wash", true);
    const std::string before = "F:Slow Aurora\r\nF:Moon Wash";
    ASSERT_EQ (textOf (file), before);

    bool starred = false;
    {
        const velmora::test::ScopedFileSizeLimit limit (12);
        starred = toggle (processor, "Deep Bloom", true);
    }
    EXPECT_TRUE (starred);
    EXPECT_TRUE (processor.isCurrentPresetFavourite());
    EXPECT_EQ (textOf (file), before);

    // No temporary file is left beside it.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*"), 1);

    // The next write that succeeds carries the change made in memory.
    EXPECT_TRUE (toggle (processor, "Open Air", true));
    EXPECT_EQ (textOf (file), "F:Slow Aurora\r\nF:Moon Wash\r\nF:Deep Bloom\r\nF:Open Air");
}

TEST (Favourites, UnwritableFolderLeavesTheListInMemory)
{
    const auto home = velmora::test::useFreshHome();
    // The preset folder's parent is a plain file, so nothing can be created below it.
    const juce::File velmoraFolder (juce::String (home) + "/.config/Tessavane/Velmora");
    velmoraFolder.getParentDirectory().createDirectory();
    ASSERT_TRUE (velmoraFolder.replaceWithText ("not a folder"));

    VelmoraAudioProcessor processor;
    processor.loadPresetFavouritesFromDisk();
    EXPECT_TRUE (Access::list (processor).isEmpty());
    EXPECT_TRUE (toggle (processor, "Moon Wash", true));
    EXPECT_TRUE (processor.isCurrentPresetFavourite());
    EXPECT_FALSE (toggle (processor, "Moon Wash", true));
    EXPECT_EQ (velmoraFolder.loadFileAsString(), "not a folder");
}

TEST (Favourites, OnlyASmallRegularFileIsReadAndAnythingElseGivesWayToTheNextWrite)
{
    const auto makeFifo = [] (const juce::File& f) { ASSERT_EQ (mkfifo (f.getFullPathName().toRawUTF8(), 0600), 0); };
    const auto linkTo = [] (const juce::String& target)
    {
        return [target] (const juce::File& f) { ASSERT_EQ (symlink (target.toRawUTF8(), f.getFullPathName().toRawUTF8()), 0); };
    };
    const auto sparse = [] (const juce::File& f)
    {
        ASSERT_TRUE (f.replaceWithText ("F:Slow Aurora"));
        ASSERT_EQ (truncate (f.getFullPathName().toRawUTF8(), (off_t) 1 << 30), 0);
    };
    const auto regular = [] (const juce::File& f) { ASSERT_TRUE (f.replaceWithText ("F:Slow Aurora\r\nU:My Pad")); };

    struct Case
    {
        const char* what;
        std::function<void (const juce::File&)> make;
        juce::StringArray read;
        std::string afterToggle;
    };
    const Case cases[] = {
        { "pipe (opening it for reading would block)", makeFifo, {}, "F:Moon Wash" },
        { "link to an endless device", linkTo ("/dev/zero"), {}, "F:Moon Wash" },
        { "a gigabyte, sparse", sparse, {}, "F:Moon Wash" },
        { "dangling link", linkTo ("/nowhere/at/all"), {}, "F:Moon Wash" },
        { "folder", [] (const juce::File& f) { ASSERT_TRUE (f.createDirectory()); }, {}, "F:Moon Wash" },
        { "regular file", regular, { "F:Slow Aurora", "U:My Pad" }, "F:Slow Aurora\r\nU:My Pad\r\nF:Moon Wash" },
        { "link to a regular file", [&] (const juce::File& f)
          {
              regular (f.getSiblingFile ("elsewhere.txt"));
              linkTo (f.getSiblingFile ("elsewhere.txt").getFullPathName()) (f);
          },
          { "F:Slow Aurora", "U:My Pad" }, "F:Slow Aurora\r\nU:My Pad\r\nF:Moon Wash" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        velmora::test::useFreshHome();
        const auto file = VelmoraAudioProcessor().getPresetFavouritesFile();
        c.make (file);

        VelmoraAudioProcessor processor;
        EXPECT_EQ (Access::list (processor), c.read);

        EXPECT_TRUE (toggle (processor, "Moon Wash", true));
        EXPECT_TRUE (file.existsAsFile() && ! file.isSymbolicLink());
        EXPECT_EQ (textOf (file), c.afterToggle);
    }
}

TEST (Favourites, TwoInstancesKeepEachOthersStars)
{
    velmora::test::useFreshHome();
    VelmoraAudioProcessor a, b;
    a.getPresetFavouritesFile().deleteFile();
    a.loadPresetFavouritesFromDisk();
    b.loadPresetFavouritesFromDisk();
    const auto file = a.getPresetFavouritesFile();

    EXPECT_TRUE (toggle (a, "Moon Wash", true));
    EXPECT_TRUE (toggle (b, "Open Air", true));
    EXPECT_EQ (textOf (file), "F:Moon Wash\r\nF:Open Air");
    EXPECT_TRUE (b.isPresetFavourite ("Moon Wash", true));

    // A removal made elsewhere is taken in too.
    EXPECT_FALSE (toggle (a, "Moon Wash", true));
    EXPECT_TRUE (toggle (b, "My Pad", false));
    EXPECT_EQ (textOf (file), "F:Open Air\r\nU:My Pad");
    EXPECT_FALSE (b.isPresetFavourite ("Moon Wash", true));

    // An instance that still shows a preset unstarred stars it, whatever the
    // file says meanwhile.
    EXPECT_TRUE (toggle (a, "My Pad", false));
    EXPECT_TRUE (a.isPresetFavourite ("Open Air", true));
    EXPECT_EQ (textOf (file), "F:Open Air\r\nU:My Pad");

    VelmoraAudioProcessor later;
    later.loadPresetFavouritesFromDisk();
    EXPECT_EQ (Access::list (later), juce::StringArray ("F:Open Air", "U:My Pad"));
}
