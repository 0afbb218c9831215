#include <gtest/gtest.h>

#include "FileFaults.h"
#include "FolderNameLimit.h"
#include "LongNames.h"
#include "SafeFileWrite.h"
#include "TestHome.h"

#if ! JUCE_WINDOWS
 #include <unistd.h>
#endif

namespace
{
    // Hidden entries included: the temporary file would be hidden.
    juce::StringArray namesIn (const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
            names.add (entry.getFile().getFileName());
        names.sort (false);
        return names;
    }
}

TEST (SafeFileWrite, WritesNewFilesAndReplacesOldOnes)
{
    const juce::File folder (velmora::test::useFreshHome());
    const auto target = folder.getChildFile ("data.txt");

    EXPECT_TRUE (velmora::replaceFileSafely (target, juce::String ("first version, rather long")));
    EXPECT_EQ (target.loadFileAsString(), "first version, rather long");

    EXPECT_TRUE (velmora::replaceFileSafely (target, juce::String ("second")));
    EXPECT_EQ (target.loadFileAsString(), "second");

    EXPECT_TRUE (velmora::replaceFileSafely (target, nullptr, 0));
    EXPECT_TRUE (target.existsAsFile());
    EXPECT_EQ (target.getSize(), 0);

    EXPECT_EQ (namesIn (folder), juce::StringArray ("data.txt"));
}

TEST (SafeFileWrite, FailuresKeepTheOldFileAndLeaveNothingBehind)
{
    const juce::File folder (velmora::test::useFreshHome());
    const auto target = folder.getChildFile ("keep.txt");
    ASSERT_TRUE (target.replaceWithText ("the user's old content"));

    const auto notAFolder = folder.getChildFile ("plain-file");
    ASSERT_TRUE (notAFolder.replaceWithText ("x"));
    EXPECT_FALSE (velmora::replaceFileSafely (notAFolder.getChildFile ("inside.txt"), juce::String ("new")));

    const juce::String large = juce::String::repeatedString ("0123456789", 500);
    {
        const velmora::test::ScopedReplaceFailure failure (target, 64);
        EXPECT_FALSE (velmora::replaceFileSafely (target, large));
    }

    EXPECT_EQ (target.loadFileAsString(), "the user's old content");
    EXPECT_EQ (namesIn (folder), juce::StringArray ("keep.txt", "plain-file"));
}

// A replace killed while it wrote leaves its temporary file; the next replace
// in that folder removes such files once they are an hour old, and nothing
// else.
TEST (SafeFileWrite, RemovesTheTemporaryFilesOfKilledReplacesAnHourOld)
{
    const juce::File folder (velmora::test::useFreshHome());
    const auto target = folder.getChildFile ("data.txt");
    ASSERT_TRUE (target.replaceWithText ("old"));

    const auto make = [&] (const char* name, juce::RelativeTime age)
    {
        const auto file = folder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithText ("partial"));
        EXPECT_TRUE (file.setLastModificationTime (juce::Time::getCurrentTime() - age));
    };

    // Named as the writer names them, an hour and more old, of this target
    // or another one.
    make (".data.txt.0123456789abcdef.velmora-tmp", juce::RelativeTime::hours (2));
    make (".Pad.vmpreset.fedcba9876543210.velmora-tmp", juce::RelativeTime::days (30));
    // Too young: a replace in another process may still be writing it.
    make (".data.txt.00000000000000ff.velmora-tmp", juce::RelativeTime::minutes (50));
    // Not named as the writer names them.
    make ("data.txt.0123456789abcdef.velmora-tmp", juce::RelativeTime::days (2));
    make (".data.txt.0123456789ABCDEF.velmora-tmp", juce::RelativeTime::days (2));
    make (".data.txt.0123456789abcde.velmora-tmp", juce::RelativeTime::days (2));
    make (".0123456789abcdef.velmora-tmp", juce::RelativeTime::days (2));
    make (".data.txt.0123456789abcdef.velmora-tmp.txt", juce::RelativeTime::days (2));
    make ("notes.txt", juce::RelativeTime::days (2));
    ASSERT_TRUE (folder.getChildFile (".folder.txt.0123456789abcdef.velmora-tmp").createDirectory());

    const juce::StringArray kept { ".data.txt.00000000000000ff.velmora-tmp", "data.txt.0123456789abcdef.velmora-tmp",
                                   ".data.txt.0123456789ABCDEF.velmora-tmp", ".data.txt.0123456789abcde.velmora-tmp",
                                   ".0123456789abcdef.velmora-tmp", ".data.txt.0123456789abcdef.velmora-tmp.txt",
                                   "notes.txt", ".folder.txt.0123456789abcdef.velmora-tmp", "data.txt" };

   #if ! JUCE_WINDOWS
    // As a real kill leaves it.
    const auto killed = velmora::test::leftoverOfAKilledReplace (target, juce::RelativeTime::hours (1) + juce::RelativeTime::minutes (1));
    ASSERT_TRUE (killed.has_value());
    EXPECT_TRUE (killed->getFileName().endsWith (".velmora-tmp")) << killed->getFileName();
    EXPECT_EQ (target.loadFileAsString(), "old");
   #endif

    EXPECT_TRUE (velmora::replaceFileSafely (target, juce::String ("new")));
    EXPECT_EQ (target.loadFileAsString(), "new");

    auto expected = kept;
    expected.sort (false);
    EXPECT_EQ (namesIn (folder).joinIntoString ("\n"), expected.joinIntoString ("\n"));
}

