#include <cstdlib>
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "XErrorHandler.h"

int main (int argc, char** argv)
{
    // The plug-in reads and writes the user's preset folder under HOME.
    char pattern[] = "/tmp/velmora-host-home-XXXXXX";
    if (mkdtemp (pattern) == nullptr)
        return 2;
    setenv ("HOME", pattern, 1);
    setenv ("XDG_CONFIG_HOME", (std::string (pattern) + "/.config").c_str(), 1);

    for (int i = 1; i < argc; ++i)
        if (juce::String (argv[i]).startsWith ("--plugin="))
            setenv ("VELMORA_TEST_BUNDLE", juce::String (argv[i]).fromFirstOccurrenceOf ("=", false, false).toRawUTF8(), 1);

    ::testing::InitGoogleTest (&argc, argv);
    velmora::host::installForgivingXErrorHandler();
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
