#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "FileLock.h"
#include "FolderNameLimit.h"
#include "LockFaults.h"
#include "LongNames.h"
#include "TestHome.h"

#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace
{
    const auto briefly = juce::RelativeTime::milliseconds (50);

    juce::StringArray namesIn (const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories,
                                                                juce::File::FollowSymlinks::no))
            names.add (entry.getFile().getFileName());
        names.sort (false);
        return names;
    }
}

// Instances in one process keep each other out as processes do (the tests
// across processes are with the favourites).
TEST (FileLock, OneHolderAtATimeAndNoneAfterTheHolderEnds)
{
    const juce::File folder (velmora::test::useFreshHome());
    const auto file = folder.getChildFile ("list.txt");

    {
        const velmora::FileLock first (file, briefly);
        ASSERT_TRUE (first.isHeld());
        EXPECT_TRUE (folder.getChildFile (".list.txt.lock").existsAsFile());
        EXPECT_FALSE (file.exists());

        const velmora::FileLock second (file, briefly);
        EXPECT_FALSE (second.isHeld());
        EXPECT_TRUE (second.isHeldElsewhere());

        const velmora::FileLock other (folder.getChildFile ("other.txt"), briefly);
        EXPECT_TRUE (other.isHeld());
    }

    // The lock file stays and blocks nothing.
    EXPECT_TRUE (folder.getChildFile (".list.txt.lock").existsAsFile());
    const velmora::FileLock again (file, briefly);
    EXPECT_TRUE (again.isHeld());
}

TEST (FileLock, NothingIsLockedBesideWhatIsNoRegularFile)
{
    const juce::File folder (velmora::test::useFreshHome());
    ASSERT_TRUE (folder.getChildFile ("folder").createDirectory());
    ASSERT_TRUE (folder.getChildFile ("plain").replaceWithText ("x"));

    for (const auto* name : { "folder", "plain/inside.txt" })
    {
        SCOPED_TRACE (name);
        const velmora::FileLock lock (folder.getChildFile (name), briefly);
        EXPECT_FALSE (lock.isHeld());
        EXPECT_FALSE (lock.isHeldElsewhere());
    }
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 2);
}

// What stands at the lock file's name, or a file system that cannot lock,
// keeps the lock from anyone: that is never taken for another holder, and
// nothing is made or followed there.
TEST (FileLock, ALockNoOneCanHaveIsNotTakenForAnotherHolder)
{
    struct Case
    {
        const char* what;
        std::function<void (const juce::File& lockFile)> make;
        int refusal = 0;
        bool makesLockFile = false;
    };

    std::vector<Case> cases {
        { "a folder", [] (const juce::File& lockFile) { ASSERT_TRUE (lockFile.createDirectory()); } },
    };

   #if ! JUCE_WINDOWS
    const auto linkTo = [] (const char* target)
    {
        return [=] (const juce::File& lockFile) { ASSERT_EQ (symlink (target, lockFile.getFullPathName().toRawUTF8()), 0); };
    };
    cases.insert (cases.end(), {
        { "a pipe", [] (const juce::File& lockFile) { ASSERT_EQ (mkfifo (lockFile.getFullPathName().toRawUTF8(), 0666), 0); } },
        { "a link to nowhere", linkTo ("made.lock") },
        { "a link to a user's file", linkTo ("notes.txt") },
        // The lock file is made, and locks where the file system can.
        { "a file system without locks (ENOLCK)", [] (const juce::File&) {}, ENOLCK, true },
        { "a file system without locks (EOPNOTSUPP)", [] (const juce::File&) {}, EOPNOTSUPP, true },
    });
   #endif

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const juce::File folder (velmora::test::useFreshHome());
        const auto file = folder.getChildFile ("list.txt");
        ASSERT_TRUE (file.replaceWithText ("the list"));
        ASSERT_TRUE (folder.getChildFile ("notes.txt").replaceWithText ("the user's notes"));
        c.make (velmora::FileLock::lockFileFor (file).value());
        auto expectedNames = namesIn (folder);
        if (c.makesLockFile)
        {
            expectedNames.add (velmora::FileLock::lockFileFor (file).value().getFileName());
            expectedNames.sort (false);
        }

        {
           #if ! JUCE_WINDOWS
            std::optional<velmora::test::ScopedLocksRefused> refused;
            if (c.refusal != 0)
                refused.emplace (c.refusal);
           #endif
            const velmora::FileLock lock (file, juce::RelativeTime::seconds (30));
            EXPECT_FALSE (lock.isHeld());
            EXPECT_FALSE (lock.isHeldElsewhere());
        }

        EXPECT_EQ (namesIn (folder), expectedNames);
        EXPECT_EQ (folder.getChildFile ("notes.txt").loadFileAsString(), "the user's notes");
    }
}

