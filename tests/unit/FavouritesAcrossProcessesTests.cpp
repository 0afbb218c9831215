#include <set>

#include <gtest/gtest.h>

#include "ChildProcesses.h"
#include "FileLock.h"
#include "LinkResolution.h"
#include "PluginProcessor.h"
#include "TestHome.h"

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
    ASSERT_TRUE (velmora::FileLock::lockFileFor (favourites).existsAsFile());

    VelmoraAudioProcessor processor;
    EXPECT_TRUE (Access::star (processor, padName (0, 0)));
    EXPECT_TRUE (Access::written (processor, "U:" + padName (0, 0)));
    expectEveryStarInTheFile (1, 1);
}
