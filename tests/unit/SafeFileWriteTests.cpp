#include <gtest/gtest.h>

#include "FileFaults.h"
#include "SafeFileWrite.h"
#include "TestHome.h"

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
