/*
 * Checks that readRegularFileCapped returns bytes only for a regular file, or a link resolving to
 * one, no larger than the cap. It returns nothing for pipes, devices, folders, and missing or
 * dangling paths. Each kind of entry is made in a fresh home folder with POSIX calls, then every
 * case runs through a 16-byte cap.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "SafeFileRead.h"
#include "TestHome.h"

TEST (SafeFileRead, ReadsOnlyRegularFilesUpToTheCap)
{
    const juce::File folder (velmora::test::useFreshHome());
    const auto exact = folder.getChildFile ("exact");
    const auto over = folder.getChildFile ("over");
    const auto pipe = folder.getChildFile ("pipe");
    const auto linkToExact = folder.getChildFile ("link-to-exact");
    const auto linkToPipe = folder.getChildFile ("link-to-pipe");
    const auto dangling = folder.getChildFile ("dangling");
    // These 16 characters equal the cap passed below; the next file has 17 and must be refused.
    ASSERT_TRUE (exact.replaceWithText ("0123456789abcdef"));
    ASSERT_TRUE (over.replaceWithText ("0123456789abcdefX"));
    // The FIFO has no writer, so a plain blocking open for reading would hang; the test finishing
    // shows the reader refused it without waiting.
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_EQ (symlink (exact.getFullPathName().toRawUTF8(), linkToExact.getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (symlink (pipe.getFullPathName().toRawUTF8(), linkToPipe.getFullPathName().toRawUTF8()), 0);
    // The link itself exists but resolves to nothing.
    ASSERT_EQ (symlink ("/nowhere/at/all", dangling.getFullPathName().toRawUTF8()), 0);

    struct Case { const char* what; juce::File file; bool readable; };
    const Case cases[] = {
        { "file at the cap", exact, true },
        { "file one byte over", over, false },
        { "link to a file", linkToExact, true },
        { "pipe (opening it for reading would block)", pipe, false },
        { "link to a pipe", linkToPipe, false },
        { "dangling link", dangling, false },
        { "missing file", folder.getChildFile ("missing"), false },
        { "folder", folder, false },
        { "endless device", juce::File ("/dev/zero"), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // /dev/zero never ends, so it has to be refused by its type rather than by reading to the
        // end.
        const auto bytes = velmora::readRegularFileCapped (c.file, 16);
        // ASSERT leaves the test at the first wrong case, so bytes is never dereferenced when
        // empty.
        ASSERT_EQ (bytes.has_value(), c.readable);
        if (c.readable)
        {
            EXPECT_EQ (bytes->toString(), "0123456789abcdef");
        }
    }
}
