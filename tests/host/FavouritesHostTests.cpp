#include <set>

#include <gtest/gtest.h>

#include "HostHarness.h"
#include "ModuleWindows.h"

#if JUCE_LINUX
 #include <dirent.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

using namespace velmora::host;

// The star button of the module's own window, clicked as a user clicks it,
// with the favourites file shared with another process.
#if JUCE_LINUX
using namespace velmora::host::controls;

namespace
{
    std::string bytesOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return std::string (static_cast<const char*> (block.getData()), block.getSize());
    }

    // Every name in the folder, hidden ones and links to nothing too.
    std::set<std::string> namesIn (const juce::File& folder)
    {
        std::set<std::string> names;
        if (auto* listing = ::opendir (folder.getFullPathName().toRawUTF8()))
        {
            while (const auto* entry = ::readdir (listing))
                if (std::string (entry->d_name) != "." && std::string (entry->d_name) != "..")
                    names.insert (entry->d_name);
            ::closedir (listing);
        }
        return names;
    }

    std::string linkTarget (const juce::File& file)
    {
        char target[4096] {};
        const auto length = ::readlink (file.getFullPathName().toRawUTF8(), target, sizeof (target) - 1);
        return length > 0 ? std::string (target, (size_t) length) : std::string();
    }

    mode_t typeOf (const juce::File& file)
    {
        struct stat info {};
        return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
    }
}