// Every name a folder takes can be locked: a lock file name that would pass
// the folder's limit is cut, with a hash of the whole name, so that two
// names alike in their first 200 bytes still have locks of their own.
TEST (FileLock, NamesUpToTheSystemsLimitAreLockedOneHolderAtATime)
{
    const juce::File folder (velmora::test::useFreshHome());
    for (const auto& [what, name] : velmora::test::longNames (".txt"))
    {
        SCOPED_TRACE (what);
        const auto file = folder.getChildFile (name);
        ASSERT_TRUE (file.create());
        const auto lockFile = velmora::FileLock::lockFileFor (file).value();
        EXPECT_LE (lockFile.getFileName().getNumBytesAsUTF8(), 255u);
        EXPECT_EQ (lockFile.getParentDirectory(), folder);

        const velmora::FileLock first (file, briefly);
        EXPECT_TRUE (first.isHeld());
        EXPECT_TRUE (lockFile.existsAsFile());
        const velmora::FileLock second (file, briefly);
        EXPECT_TRUE (second.isHeldElsewhere());

        const auto sibling = folder.getChildFile (name.dropLastCharacters (5) + "y.txt");
        ASSERT_TRUE (sibling.create());
        const velmora::FileLock ofTheSibling (sibling, briefly);
        EXPECT_TRUE (ofTheSibling.isHeld());
    }
}

#if ! JUCE_WINDOWS
// Under whatever limit a folder has on names, a file there has one lock file
// that every holder finds, of its own beside a file named alike. A limit that
// leaves room neither for ".<name>.lock" nor for the cut name's 23 bytes
// gives a lock no one can have, and makes nothing.
TEST (FileLock, EachFileHasALockOfItsOwnOrNoneUnderEveryFolderNameLimit)
{
    constexpr int cutLockFileOwnBytes = 23;
    const juce::File home (velmora::test::useFreshHome());
    for (const int limit : { 10, 16, 22, 23, 24, 30, 60, 255 })
    {
        // The longest names the folder takes, and a short one.
        std::vector<std::pair<juce::String, juce::String>> names { { "short", "ab" } };
        for (const auto& [script, filler] : velmora::test::nameScripts())
            names.push_back ({ script, velmora::test::nameOfBytes (limit, filler, ".txt") });

        for (const auto& [what, name] : names)
        {
            SCOPED_TRACE (juce::String (limit) + " bytes, " + what);
            const auto folder = home.getChildFile (juce::String (limit) + " " + what);
            ASSERT_TRUE (folder.createDirectory());
            const auto file = folder.getChildFile (name);
            const auto alike = folder.getChildFile (name.dropLastCharacters (1) + "y");
            ASSERT_TRUE (file.create());
            ASSERT_TRUE (alike.create());

            const velmora::test::ScopedFolderNameLimit nameLimit (limit);
            const bool plainFits = (int) name.getNumBytesAsUTF8() + 6 <= limit;
            const auto lockFile = velmora::FileLock::lockFileFor (file);
            if (! plainFits && limit < cutLockFileOwnBytes)
            {
                EXPECT_FALSE (lockFile.has_value());
                const velmora::FileLock lock (file, briefly);
                EXPECT_FALSE (lock.isHeld());
                EXPECT_FALSE (lock.isHeldElsewhere());
                EXPECT_EQ (namesIn (folder).size(), 2);
                continue;
            }

            ASSERT_TRUE (lockFile.has_value());
            EXPECT_LE ((int) lockFile->getFileName().getNumBytesAsUTF8(), limit);
            EXPECT_EQ (lockFile->getParentDirectory(), folder);

            const velmora::FileLock first (file, briefly);
            EXPECT_TRUE (first.isHeld());
            EXPECT_TRUE (lockFile->existsAsFile());
            const velmora::FileLock second (file, briefly);
            EXPECT_TRUE (second.isHeldElsewhere());
            const velmora::FileLock ofTheOther (alike, briefly);
            EXPECT_TRUE (ofTheOther.isHeld());
            EXPECT_NE (velmora::FileLock::lockFileFor (alike).value().getFileName(), lockFile->getFileName());
        }
    }
}
#endif
