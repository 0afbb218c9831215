#pragma once

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace velmora::test
{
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
}
