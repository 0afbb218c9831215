#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#if ! JUCE_WINDOWS
 #include <unistd.h>
#endif

namespace velmora::test
{
   #if JUCE_WINDOWS
    // Windows takes the user application-data folder from the account's
    // profile, not from the environment, so a test cannot move it. Instead
    // the tests run in a throw-away Wine prefix made for each run by the test
    // script, which says so in VELMORA_DISPOSABLE_PROFILE, and Velmora's folder
    // in that profile is emptied here. Returns a fresh temporary folder for the
    // test's own files.
    inline std::string useFreshHome()
    {
        if (juce::SystemStats::getEnvironmentVariable ("VELMORA_DISPOSABLE_PROFILE", {}) != "1")
        {
            std::fputs ("These tests empty Velmora's folder in the user profile: run them through "
                        "scripts/build-and-test.sh, which gives them a throw-away Wine prefix.\n", stderr);
            std::abort();
        }

        juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
            .getChildFile ("Tessavane/Velmora")
            .deleteRecursively();

        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("velmora-test-home", {}, false);
        if (! folder.createDirectory())
            std::abort();
        return folder.getFullPathName().toStdString();
    }

    // The user application-data folder, as the shell names it.
    inline juce::File userDataFolder (const std::string&)
    {
        return juce::File (juce::SystemStats::getEnvironmentVariable ("APPDATA", {}));
    }
   #else
    // Points HOME (where JUCE on Linux finds the user application-data folder)
    // and XDG_CONFIG_HOME at a fresh temporary folder; returns that folder.
    inline std::string useFreshHome()
    {
        std::string pattern = "/tmp/velmora-test-home-XXXXXX";
        if (mkdtemp (pattern.data()) == nullptr)
            std::abort();
        setenv ("HOME", pattern.c_str(), 1);
        setenv ("XDG_CONFIG_HOME", (pattern + "/.config").c_str(), 1);
        return pattern;
    }

    // The user application-data folder for a home folder made above.
    inline juce::File userDataFolder (const std::string& home)
    {
        return juce::File (home).getChildFile (".config");
    }
   #endif

    // Gives each test an empty user preset folder, whether ctest runs it in a
    // process of its own or the whole program runs at once, as under Wine.
    class FreshHomeForEachTest : public ::testing::EmptyTestEventListener
    {
        void OnTestStart (const ::testing::TestInfo&) override { useFreshHome(); }
    };
}
