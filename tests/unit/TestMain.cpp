#include <cstdlib>
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "TestHome.h"

namespace
{
    // Every JUCE object below needs a message manager, as inside a host.
    class JuceEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override { initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
        void TearDown() override { initialiser.reset(); }

    private:
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
    };
}

int main (int argc, char** argv)
{
    // The processor reads and writes the user's preset folder:
    // never let a test run reach the real one.
    velmora::test::useFreshHome();

    ::testing::InitGoogleTest (&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append (new velmora::test::FreshHomeForEachTest());
    ::testing::AddGlobalTestEnvironment (new JuceEnvironment());
    return RUN_ALL_TESTS();
}
