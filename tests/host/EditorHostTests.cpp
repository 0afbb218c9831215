#include <gtest/gtest.h>

#include "HostHarness.h"

using namespace velmora::host;

TEST (EditorHost, OpensInAHostWindowAndClosesTwice)
{
    auto instance = loadInstance();
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (instance->hasEditor());

    // Hosts open and close the window as often as the user asks.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        std::unique_ptr<juce::AudioProcessorEditor> window (instance->createEditorIfNeeded());
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (instance->getActiveEditor(), window.get());

        // On the desktop the host side attaches the plug-in's view and takes its size.
        window->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window->setVisible (true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        EXPECT_GE (window->getWidth(), 100);
        EXPECT_GE (window->getHeight(), 100);

        window->removeFromDesktop();
        window.reset();
        EXPECT_EQ (instance->getActiveEditor(), nullptr);
    }

    // The instance plays on once its window is gone.
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    const auto audio = render (*instance, 20, 512, midi);
    EXPECT_GT (audio.getMagnitude (0, audio.getNumSamples()), 0.0f);
    instance->releaseResources();
}
