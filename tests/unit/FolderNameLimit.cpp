/*
 * Emulates a short folder name limit: the program's own pathconf answers _PC_NAME_MAX with the
 * limit a ScopedFolderNameLimit set, and passes every other question to the next pathconf that
 * dlsym finds. The limit is one atomic shared by all threads, and 0 means no limit.
 */
#include "FolderNameLimit.h"

#if ! JUCE_WINDOWS
 #include <atomic>
 #include <dlfcn.h>
 #include <unistd.h>

namespace
{
    std::atomic<long> emulatedLimit { 0 };
}

// Found before the C library's by every call in this program.
extern "C" long pathconf (const char* path, int name) noexcept
{
    if (const auto limit = emulatedLimit.load(); limit > 0 && name == _PC_NAME_MAX)
        return limit;

    // Looked up once, on the first call the emulated limit does not answer.
    static const auto system = reinterpret_cast<long (*) (const char*, int)> (::dlsym (RTLD_NEXT, "pathconf"));
    return system (path, name);
}

namespace velmora::test
{
    ScopedFolderNameLimit::ScopedFolderNameLimit (int bytes)   { emulatedLimit = bytes; }
    ScopedFolderNameLimit::~ScopedFolderNameLimit()            { emulatedLimit = 0; }

    std::optional<int> ScopedFolderNameLimit::current()
    {
        const auto limit = emulatedLimit.load();
        return limit > 0 ? std::optional<int> ((int) limit) : std::nullopt;
    }
}
#endif
