#pragma once

#include <cstdlib>
#include <string>
#include <unistd.h>

// The processor reads and writes its preset folder: keep the user's own out of it.
inline void useScratchHome()
{
    std::string folder = "/tmp/velmora-bench-home-XXXXXX";
    if (mkdtemp (folder.data()) == nullptr)
        std::exit (1);
    setenv ("HOME", folder.c_str(), 1);
    setenv ("XDG_CONFIG_HOME", (folder + "/.config").c_str(), 1);
}