TEST (FavouritesHost, StarClicksInTheModulesWindowKeepTheFileAndWaitForAnotherProcess)
{
    const auto favourites = userPresetFolder().getChildFile ("Favourites.txt");
    ASSERT_TRUE (favourites.getParentDirectory().createDirectory());

    // Near the 1 MiB the plug-in reads, in LF line ends (in CR LF it would
    // pass it), with the star of the preset the module starts on first and
    // then a line a reader could take for UTF-16.
    std::string rest = "\xff\xfe" "Caf\xe9";
    for (int i = 0; rest.size() < 1024 * 1024 - 64; ++i)
        rest += "\nU:Other Pad " + std::to_string (100000 + i);
    const std::string before = "F:Ethereal Horizons\n" + rest;
    ASSERT_TRUE (favourites.replaceWithData (before.data(), before.size()));

    auto instance = loadInstance();
    ASSERT_NE (instance, nullptr);
    auto window = openWindow (*instance);
    ASSERT_NE (window, nullptr);
    runMessageLoop (500);

    // Taking the star off is saved, and the line that comes first reads
    // back as it was.
    clickAt (*window, starButton);
    runMessageLoop (500);
    EXPECT_TRUE (bytesOf (favourites) == "\xef\xbb\xbf" + rest) << "the file holds " << favourites.getSize() << " bytes";

    // Another process (flock, of util-linux) holds the file's lock until told
    // to let go, longer than a click waits.
    // In this test's own home folder: other test processes run beside it.
    const auto holding = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("holding");
    const auto release = holding.getSiblingFile (holding.getFileName() + "-release");
    juce::ChildProcess holder;
    juce::StringArray command { "flock", "--close", "--exclusive" };
    command.add (favourites.getSiblingFile (".Favourites.txt.lock").getFullPathName());
    command.addArray ({ "sh", "-c", "touch \"$0\"; while [ ! -e \"$1\" ]; do sleep 0.05; done" });
    command.addArray ({ holding.getFullPathName(), release.getFullPathName() });
    ASSERT_TRUE (holder.start (command));
    for (int i = 0; i < 1000 && ! holding.exists(); ++i)
        juce::Thread::sleep (10);
    ASSERT_TRUE (holding.exists());

    // The star shows, but waits in memory.
    clickAt (*window, starButton);
    runMessageLoop (1500);
    EXPECT_TRUE (bytesOf (favourites) == "\xef\xbb\xbf" + rest);
    release.create();
    ASSERT_TRUE (holder.waitForProcessToFinish (10000));
    holding.deleteFile();
    release.deleteFile();

    // The next click, on the next preset, writes both.
    clickAt (*window, nextPresetButton);
    runMessageLoop (300);
    clickAt (*window, starButton);
    runMessageLoop (500);

    const auto after = bytesOf (favourites);
    ASSERT_EQ (after.compare (0, 5, "\xef\xbb\xbf\xff\xfe"), 0);
    juce::StringArray lines;
    lines.addLines (juce::String::fromUTF8 (after.data() + 3, (int) after.size() - 3));
    EXPECT_TRUE (lines.contains ("F:Ethereal Horizons"));
    int factoryStars = 0;
    for (const auto& line : lines)
        factoryStars += line.startsWith ("F:") ? 1 : 0;
    EXPECT_EQ (factoryStars, 2);

    runMessageLoop (400);
    window.reset();
    runMessageLoop (100);
}
// Where no lock can be had at all, a lone instance must still save its
// stars; and a link may lead to a file whose name leaves no room for the
// longer names of its lock and temporary files.
TEST (FavouritesHost, StarClicksWriteAtOnceWithoutALockFileAndThroughLinksToLongNames)
{
    const auto folder = userPresetFolder();
    const auto favourites = folder.getChildFile ("Favourites.txt");
    const auto lockFile = folder.getChildFile (".Favourites.txt.lock");
    ASSERT_TRUE (folder.createDirectory());

    auto instance = loadInstance();
    ASSERT_NE (instance, nullptr);
    auto window = openWindow (*instance);
    ASSERT_NE (window, nullptr);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return isModuleViewShownAt (*window, starButton); }));

    const auto repeated = [] (juce::juce_wchar c, int times)
    {
        return juce::String::repeatedString (juce::String::charToString (c), times);
    };

    enum class AtLockName { nothing, folder, pipe, linkToNothing };
    struct Case
    {
        const char* what;
        AtLockName atLockName;
        juce::String linkedName; // Favourites.txt links to this file, when given
    };

    const Case cases[] = {
        { "a folder at the lock file's name", AtLockName::folder, {} },
        { "a pipe at the lock file's name", AtLockName::pipe, {} },
        { "a link to nothing at the lock file's name", AtLockName::linkToNothing, {} },
        { "a link to a name of 226 bytes", AtLockName::nothing, repeated ('a', 226) },
        { "a link to a name of 240 bytes of CJK", AtLockName::nothing, repeated (0x6f22, 80) },
        { "a link to a name of 252 bytes of emoji", AtLockName::nothing, repeated (0x1f3b9, 63) },
        { "a link to a name of 255 bytes", AtLockName::nothing, repeated ('b', 255) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (folder.deleteRecursively() && folder.createDirectory());

        const auto written = c.linkedName.isEmpty() ? favourites : folder.getChildFile (c.linkedName);
        {
            // Not through a temporary file: its name would not fit.
            juce::FileOutputStream stream (written);
            ASSERT_TRUE (stream.openedOk() && stream.writeText ("U:Kept\n", false, false, nullptr));
        }
        if (c.linkedName.isNotEmpty())
            ASSERT_EQ (::symlink (c.linkedName.toRawUTF8(), favourites.getFullPathName().toRawUTF8()), 0);

        if (c.atLockName == AtLockName::folder)
            ASSERT_TRUE (lockFile.createDirectory());
        if (c.atLockName == AtLockName::pipe)
            ASSERT_EQ (::mkfifo (lockFile.getFullPathName().toRawUTF8(), 0600), 0);
        if (c.atLockName == AtLockName::linkToNothing)
            ASSERT_EQ (::symlink ("nothing-here", lockFile.getFullPathName().toRawUTF8()), 0);

        const auto namesBefore = namesIn (folder);
        const auto lockType = typeOf (lockFile);

        // The star is saved with the click, and so is taking it off.
        clickAt (*window, starButton);
        EXPECT_TRUE (runMessageLoopUntil ([&] { return linesOf (written) == juce::StringArray ("U:Kept", "F:Ethereal Horizons"); }))
            << "the file holds \"" << written.loadFileAsString() << "\"";
        clickAt (*window, starButton);
        EXPECT_TRUE (runMessageLoopUntil ([&] { return linesOf (written) == juce::StringArray ("U:Kept"); }))
            << "the file holds \"" << written.loadFileAsString() << "\"";

        if (c.linkedName.isNotEmpty())
            EXPECT_EQ (linkTarget (favourites), c.linkedName.toStdString());

        // Nothing made beside the file or through the link, nothing left.
        if (c.atLockName != AtLockName::nothing)
        {
            EXPECT_EQ (namesIn (folder), namesBefore);
            EXPECT_EQ (typeOf (lockFile), lockType);
        }
        if (c.atLockName == AtLockName::folder)
            EXPECT_TRUE (namesIn (lockFile).empty());
        if (c.atLockName == AtLockName::linkToNothing)
            EXPECT_EQ (linkTarget (lockFile), "nothing-here");
        for (const auto& name : namesIn (folder))
            EXPECT_FALSE (juce::String (name).endsWith (".velmora-tmp")) << name;
    }

    runMessageLoop (400);
    window.reset();
    runMessageLoop (100);
}
#endif
