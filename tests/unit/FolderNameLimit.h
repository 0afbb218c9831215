#pragma once

#include <optional>

#include <juce_core/juce_core.h>

#if ! JUCE_WINDOWS
namespace velmora::test
{
    // Makes every folder in this process take names of at most `bytes` while
    // it is alive, as a file system with a short limit does (the system asks
    // pathconf; the test program's own stands in for the C library's, so the
    // code under test is unchanged). Only what the code asks is emulated:
    // the file system itself still takes longer names.
    class ScopedFolderNameLimit
    {
    public:
        explicit ScopedFolderNameLimit (int bytes);
        ~ScopedFolderNameLimit();

        ScopedFolderNameLimit (const ScopedFolderNameLimit&) = delete;
        ScopedFolderNameLimit& operator= (const ScopedFolderNameLimit&) = delete;

        // The limit of the one alive; nothing when none is.
        static std::optional<int> current();
    };
}
#endif
