#include <gtest/gtest.h>

#include "FileLock.h"
#include "TestHome.h"

namespace
{
    const auto briefly = juce::RelativeTime::milliseconds (50);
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
    }
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 2);
}
