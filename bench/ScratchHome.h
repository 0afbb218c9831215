#pragma once

#if defined(_WIN32)
// Windows takes the user application-data folder from the account's profile,
// not from the environment, so it cannot be moved here: the benchmark uses
// the user's own Velmora folder as loading the plug-in does, reading it and at
// most creating the empty preset folder. It plays factory presets only.
inline void useScratchHome() {}
#else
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
#endif
