#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "HostHarness.h"
#include "MachineDesktop.h"
#include "TestHome.h"
#include "XErrorHandler.h"

int main (int argc, char** argv)
{
    // The plug-in reads and writes the user's preset folder.
    velmora::test::useFreshHome();

    // This scan runs before InitGoogleTest, which leaves flags it does not know, such as
    // --plugin=, in argv.
    for (int i = 1; i < argc; ++i)
        if (juce::String (argv[i]).startsWith ("--plugin="))
            velmora::host::setBundlePath (juce::String (argv[i]).fromFirstOccurrenceOf ("=", false, false));

    ::testing::InitGoogleTest (&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append (new velmora::test::FreshHomeForEachTest());
   #if JUCE_LINUX
    if (auto desktop = velmora::host::MachineDesktop::fromArguments (argc, argv))
        ::testing::AddGlobalTestEnvironment (desktop.release());
   #endif
    velmora::host::installForgivingXErrorHandler();
    // Keeps JUCE's message manager alive for as long as RUN_ALL_TESTS runs.
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
