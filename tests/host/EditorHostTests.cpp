#include <gtest/gtest.h>

#include "HostHarness.h"

using namespace velmora::host;

TEST (HostEditor, OpensResizesAndClosesInAHostWindow)
{
    auto instance = loadInstance();
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (instance->hasEditor());

    std::unique_ptr<juce::AudioProcessorEditor> window (instance->createEditorIfNeeded());
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getWidth(), 1180);
    EXPECT_EQ (window->getHeight(), 720);

    // The host's window embeds the plug-in's view once it is on screen.
    window->addToDesktop (0);
    window->setVisible (true);
    runMessageLoop (200);
    EXPECT_EQ (window->getWidth(), 1180);
    EXPECT_EQ (window->getHeight(), 720);

    // The host asks for sizes; the view keeps its aspect and its limits.
    struct Request { int width, height; juce::Rectangle<int> given; };

    window->setSize (1400, 1400);
    runMessageLoop (100);
    EXPECT_NEAR ((double) window->getWidth() / window->getHeight(), 1180.0 / 720.0, 0.01);

    for (const auto& request : { Request { 1475, 900, { 1475, 900 } },
                                 Request { 600, 300, { 885, 540 } },
                                 Request { 3000, 2000, { 2360, 1440 } },
                                 Request { 1180, 720, { 1180, 720 } } })
    {
        window->setSize (request.width, request.height);
        runMessageLoop (100);
        EXPECT_EQ (window->getLocalBounds(), request.given) << request.width << " x " << request.height;
    }

    // JUCE 7's host side answers the embedded view's configure events with a
    // deferred call into the window: let those run before the window goes.
    runMessageLoop (400);
    window.reset();
    runMessageLoop (100);
    EXPECT_EQ (instance->getActiveEditor(), nullptr);
}

TEST (HostEditor, ReopensAsOftenAsTheUserAsksAndThePluginPlaysOn)
{
    auto instance = loadInstance();
    ASSERT_NE (instance, nullptr);

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        std::unique_ptr<juce::AudioProcessorEditor> window (instance->createEditorIfNeeded());
        ASSERT_NE (window, nullptr);
        window->addToDesktop (0);
        window->setVisible (true);
        runMessageLoop (200);
        EXPECT_EQ (window->getWidth(), 1180);

        window.reset();
        runMessageLoop (100);
        EXPECT_EQ (instance->getActiveEditor(), nullptr);
    }

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    const auto audio = render (*instance, 20, 512, midi);
    EXPECT_GT (audio.getMagnitude (0, audio.getNumSamples()), 0.0f);
    instance->releaseResources();
}
