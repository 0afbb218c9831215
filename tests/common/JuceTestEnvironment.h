#pragma once

#include <memory>
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

namespace velmora::test
{
    // The message manager (and, for components, the desktop) that every JUCE
    // object in the tests relies on, as inside a host.
    class JuceTestEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override { initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
        void TearDown() override { initialiser.reset(); }

    private:
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
    };
}