// Every name the system takes can be replaced: the temporary file's name is
// cut to fit beside it, and is still known for a leftover once a killed
// replace has left it there.
TEST (SafeFileWrite, ReplacesFilesOfEveryNameUpToTheSystemsLimit)
{
    const juce::File folder (velmora::test::useFreshHome());
    juce::StringArray names;
    for (const auto& [what, name] : velmora::test::longNames (".txt"))
    {
        SCOPED_TRACE (what);
        const auto target = folder.getChildFile (name);
        names.add (name);
        EXPECT_TRUE (velmora::replaceFileSafely (target, juce::String ("first")));
        EXPECT_TRUE (velmora::replaceFileSafely (target, juce::String ("second")));
        EXPECT_EQ (target.loadFileAsString(), "second");

       #if ! JUCE_WINDOWS
        const auto killed = velmora::test::leftoverOfAKilledReplace (target, juce::RelativeTime::hours (1) + juce::RelativeTime::minutes (1));
        ASSERT_TRUE (killed.has_value());
        EXPECT_TRUE (killed->getFileName().endsWith (".velmora-tmp")) << killed->getFileName();
        EXPECT_TRUE (velmora::replaceFileSafely (target, juce::String ("third")));
        EXPECT_FALSE (killed->exists());
       #endif
    }

    names.sort (false);
    EXPECT_EQ (namesIn (folder).joinIntoString ("\n"), names.joinIntoString ("\n"));
}

