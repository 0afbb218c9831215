#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "HostHarness.h"
#include "HostView.h"

using namespace velmora::host;

// Opening, resizing and closing the window must leave the sound and the
// project exactly as they were: only the user's own gestures may change them.
// The module delivers its messages on its own thread until the host's window
// embeds the view, then on the host's run loop; both are driven here.
namespace
{
    constexpr int processorParameterCount = 23;

    struct Snapshot
    {
        std::vector<float> values;
        juce::MemoryBlock state;
    };

    Snapshot takeSnapshot (juce::AudioPluginInstance& instance)
    {
        Snapshot snapshot;
        for (int i = 0; i < processorParameterCount; ++i)
            snapshot.values.push_back (instance.getParameters()[i]->getValue());
        instance.getStateInformation (snapshot.state);
        return snapshot;
    }

    // Blocks processed on a thread of their own, as a host's audio thread does.
    class AudioThread
    {
    public:
        explicit AudioThread (juce::AudioPluginInstance& instanceToPlay) : instance (instanceToPlay)
        {
            thread = std::thread ([this]
            {
                juce::AudioBuffer<float> block (2, 512);
                juce::MidiBuffer midi;
                while (! stopping)
                {
                    block.clear();
                    instance.processBlock (block, midi);
                    ++blocksProcessed;
                    std::this_thread::sleep_for (std::chrono::milliseconds (2));
                }
            });
        }

        ~AudioThread()
        {
            stopping = true;
            thread.join();
        }

        // Waits until blocks processed from now on have carried the host's
        // pending parameter values to the plug-in.
        void waitForBlocks (int count)
        {
            const auto target = blocksProcessed + count;
            while (blocksProcessed < target)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

    private:
        juce::AudioPluginInstance& instance;
        std::atomic<bool> stopping { false };
        std::atomic<int> blocksProcessed { 0 };
        std::thread thread;
    };

    // The module's own message thread runs while the host sleeps; the host's
    // run loop runs the module's messages once the view is embedded.
    void letTheModulesThreadRun()  { juce::Thread::sleep (300); }
    void runHostLoop (int ms)      { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    void expectUnchanged (juce::AudioPluginInstance& instance, const Snapshot& before,
                          const velmora::test::HostView& reports, const char* step)
    {
        SCOPED_TRACE (step);
        const auto now = takeSnapshot (instance);
        for (int i = 0; i < processorParameterCount; ++i)
            EXPECT_EQ (now.values[(size_t) i], before.values[(size_t) i])
                << instance.getParameters()[i]->getName (64);
        EXPECT_TRUE (now.state == before.state) << "the saved project changed";
        EXPECT_EQ (reports.changes.load(), 0) << "the host was told of parameter changes";
        EXPECT_EQ (reports.gestures.load(), 0) << "the host was told of gestures";
    }

    std::unique_ptr<juce::AudioProcessorEditor> openWindow (juce::AudioPluginInstance& instance,
                                                            const Snapshot& before, const velmora::test::HostView& reports)
    {
        std::unique_ptr<juce::AudioProcessorEditor> window (instance.createEditorIfNeeded());
        if (window == nullptr)
            return nullptr;

        letTheModulesThreadRun();
        expectUnchanged (instance, before, reports, "view created, not yet embedded");

        window->addToDesktop (0);
        window->setVisible (true);
        runHostLoop (300);
        expectUnchanged (instance, before, reports, "view embedded in the host's window");
        return window;
    }

    void closeWindow (std::unique_ptr<juce::AudioProcessorEditor> window)
    {
        // Let the host side's deferred calls into the window run before it goes.
        runHostLoop (300);
        window.reset();
        runHostLoop (100);
        letTheModulesThreadRun();
    }

    void openingTheWindowChangesNothing (bool audioRunning)
    {
        auto instance = loadInstance();
        ASSERT_NE (instance, nullptr);

        std::unique_ptr<AudioThread> audio;
        if (audioRunning)
            audio = std::make_unique<AudioThread> (*instance);

        // Factory preset 0: several small knobs' parameters are far from the
        // middle of their range, where a control's own start value would sit.
        const auto depth = instance->getParameters()[4];
        ASSERT_EQ (depth->getName (64), "Depth");
        ASSERT_NEAR (depth->getValue(), 0.9f, 1.0e-6f);

        auto before = takeSnapshot (*instance);
        velmora::test::HostView reports (*instance);

        ASSERT_TRUE (instance->hasEditor());
        letTheModulesThreadRun();
        runHostLoop (100);
        expectUnchanged (*instance, before, reports, "asked whether there is an editor");

        auto window = openWindow (*instance, before, reports);
        ASSERT_NE (window, nullptr);

        for (const auto& size : { juce::Point<int> (1475, 900), juce::Point<int> (885, 540), juce::Point<int> (1180, 720) })
        {
            window->setSize (size.x, size.y);
            runHostLoop (150);
        }
        expectUnchanged (*instance, before, reports, "resized");

        closeWindow (std::move (window));
        expectUnchanged (*instance, before, reports, "closed");

        // The host's automation moves some parameters, the depth knob's among them.
        const std::pair<int, float> automation[] = { { 0, 0.123f }, { 2, 0.031f }, { 4, 0.217f }, { 13, 0.864f }, { 16, 1.0f } };
        for (const auto& [index, value] : automation)
            instance->getParameters()[index]->setValue (value);

        if (audio != nullptr)
            audio->waitForBlocks (3);
        else
            render (*instance, 3, 512);

        runHostLoop (100);
        const auto automated = takeSnapshot (*instance);
        for (const auto& [index, value] : automation)
            EXPECT_EQ (automated.values[(size_t) index], value);
        EXPECT_FALSE (automated.state == before.state) << "the automation did not reach the plug-in";
        reports.changes = 0;
        reports.gestures = 0;

        window = openWindow (*instance, automated, reports);
        ASSERT_NE (window, nullptr);
        closeWindow (std::move (window));
        expectUnchanged (*instance, automated, reports, "reopened and closed");

        audio.reset();
        instance->releaseResources();
    }
}

TEST (HostWindowSideEffects, OpeningResizingAndClosingChangeNoParameterAndNoProject)
{
    openingTheWindowChangesNothing (false);
}

TEST (HostWindowSideEffects, NothingChangesWhileTheHostPlaysAudio)
{
    openingTheWindowChangesNothing (true);
}
