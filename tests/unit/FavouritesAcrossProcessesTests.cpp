#include <cerrno>
#include <optional>
#include <set>

#include <gtest/gtest.h>

#include "ChildProcesses.h"
#include "FileLock.h"
#include "LockFaults.h"
#include "LinkResolution.h"
#include "PluginProcessor.h"
#include "TestHome.h"

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
 #include <unistd.h>
#endif

// Hosts that run each plug-in in a process of its own, or two hosts open at
// once, share one favourites file. These tests click stars from real child
// processes of the test program, in step, and read the file afterwards.

struct FavouritesAcrossProcessesTag {};

template <>
struct VelmoraTestAccess<FavouritesAcrossProcessesTag>
{
    using P = VelmoraAudioProcessor;

    static bool star (P& p, const juce::String& name)
    {
        p.currentPresetName = name;
        p.currentPresetIsFactory = false;
        return p.toggleCurrentPresetFavourite();
    }

    // Whether the instance's last write put the id in the file.
    static bool written (const P& p, const juce::String& id) { return p.presetFavouritesOnDisk.contains (id); }
};

namespace
{
    using Access = VelmoraTestAccess<FavouritesAcrossProcessesTag>;
    using velmora::test::Child;

    constexpr int otherIds = 20000;

    juce::String padName (int process, int round)
    {
        return "Process " + juce::String (process) + " Pad " + juce::String (round).paddedLeft ('0', 3);
    }

    juce::File arrival (const juce::File& folder, int round, int process)
    {
        return folder.getChildFile ("round-" + juce::String (round) + "-process-" + juce::String (process));
    }

    // Stars a new user preset each round, every process at the barrier of
    // the round before it clicks, so that the clicks fall together. Prints
    // how many stars a click could not write (held in memory meanwhile).
    //   star-clicker <barrier folder> <process> <processes> <rounds>
    const velmora::test::ChildRoleRegistration starClicker ("star-clicker", [] (const juce::StringArray& args)
    {
        const juce::File barrier (args[0]);
        const int process = args[1].getIntValue(), processes = args[2].getIntValue(), rounds = args[3].getIntValue();

        VelmoraAudioProcessor processor;
        int held = 0;
        for (int round = 0; round < rounds; ++round)
        {
            arrival (barrier, round, process).create();
            for (int other = 0; other < processes; ++other)
                if (! velmora::test::waitForFile (arrival (barrier, round, other)))
                    return 3;

            if (! Access::star (processor, padName (process, round)))
                return 4;
            if (! Access::written (processor, "U:" + padName (process, round)))
                ++held;
        }

        for (int round = 0; round < rounds; ++round)
            if (! processor.isPresetFavourite (padName (process, round), false))
                return 5;

        std::printf ("held %d\n", held);
        return 0;
    });

    // Takes the favourites file's lock, says so by making <holding>, and
    // keeps it until <release> exists.
    //   lock-holder <favourites file> <holding> <release>
    const velmora::test::ChildRoleRegistration lockHolder ("lock-holder", [] (const juce::StringArray& args)
    {
        const auto file = velmora::resolveLinks (juce::File (args[0]));
        if (! file.has_value())
            return 2;

        const velmora::FileLock lock (*file, juce::RelativeTime::seconds (10));
        if (! lock.isHeld())
            return 3;

        juce::File (args[1]).create();
        return velmora::test::waitForFile (juce::File (args[2]), 600000) ? 0 : 4;
    });

   #if ! JUCE_WINDOWS
    // Stars one preset as a user without root's rights, on a file system
    // that refuses every lock with the given error (0: one that locks), and
    // prints whether the click held the star in memory.
    //   lone-star-clicker <error>
    const velmora::test::ChildRoleRegistration loneStarClicker ("lone-star-clicker", [] (const juce::StringArray& args)
    {
        if (! velmora::test::dropRightsOverFilePermissions())
            return 2;

        const auto error = args[0].getIntValue();
        std::optional<velmora::test::ScopedLocksRefused> refused;
        if (error != 0)
            refused.emplace (error);

        VelmoraAudioProcessor processor;
        if (! Access::star (processor, padName (0, 0)))
            return 3;
        std::printf ("held %d\n", Access::written (processor, "U:" + padName (0, 0)) ? 0 : 1);
        return 0;
    });
   #endif

    class FavouritesAcrossProcesses : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The file as a user with many stars has it.
            juce::StringArray ids;
            for (int i = 0; i < otherIds; ++i)
                ids.add ("U:Other Pad " + juce::String (i).paddedLeft ('0', 5));
            favourites = VelmoraAudioProcessor().getPresetFavouritesFile();
            ASSERT_TRUE (favourites.replaceWithText (ids.joinIntoString ("\r\n")));