#if ! JUCE_WINDOWS
// Under whatever limit a folder has on names, a killed replace leaves a
// temporary file that the next replace there knows for its own and removes
// once it is an hour old, however little of the target's name the limit left
// in it; and no file a user may have named alike is removed. A limit that
// leaves no room for the temporary file's own 30 bytes takes no replace: it
// fails, and nothing is made or changed.
TEST (SafeFileWrite, KnowsItsTemporaryFilesUnderEveryFolderNameLimit)
{
    constexpr int temporaryFileOwnBytes = 30;
    constexpr int longestCharacterBytes = 4;
    const auto twoDaysAgo = juce::Time::getCurrentTime() - juce::RelativeTime::days (2);

    const juce::File home (velmora::test::useFreshHome());
    for (const int limit : { 20, 29, 30, 31, 32, 33, 34, 35, 40, 60, 255 })
        for (const auto& [script, filler] : velmora::test::nameScripts())
        {
            SCOPED_TRACE (juce::String (limit) + " bytes, " + script);
            const auto folder = home.getChildFile (juce::String (limit) + " " + script);
            ASSERT_TRUE (folder.createDirectory());

            // The longest name the folder takes.
            const auto target = folder.getChildFile (velmora::test::nameOfBytes (limit, filler, ".txt"));
            {
                juce::FileOutputStream stream (target);
                ASSERT_TRUE (stream.openedOk() && stream.writeText ("old", false, false, nullptr));
            }
            const velmora::test::ScopedFolderNameLimit nameLimit (limit);

            if (limit < temporaryFileOwnBytes)
            {
                EXPECT_FALSE (velmora::replaceFileSafely (target, juce::String ("new")));
                EXPECT_FALSE (velmora::replaceFileSafely (folder.getChildFile ("n.txt"), juce::String ("new")));
                EXPECT_EQ (target.loadFileAsString(), "old");
                EXPECT_EQ (namesIn (folder), juce::StringArray (target.getFileName()));
                continue;
            }

            // Shaped as the writer's own but for one thing, two days old, and
            // short enough for every folder here: a user's.
            juce::StringArray kept { target.getFileName(), "..0123456789ABCDEF.velmora-tmp", "..0123456789abcde.velmora-tmp",
                                     ".0123456789abcdef.velmora-tmp", "x.0123456789abcdef.velmora-tmp" };
            for (const auto& name : kept)
                if (name != target.getFileName())
                {
                    ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("the user's"));
                    ASSERT_TRUE (folder.getChildFile (name).setLastModificationTime (twoDaysAgo));
                }
            const auto folderAlike = folder.getChildFile ("..fedcba9876543210.velmora-tmp");
            ASSERT_TRUE (folderAlike.createDirectory());
            kept.add (folderAlike.getFileName());

            // The writer makes one that keeps nothing of a name only where
            // the limit may leave no room for a character of it.
            const auto nothingKept = folder.getChildFile ("..0123456789abcdef.velmora-tmp");
            ASSERT_TRUE (nothingKept.replaceWithText ("partial"));
            ASSERT_TRUE (nothingKept.setLastModificationTime (twoDaysAgo));
            if (limit - temporaryFileOwnBytes >= longestCharacterBytes)
                kept.add (nothingKept.getFileName());

            const auto killed = velmora::test::leftoverOfAKilledReplace (target, juce::RelativeTime::minutes (50));
            ASSERT_TRUE (killed.has_value());
            const auto name = killed->getFileName();
            EXPECT_LE ((int) name.getNumBytesAsUTF8(), limit) << name;
            EXPECT_TRUE (name.startsWithChar ('.') && name.endsWith (".velmora-tmp")) << name;
            // ".<start of the name>.<16 hex digits>.velmora-tmp"
            EXPECT_TRUE (target.getFileName().startsWith (name.substring (1, name.length() - 29))) << name;

            // Too young: a replace in another process may still be writing it.
            EXPECT_TRUE (velmora::replaceFileSafely (target, juce::String ("new")));
            EXPECT_TRUE (killed->existsAsFile()) << name;

            ASSERT_TRUE (killed->setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::minutes (61)));
            EXPECT_TRUE (velmora::replaceFileSafely (target, juce::String ("newer")));
            EXPECT_FALSE (killed->exists()) << name;
            EXPECT_EQ (target.loadFileAsString(), "newer");

            kept.sort (false);
            EXPECT_EQ (namesIn (folder).joinIntoString ("\n"), kept.joinIntoString ("\n"));
        }
}

// The file the system opens at the path is replaced: links (to the file or to
// its folders) stay and lead to the new content; a link to nothing is not
// written through.
TEST (SafeFileWrite, WritesThroughLinks)
{
    const juce::File home (velmora::test::useFreshHome());
    const auto elsewhere = home.getChildFile ("elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory());
    ASSERT_TRUE (elsewhere.getChildFile ("real.txt").replaceWithText ("old"));
    const auto here = home.getChildFile ("here");
    ASSERT_TRUE (here.createDirectory());
    ASSERT_EQ (symlink ("../elsewhere/real.txt", here.getChildFile ("link.txt").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (symlink ("../elsewhere", here.getChildFile ("folder").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (symlink ("../nowhere/at-all.txt", here.getChildFile ("dangling.txt").getFullPathName().toRawUTF8()), 0);

    EXPECT_TRUE (velmora::replaceFileSafely (here.getChildFile ("link.txt"), juce::String ("through the link")));
    EXPECT_TRUE (here.getChildFile ("link.txt").isSymbolicLink());
    EXPECT_EQ (elsewhere.getChildFile ("real.txt").loadFileAsString(), "through the link");

    EXPECT_TRUE (velmora::replaceFileSafely (here.getChildFile ("folder/real.txt"), juce::String ("through the folder")));
    EXPECT_EQ (elsewhere.getChildFile ("real.txt").loadFileAsString(), "through the folder");

    EXPECT_FALSE (velmora::replaceFileSafely (here.getChildFile ("dangling.txt"), juce::String ("lost")));
    EXPECT_TRUE (here.getChildFile ("dangling.txt").isSymbolicLink());
    EXPECT_FALSE (home.getChildFile ("nowhere").exists());

    EXPECT_EQ (namesIn (here), juce::StringArray ("dangling.txt", "folder", "link.txt"));
    EXPECT_EQ (namesIn (elsewhere), juce::StringArray ("real.txt"));
}
#endif
