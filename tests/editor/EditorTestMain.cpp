#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "TestHome.h"
#include "VirtualDisplay.h"

namespace
{
    // Components need the message manager and the desktop, as inside a host.
    class JuceGuiEnvironment : public ::testing::Environment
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
    // The processor reads and writes the user's preset folder under HOME.
    velmora::test::useFreshHome();
    velmora::test::nameWindowManagerAtoms();

    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new JuceGuiEnvironment());
    return RUN_ALL_TESTS();
}
