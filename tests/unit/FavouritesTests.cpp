#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PluginProcessor.h"
#include "FileFaults.h"
#include "FileLock.h"
#include "FolderNameLimit.h"
#include "LongNames.h"
#include "TestHome.h"

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
 #include <unistd.h>
#endif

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

    static juce::StringArray list (P& p) { return p.presetFavourites.ids(); }
    static void setList (P& p, const juce::StringArray& ids) { p.presetFavourites = velmora::FavouriteIds (ids); }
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

    // Written in place: the framework's own replace needs room for a longer
    // name beside the file.
    void writeBytes (const juce::File& file, const std::string& bytes)
    {
        file.getParentDirectory().createDirectory();
        juce::FileOutputStream stream (file);
        ASSERT_TRUE (stream.openedOk());
        ASSERT_TRUE (stream.setPosition (0) && stream.truncate().wasOk());
        ASSERT_TRUE (stream.write (bytes.data(), bytes.size()));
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
        Access::setList (processor, c.ids);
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
    EXPECT_EQ (file.getFullPathName(),
               velmora::test::userDataFolder (home).getChildFile ("Tessavane/Velmora/Presets/Favourites.txt").getFullPathName());
    EXPECT_TRUE (file.getParentDirectory().isDirectory());
}

TEST (Favourites, ReadsAnyLineEndsAndDropsBlankLinesButNothingElse)
{
    struct Case { std::string bytes; juce::StringArray ids; };
    const Case cases[] = {
        { "F:Slow Aurora\n\n  U:My Pad  ", { "F:Slow Aurora", "  U:My Pad  " } },
        { "F:Slow Aurora\r\n\r\nU:My Pad \r\n", { "F:Slow Aurora", "U:My Pad " } },
        { "F:Slow Aurora\r\rU:\tMy Pad\t\r", { "F:Slow Aurora", "U:\tMy Pad\t" } },
        { "F:Slow Aurora\r\n \t \n\rU:My Pad", { "F:Slow Aurora", "U:My Pad" } },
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
    Access::setList (processor, { "stale" });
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

TEST (Favourites, NamesWithBlanksKeepTheirStarsInTheNextSession)
{
    const juce::String names[] = { "Pad ", " Pad", "  Pad  ", "\tPad", "Pad\t", "Pad \t ", "Two  Words", " " };

    for (const auto& name : names)
    {
        SCOPED_TRACE (("[" + name.replace ("\t", "<TAB>") + "]").toStdString());
        velmora::test::useFreshHome();

        {
            VelmoraAudioProcessor processor;
            EXPECT_TRUE (toggle (processor, name, false));
        }

        // The next session shows the star, on that name only, and a click
        // takes it off the file instead of adding the id a second time.
        VelmoraAudioProcessor later;
        EXPECT_EQ (Access::list (later), juce::StringArray ("U:" + name));
        EXPECT_TRUE (later.isPresetFavourite (name, false));
        if (name.trim() != name)
        {
            EXPECT_FALSE (later.isPresetFavourite (name.trim(), false));
        }
        EXPECT_FALSE (toggle (later, name, false));
        EXPECT_EQ (textOf (later.getPresetFavouritesFile()), "");
    }
}

TEST (Favourites, IdsHoldingLineBreaksLiveUntilTheProcessorEnds)
{
    {
        VelmoraAudioProcessor processor;
        processor.getPresetFavouritesFile().deleteFile();

        EXPECT_TRUE (toggle (processor, "two\nlines", false));
        EXPECT_TRUE (toggle (processor, "Other", false));

        // Later toggles re-read the file, which does not hold the entry:
        // it must survive that.
        EXPECT_TRUE (processor.isPresetFavourite ("two\nlines", false));
        EXPECT_EQ (textOf (processor.getPresetFavouritesFile()), "U:Other");

        EXPECT_FALSE (toggle (processor, "Other", false));
        EXPECT_TRUE (processor.isPresetFavourite ("two\nlines", false));
    }

    VelmoraAudioProcessor later;
    EXPECT_FALSE (later.isPresetFavourite ("two\nlines", false));
    EXPECT_TRUE (Access::list (later).isEmpty());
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
        const velmora::test::ScopedReplaceFailure failure (file, 12);
        starred = toggle (processor, "Deep Bloom", true);
    }
    EXPECT_TRUE (starred);
    EXPECT_TRUE (processor.isCurrentPresetFavourite());
    EXPECT_EQ (textOf (file), before);

    // No temporary file is left beside it, only the hidden lock file.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*"), 2);
    EXPECT_TRUE (velmora::FileLock::lockFileFor (file).value().existsAsFile());

    // The next write that succeeds carries the change made in memory.
    EXPECT_TRUE (toggle (processor, "Open Air", true));
    EXPECT_EQ (textOf (file), "F:Slow Aurora\r\nF:Moon Wash\r\nF:Deep Bloom\r\nF:Open Air");
}

TEST (Favourites, UnwritableFolderLeavesTheListInMemory)
{
    const auto home = velmora::test::useFreshHome();
    // The preset folder's parent is a plain file, so nothing can be created below it.
    const auto velmoraFolder = velmora::test::userDataFolder (home).getChildFile ("Tessavane/Velmora");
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

#if ! JUCE_WINDOWS
// A folder whose limit on names leaves no room for the temporary file's 30
// bytes takes no star: the click fails as a failed write does, its star held
// in memory for a later click, and nothing is left beside the file but the
// lock file, where ".Favourites.txt.lock" fits. Where there is room, what a
// killed click left there is removed by a later one, an hour on.
TEST (Favourites, StarClicksUnderEveryFolderNameLimit)
{
    for (const int limit : { 19, 20, 29, 30, 31, 34, 60 })
    {
        SCOPED_TRACE (limit);
        velmora::test::useFreshHome();
        VelmoraAudioProcessor processor;
        const auto file = processor.getPresetFavouritesFile();
        const auto folder = file.getParentDirectory();
        ASSERT_TRUE (folder.createDirectory());

        juce::StringArray expectedNames;
        {
            const velmora::test::ScopedFolderNameLimit nameLimit (limit);
            EXPECT_TRUE (toggle (processor, "Moon Wash", true));
            EXPECT_TRUE (processor.isCurrentPresetFavourite());

            if (limit >= 30)
            {
                EXPECT_EQ (textOf (file), "F:Moon Wash");
                const auto killed = velmora::test::leftoverOfAKilledReplace (file, juce::RelativeTime::minutes (61));
                ASSERT_TRUE (killed.has_value());
                EXPECT_TRUE (toggle (processor, "Open Air", true));
                EXPECT_FALSE (killed->exists()) << killed->getFileName();
                expectedNames.add (file.getFileName());
            }
            else
            {
                EXPECT_FALSE (file.exists());
            }
        }
        if (limit >= 20)
            expectedNames.add (".Favourites.txt.lock");
        expectedNames.sort (false);
        juce::StringArray names;
        for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            names.add (entry.getFileName());
        names.sort (false);
        EXPECT_EQ (names.joinIntoString ("\n"), expectedNames.joinIntoString ("\n"));

        // The next click that can write carries the star held in memory.
        EXPECT_TRUE (toggle (processor, "Deep Bloom", true));
        EXPECT_EQ (textOf (file), limit >= 30 ? "F:Moon Wash\r\nF:Open Air\r\nF:Deep Bloom" : "F:Moon Wash\r\nF:Deep Bloom");
    }
}
#endif

TEST (Favourites, AFileThatIsThereButCannotBeReadIsNeverWrittenOver)
{
    // Over the 1 MiB the reader takes, written out in full.
    const auto oversize = [] (const juce::File& f)
    {
        ASSERT_TRUE (f.replaceWithText ("F:Slow Aurora\r\n" + juce::String::repeatedString ("U:x", 400000)));
    };

    struct Case
    {
        const char* what;
        std::function<void (const juce::File&)> make;
    };
    std::vector<Case> cases {
        { "folder", [] (const juce::File& f) { ASSERT_TRUE (f.createDirectory()); } },
        { "over the size cap", oversize },
    };

   #if ! JUCE_WINDOWS
    // Windows keeps no pipes or devices among files, and making links there
    // needs privileges. The tests run as root, so permissions cannot make a
    // file unreadable.
    const auto linkTo = [] (const juce::String& target)
    {
        return [target] (const juce::File& f) { ASSERT_EQ (symlink (target.toRawUTF8(), f.getFullPathName().toRawUTF8()), 0); };
    };

    cases.insert (cases.end(), {
        { "pipe (opening it for reading would block)",
          [] (const juce::File& f) { ASSERT_EQ (mkfifo (f.getFullPathName().toRawUTF8(), 0600), 0); } },
        { "link to an endless device", linkTo ("/dev/zero") },
        { "a gigabyte, sparse", [] (const juce::File& f)
          {
              ASSERT_TRUE (f.replaceWithText ("F:Slow Aurora"));
              ASSERT_EQ (truncate (f.getFullPathName().toRawUTF8(), (off_t) 1 << 30), 0);
          } },
        { "dangling link", linkTo ("/nowhere/at/all") },
        { "link to itself", linkTo ("Favourites.txt") },
        { "link to an over-size file", [=] (const juce::File& f)
          {
              oversize (f.getSiblingFile ("elsewhere.txt"));
              linkTo ("elsewhere.txt") (f);
          } },
    });
   #endif

    // What is at a path, well enough to tell that nothing replaced it. Only
    // a small regular file is read: a pipe would block.
    const auto describe = [] (const juce::File& f)
    {
        juce::String text;
        bool readable = f.existsAsFile() && f.getSize() <= 4 * 1024 * 1024;
       #if ! JUCE_WINDOWS
        struct stat info {};
        if (lstat (f.getFullPathName().toRawUTF8(), &info) == 0)
            text << (int) (info.st_mode & S_IFMT) << " " << (juce::int64) info.st_ino << " ";
        if (f.isSymbolicLink())
            text << "-> " << f.getNativeLinkedTarget() << " ";
        readable = readable && stat (f.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
       #endif
        text << (f.isDirectory() ? "folder " : "") << f.getSize();
        if (readable)
            text << " " << (juce::int64) std::hash<std::string> {} (textOf (f));
        return text;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        velmora::test::useFreshHome();
        const auto file = VelmoraAudioProcessor().getPresetFavouritesFile();
        c.make (file);
        const auto folder = file.getParentDirectory();
        const auto before = describe (file);
        // A click takes the lock beside a regular file it cannot read.
        const auto entries = [&]
        {
            return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*")
                   - (int) folder.getChildFile (".elsewhere.txt.lock").exists()
                   - (int) velmora::FileLock::lockFileFor (file).value().exists();
        };
        const auto entriesBefore = entries();

        VelmoraAudioProcessor processor;
        EXPECT_TRUE (Access::list (processor).isEmpty());

        // The star works for this session; the file stays as it was.
        EXPECT_TRUE (toggle (processor, "Moon Wash", true));
        EXPECT_TRUE (processor.isCurrentPresetFavourite());
        EXPECT_TRUE (toggle (processor, "Open Air", true));
        EXPECT_FALSE (toggle (processor, "Open Air", true));
        processor.savePresetFavouritesToDisk();
        EXPECT_EQ (describe (file), before);
        EXPECT_EQ (entries(), entriesBefore);

        // Once the file can be read again, the next click writes the stars of
        // this session beside the ones it holds.
        EXPECT_TRUE (file.isDirectory() ? file.deleteRecursively() : file.deleteFile());
        writeBytes (file, "F:Slow Aurora");
        EXPECT_TRUE (toggle (processor, "Deep Bloom", true));
        EXPECT_EQ (textOf (file), "F:Moon Wash\r\nF:Slow Aurora\r\nF:Deep Bloom");
    }
}

#if ! JUCE_WINDOWS
TEST (Favourites, ALinkedFileIsUpdatedWhereItLiesAndTheLinksStay)
{
    struct Case { const char* what; std::vector<std::pair<const char*, const char*>> links; const char* target; };
    const Case cases[] = {
        { "relative link", { { "Favourites.txt", "elsewhere.txt" } }, "elsewhere.txt" },
        { "link into another folder", { { "Favourites.txt", "../Synced/stars.txt" } }, "../Synced/stars.txt" },
        { "chain of two", { { "Favourites.txt", "middle.txt" }, { "middle.txt", "../Synced/stars.txt" } }, "../Synced/stars.txt" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        velmora::test::useFreshHome();
        const auto file = VelmoraAudioProcessor().getPresetFavouritesFile();
        const auto folder = file.getParentDirectory();
        const auto target = folder.getChildFile (c.target);
        target.getParentDirectory().createDirectory();
        writeBytes (target, "F:Slow Aurora\r\nU:My Pad");
        for (const auto& [link, pointsTo] : c.links)
            ASSERT_EQ (symlink (pointsTo, folder.getChildFile (link).getFullPathName().toRawUTF8()), 0);

        VelmoraAudioProcessor processor;
        EXPECT_EQ (Access::list (processor), juce::StringArray ("F:Slow Aurora", "U:My Pad"));
        EXPECT_TRUE (toggle (processor, "Moon Wash", true));

        for (const auto& [link, pointsTo] : c.links)
        {
            EXPECT_TRUE (folder.getChildFile (link).isSymbolicLink()) << link;
            EXPECT_EQ (folder.getChildFile (link).getNativeLinkedTarget(), juce::String (pointsTo)) << link;
        }
        EXPECT_EQ (textOf (target), "F:Slow Aurora\r\nU:My Pad\r\nF:Moon Wash");

        VelmoraAudioProcessor later;
        EXPECT_TRUE (later.isPresetFavourite ("Moon Wash", true));
    }
}
#endif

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

namespace
{
    std::string utf16 (const std::u16string& text, bool bigEndian)
    {
        std::string bytes;
        for (const auto unit : std::u16string (1, u'\xFEFF') + text)
        {
            const char high = (char) (unit >> 8), low = (char) (unit & 0xff);
            bytes += bigEndian ? std::string { high, low } : std::string { low, high };
        }
        return bytes;
    }

    // Lines of ids filling exactly `size` bytes with `lineEnd` between them.
    std::string favouritesOfSize (size_t size, const std::string& lineEnd = "\r\n")
    {
        std::string text = "F:Slow Aurora";
        for (int i = 0; text.size() + lineEnd.size() + 10 <= size; ++i)
            text += lineEnd + juce::String::formatted ("U:%08d", i).toStdString();
        return text + lineEnd + "U:" + std::string (size - text.size() - lineEnd.size() - 2, 'x');
    }

    juce::StringArray idsIn (const std::string& utf8Lines)
    {
        juce::StringArray ids;
        ids.addLines (juce::String::fromUTF8 (utf8Lines.data(), (int) utf8Lines.size()));
        return ids;
    }

    // Ids one a line, readable in a failure message.
    std::string shown (const juce::StringArray& ids)
    {
        const auto text = ids.joinIntoString ("\n").toStdString();
        return ids.size() <= 20 ? text : std::to_string (ids.size()) + " ids, hash " + std::to_string (std::hash<std::string> {} (text));
    }

    // Every entry below the given folders, links not followed: its kind, link
    // target, permission bits and bytes.
    std::map<std::string, std::string> describeTree (const juce::Array<juce::File>& roots)
    {
        std::map<std::string, std::string> entries;
        for (const auto& root : roots)
            for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFilesAndDirectories,
                                                                    juce::File::FollowSymlinks::no))
            {
                const auto file = entry.getFile();
                std::string text;
               #if ! JUCE_WINDOWS
                struct stat info {};
                if (lstat (file.getFullPathName().toRawUTF8(), &info) == 0)
                    text += std::to_string (info.st_mode) + " ";
               #endif
                if (file.isSymbolicLink())
                    text += "-> " + file.getNativeLinkedTarget().toStdString();
                else if (file.isDirectory())
                    text += "folder";
               #if ! JUCE_WINDOWS
                else if (! S_ISREG (info.st_mode))
                    text += "special";
               #endif
                else
                    text += textOf (file);
                entries[file.getFullPathName().toStdString()] = text;
            }
        return entries;
    }
}

namespace
{
    // The paths added, removed or changed between two descriptions.
    juce::StringArray changedEntries (const std::map<std::string, std::string>& before,
                                      const std::map<std::string, std::string>& after)
    {
        juce::StringArray paths;
        for (const auto& [path, text] : before)
            if (after.count (path) == 0 || after.at (path) != text)
                paths.add (path);
        for (const auto& [path, text] : after)
            if (before.count (path) == 0)
                paths.add (path);
        return paths;
    }
}

// A star click reads the favourites file and replaces it with one id more:
// every line of the file must come back as it was, in the file the system
// reads, and nothing else may be written.
TEST (Favourites, AStarClickKeepsEveryLineAndWritesOnlyTheFileRead)
{
    const std::string latin1 = "F:Str\xc3\xb6m Pad\r\nU:\xe6\x97\xa5\xe6\x9c\xac\r\nF:Caf\xe9";
    using namespace std::string_literals;
    const auto withNul = "F:Alpha\r\nF:Beta\0\r\nF:Gamma"s;
    const std::u16string beyondTheBmp = u"F:Slow Aurora\r\nU:Clef \U0001D11E\nU:\u65E5\u672C";
    const std::string beyondTheBmpInUtf8 = "F:Slow Aurora\nU:Clef \xf0\x9d\x84\x9e\nU:\xe6\x97\xa5\xe6\x9c\xac";
    const auto nearTheCap = favouritesOfSize (1024 * 1024 - 8);
    const auto lfAtTheCap = "F:Moon Wash\n" + favouritesOfSize (1024 * 1024 - 24, "\n");

    struct Case
    {
        std::string what;
        std::string before;
        juce::StringArray shown;
        // Where the file the system reads lies, made by the case.
        std::function<juce::File (const juce::File& favourites, const juce::File& home)> place;
        // What a click on the star of "Moon Wash" (starring it, or taking its
        // star away when the file holds it) leaves in it; nothing means
        // unchanged.
        std::optional<std::string> after;
        int mode = 0;
        // Whether the click makes the lock file beside the file read (it
        // does unless something else stands at the lock file's name).
        bool makesLockFile = true;
    };

    const auto inPlace = [] (const juce::File& favourites, const juce::File&) { return favourites; };

    std::vector<Case> cases {
        { "UTF-8 with one Latin-1 line", latin1, { juce::String::fromUTF8 ("F:Str\xc3\xb6m Pad"), juce::String::fromUTF8 ("U:\xe6\x97\xa5\xe6\x9c\xac") },
          inPlace, latin1 + "\r\nF:Moon Wash" },
        // The file's own line end, the shortest it uses, is kept.
        { "UTF-8 with a byte-order mark", "\xef\xbb\xbf" "F:Slow Aurora\nU:My Pad", { "F:Slow Aurora", "U:My Pad" },
          inPlace, "F:Slow Aurora\nU:My Pad\nF:Moon Wash" },
        { "UTF-16, little-endian", utf16 (beyondTheBmp, false), idsIn (beyondTheBmpInUtf8),
          inPlace, beyondTheBmpInUtf8 + "\nF:Moon Wash" },
        { "UTF-16, big-endian", utf16 (beyondTheBmp, true), idsIn (beyondTheBmpInUtf8),
          inPlace, beyondTheBmpInUtf8 + "\nF:Moon Wash" },
        { "UTF-16 with a lone surrogate", utf16 (u"F:Slow Aurora\r\nU:Half \xD834 a pair", false), {}, inPlace, std::nullopt },
        { "a NUL byte", withNul, { "F:Alpha", "F:Gamma" }, inPlace, withNul + "\r\nF:Moon Wash" },
        { "one click from the size cap", nearTheCap, idsIn (nearTheCap), inPlace, std::nullopt },
        // Written with CR LF it would pass the cap.
        { "LF line ends, an unstar at the size cap", lfAtTheCap, idsIn (lfAtTheCap), inPlace, lfAtTheCap.substr (12) },
        // Unstarring brings to the front a line a reader takes for UTF-16.
        { "an unstar bringing a line that is no text to the front", "F:Moon Wash\r\n\xff\xfe" "Caf\xe9\r\nF:Slow Aurora",
          { "F:Moon Wash", "F:Slow Aurora" }, inPlace, "\xef\xbb\xbf\xff\xfe" "Caf\xe9\r\nF:Slow Aurora" },
        { "an id starting with U+FEFF after the mark", "\xef\xbb\xbf\xef\xbb\xbf" "F:Slow Aurora",
          { juce::String::fromUTF8 ("\xef\xbb\xbf" "F:Slow Aurora") }, inPlace,
          "\xef\xbb\xbf\xef\xbb\xbf" "F:Slow Aurora\r\nF:Moon Wash" },
        // No one can have the lock there: the click writes as a lone instance does.
        { "a folder at the lock file's name", "F:Slow Aurora", { "F:Slow Aurora" },
          [] (const juce::File& favourites, const juce::File&)
          {
              EXPECT_TRUE (velmora::FileLock::lockFileFor (favourites).value().createDirectory());
              return favourites;
          },
          "F:Slow Aurora\r\nF:Moon Wash", 0, false },
    };

   #if ! JUCE_WINDOWS
    const auto linkTo = [] (const juce::File& link, const char* target)
    {
        link.getParentDirectory().createDirectory();
        EXPECT_EQ (symlink (target, link.getFullPathName().toRawUTF8()), 0) << link.getFullPathName() << ": " << strerror (errno);
    };

    cases.insert (cases.end(), {
        // The system takes ".." from the folder the link really lies in.
        { "folder and file linked elsewhere", "F:Slow Aurora\r\nU:My Pad", { "F:Slow Aurora", "U:My Pad" },
          [=] (const juce::File& favourites, const juce::File& home)
          {
              const auto tessavane = favourites.getParentDirectory().getParentDirectory().getParentDirectory();
              home.getChildFile ("Sync/Tessavane/Velmora/Presets").createDirectory();
              linkTo (tessavane, "../Sync/Tessavane");
              linkTo (favourites, "../../../shared/fav.txt");
              // Where ".." taken as text leads.
              home.getChildFile (".config/shared").createDirectory();
              return home.getChildFile ("Sync/shared/fav.txt");
          },
          "F:Slow Aurora\r\nU:My Pad\r\nF:Moon Wash" },
        // "~" leads a plain name in a link.
        { "link to a folder named ~nouser", "F:Slow Aurora", { "F:Slow Aurora" },
          [=] (const juce::File& favourites, const juce::File& home)
          {
              linkTo (favourites, "~nouser/fav.txt");
              // Where "~nouser" taken for a home folder of no one leads.
              juce::File (home.getFullPathName() + "/host/~nouser").createDirectory();
              // Not through getChildFile, which would take "~nouser" for a home folder.
              return juce::File (favourites.getParentDirectory().getFullPathName() + "/~nouser/fav.txt");
          },
          "F:Slow Aurora\r\nF:Moon Wash" },
        { "private file", "F:Slow Aurora", { "F:Slow Aurora" }, inPlace, "F:Slow Aurora\r\nF:Moon Wash", 0600 },
        // Removed at the next replace in its folder, an hour later.
        { "the temporary file of a replace killed while it wrote", "F:Slow Aurora", { "F:Slow Aurora" },
          [] (const juce::File& favourites, const juce::File&)
          {
              writeBytes (favourites, "F:Slow Aurora");
              EXPECT_TRUE (velmora::test::leftoverOfAKilledReplace (favourites, juce::RelativeTime::hours (2)).has_value());
              return favourites;
          },
          "F:Slow Aurora\r\nF:Moon Wash" },
        { "a pipe at the lock file's name", "F:Slow Aurora", { "F:Slow Aurora" },
          [] (const juce::File& favourites, const juce::File&)
          {
              favourites.getParentDirectory().createDirectory();
              EXPECT_EQ (mkfifo (velmora::FileLock::lockFileFor (favourites).value().getFullPathName().toRawUTF8(), 0666), 0);
              return favourites;
          },
          "F:Slow Aurora\r\nF:Moon Wash", 0, false },
        { "a link to nowhere at the lock file's name", "F:Slow Aurora", { "F:Slow Aurora" },
          [=] (const juce::File& favourites, const juce::File&)
          {
              linkTo (velmora::FileLock::lockFileFor (favourites).value(), "made.lock");
              return favourites;
          },
          "F:Slow Aurora\r\nF:Moon Wash", 0, false },
        { "a link to a user's file at the lock file's name", "F:Slow Aurora", { "F:Slow Aurora" },
          [=] (const juce::File& favourites, const juce::File& home)
          {
              writeBytes (home.getChildFile ("notes.txt"), "the user's notes");
              linkTo (velmora::FileLock::lockFileFor (favourites).value(), home.getChildFile ("notes.txt").getFullPathName().toRawUTF8());
              return favourites;
          },
          "F:Slow Aurora\r\nF:Moon Wash", 0, false },
    });

    // Stars written through a link to a file whose name leaves the temporary
    // and lock files' names no room under the system's limit unless cut.
    for (const auto& [what, name] : velmora::test::longNames (""))
        cases.push_back ({ "a link to a file named with " + what.toStdString(), "F:Slow Aurora", { "F:Slow Aurora" },
                           [=, name = name] (const juce::File& favourites, const juce::File&)
                           {
                               linkTo (favourites, name.toRawUTF8());
                               return favourites.getSiblingFile (name);
                           },
                           "F:Slow Aurora\r\nF:Moon Wash" });
   #endif

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const juce::File home (velmora::test::useFreshHome());
        const auto userData = velmora::test::userDataFolder (home.getFullPathName().toStdString());
        const auto favourites = userData.getChildFile ("Tessavane/Velmora/Presets/Favourites.txt");

        // A link the plug-in misreads could make it write into the host's
        // working folder.
        const auto workingFolder = juce::File::getCurrentWorkingDirectory();
        home.getChildFile ("host").createDirectory();
        home.getChildFile ("host").setAsCurrentWorkingDirectory();

        const auto read = c.place (favourites, home);
        writeBytes (read, c.before);
       #if ! JUCE_WINDOWS
        if (c.mode != 0)
        {
            ASSERT_EQ (chmod (read.getFullPathName().toRawUTF8(), (mode_t) c.mode), 0);
        }
        struct stat info {};
        ASSERT_EQ (stat (read.getFullPathName().toRawUTF8(), &info), 0);
        const auto modeBefore = info.st_mode;
       #endif
        juce::Array<juce::File> roots { home };
        if (! userData.isAChildOf (home))
            roots.add (userData);
        const auto treeBefore = describeTree (roots);

        // The click takes the lock beside the file and removes what killed
        // replaces left there.
        juce::StringArray expectedChanges;
        if (c.makesLockFile)
            expectedChanges.add (velmora::FileLock::lockFileFor (read).value().getFullPathName());
        if (c.after.has_value())
            expectedChanges.add (read.getFullPathName());
        for (const auto& leftover : read.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.velmora-tmp"))
            expectedChanges.add (leftover.getFullPathName());
        expectedChanges.sort (false);

        const bool starred = c.shown.contains ("F:Moon Wash");
        {
            VelmoraAudioProcessor processor;
            EXPECT_EQ (shown (Access::list (processor)), shown (c.shown));
            EXPECT_EQ (toggle (processor, "Moon Wash", true), ! starred);
            EXPECT_EQ (processor.isCurrentPresetFavourite(), ! starred);
        }

        const auto written = textOf (read);
        EXPECT_TRUE (written == c.after.value_or (c.before)) << "the file holds " << written.size() << " bytes";
        auto changes = changedEntries (treeBefore, describeTree (roots));
        changes.sort (false);
        EXPECT_EQ (shown (changes), shown (expectedChanges));
       #if ! JUCE_WINDOWS
        ASSERT_EQ (stat (read.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_EQ (info.st_mode, modeBefore);
       #endif

        VelmoraAudioProcessor later;
        auto shownLater = c.shown;
        if (c.after.has_value() && starred)
            shownLater.removeString ("F:Moon Wash");
        else if (c.after.has_value())
            shownLater.add ("F:Moon Wash");
        EXPECT_EQ (shown (Access::list (later)), shown (shownLater));

        workingFolder.setAsCurrentWorkingDirectory();
    }
}