            barrier = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("velmora-barrier", {}, false);
            ASSERT_TRUE (barrier.createDirectory());
        }

        void TearDown() override { barrier.deleteRecursively(); }

        std::vector<std::unique_ptr<Child>> startClickers (int processes, int rounds)
        {
            std::vector<std::unique_ptr<Child>> clickers;
            for (int process = 0; process < processes; ++process)
                clickers.push_back (std::make_unique<Child> ("star-clicker", juce::StringArray (
                    barrier.getFullPathName(), juce::String (process), juce::String (processes), juce::String (rounds))));
            return clickers;
        }

        // Waits for every clicker; gives the stars they could not write at once.
        int finish (std::vector<std::unique_ptr<Child>>& clickers)
        {
            int held = 0;
            for (auto& clicker : clickers)
            {
                EXPECT_EQ (clicker->finish(), 0) << clicker->output();
                held += clicker->output().fromFirstOccurrenceOf ("held ", false, false).getIntValue();
            }
            return held;
        }

        // Every id the file held before and every star clicked, each once.
        void expectEveryStarInTheFile (int processes, int rounds)
        {
            std::multiset<juce::String> expected;
            for (int i = 0; i < otherIds; ++i)
                expected.insert ("U:Other Pad " + juce::String (i).paddedLeft ('0', 5));
            for (int process = 0; process < processes; ++process)
                for (int round = 0; round < rounds; ++round)
                    expected.insert ("U:" + padName (process, round));

            juce::StringArray lines;
            lines.addLines (favourites.loadFileAsString());
            const std::multiset<juce::String> found (lines.begin(), lines.end());

            juce::StringArray missing;
            for (const auto& id : expected)
                if (found.count (id) == 0)
                    missing.add (id);
            EXPECT_EQ (missing.joinIntoString (", ").toStdString(), std::string());
            EXPECT_EQ (found.size(), expected.size());
        }

        juce::File favourites, barrier;
    };
}

TEST_F (FavouritesAcrossProcesses, ClicksInStepLoseNoStar)
{
    constexpr int processes = 2, rounds = 20;
    auto clickers = startClickers (processes, rounds);
    EXPECT_EQ (finish (clickers), 0);
    expectEveryStarInTheFile (processes, rounds);
}

// Clicks while another process holds the lock for longer than they wait keep
// their stars in memory and write them with a later click.
TEST_F (FavouritesAcrossProcesses, ALockHeldLongerThanTheWaitDelaysStarsButLosesNone)
{
    constexpr int processes = 2, rounds = 8;
    const auto holding = barrier.getChildFile ("holding"), release = barrier.getChildFile ("release");
    Child holder ("lock-holder", { favourites.getFullPathName(), holding.getFullPathName(), release.getFullPathName() });
    ASSERT_TRUE (velmora::test::waitForFile (holding)) << holder.output();

    // Released once every clicker has clicked twice.
    auto clickers = startClickers (processes, rounds);
    for (int process = 0; process < processes; ++process)
        ASSERT_TRUE (velmora::test::waitForFile (arrival (barrier, 2, process)));
    release.create();
    EXPECT_EQ (holder.finish(), 0);

    EXPECT_GE (finish (clickers), 2 * processes);
    expectEveryStarInTheFile (processes, rounds);
}

TEST_F (FavouritesAcrossProcesses, ALockFileLeftByAKilledProcessBlocksNothing)
{
    const auto holding = barrier.getChildFile ("holding");
    Child holder ("lock-holder", { favourites.getFullPathName(), holding.getFullPathName(), barrier.getChildFile ("never").getFullPathName() });
    ASSERT_TRUE (velmora::test::waitForFile (holding));
    holder.kill();
    ASSERT_FALSE (holder.isRunning());
    ASSERT_TRUE (velmora::FileLock::lockFileFor (favourites).value().existsAsFile());

    VelmoraAudioProcessor processor;
    EXPECT_TRUE (Access::star (processor, padName (0, 0)));
    EXPECT_TRUE (Access::written (processor, "U:" + padName (0, 0)));
    expectEveryStarInTheFile (1, 1);
}

#if ! JUCE_WINDOWS
// Only a lock another process holds makes a click wait. A lock no one can
// have (a lock file the user may not open, as one made by another user whose
// umask is 077 in a shared preset folder; a file system that cannot lock)
// leaves the click to write at once, as a lone instance does: waiting could
// never end in the lock, and every star would stay unsaved.
TEST_F (FavouritesAcrossProcesses, AStarIsWrittenAtOnceWhereNoOneCanHaveTheLock)
{
    struct Case
    {
        const char* what;
        mode_t lockFileMode;
        uid_t lockFileOwner;
        int refusal;
    };

    std::vector<Case> cases {
        { "a lock file of mode 0000", 0000, getuid(), 0 },
        { "a file system without locks (ENOLCK)", 0644, getuid(), ENOLCK },
        { "a file system without locks (EOPNOTSUPP)", 0644, getuid(), EOPNOTSUPP },
    };
    // Only root can give a file to another user.
    if (getuid() == 0)
        cases.push_back ({ "another user's lock file of mode 0600", 0600, 65534, 0 });

    const auto before = favourites.loadFileAsString();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (favourites.replaceWithText (before));
        const auto lockFile = velmora::FileLock::lockFileFor (favourites).value();
        lockFile.deleteFile();
        ASSERT_TRUE (lockFile.create());
        ASSERT_EQ (chown (lockFile.getFullPathName().toRawUTF8(), c.lockFileOwner, (gid_t) -1), 0);
        ASSERT_EQ (chmod (lockFile.getFullPathName().toRawUTF8(), c.lockFileMode), 0);

        Child clicker ("lone-star-clicker", { juce::String (c.refusal) });
        ASSERT_EQ (clicker.finish(), 0) << clicker.output();
        EXPECT_TRUE (clicker.output().contains ("held 0")) << clicker.output();
        expectEveryStarInTheFile (1, 1);
    }
}
#endif
