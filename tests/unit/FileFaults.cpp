#include "FileFaults.h"

#include <gtest/gtest.h>

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <csignal>
 #include <cstdio>
 #include <sys/resource.h>
#endif

namespace velmora::test
{
   #if JUCE_WINDOWS
    namespace
    {
        // Wine's ReplaceFile first moves the old file aside to an empty
        // "rf*.tmp" it makes beside it, and leaves that behind when the move
        // fails; Windows itself leaves nothing.
        juce::Array<juce::File> replaceLeftovers (const juce::File& folder)
        {
            juce::Array<juce::File> found;
            for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "rf*.tmp", juce::File::findFiles))
                if (entry.getFileSize() == 0)
                    found.add (entry.getFile());
            return found;
        }
    }

    struct ScopedReplaceFailure::Restore
    {
        HANDLE handle;
        juce::File folder;
        juce::Array<juce::File> leftoversBefore;

        ~Restore()
        {
            CloseHandle (handle);
            for (const auto& file : replaceLeftovers (folder))
                if (! leftoversBefore.contains (file))
                    file.deleteFile();
        }
    };

    ScopedReplaceFailure::ScopedReplaceFailure (const juce::File& target, std::size_t)
    {
        const auto handle = CreateFileW (target.getFullPathName().toWideCharPointer(), GENERIC_READ, 0,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            ADD_FAILURE() << "cannot hold " << target.getFullPathName() << " open";
        else
            restore.reset (new Restore { handle, target.getParentDirectory(), replaceLeftovers (target.getParentDirectory()) });
    }
   #else
    struct ScopedReplaceFailure::Restore
    {
        rlimit limit;
        void (*handler) (int);

        ~Restore()
        {
            setrlimit (RLIMIT_FSIZE, &limit);
            std::signal (SIGXFSZ, handler);
        }
    };

    ScopedReplaceFailure::ScopedReplaceFailure (const juce::File&, std::size_t bytesThatFit)
    {
        std::fflush (stdout);
        std::fflush (stderr);
        rlimit previous {};
        getrlimit (RLIMIT_FSIZE, &previous);
        restore.reset (new Restore { previous, std::signal (SIGXFSZ, SIG_IGN) });

        auto limited = previous;
        limited.rlim_cur = (rlim_t) bytesThatFit;
        setrlimit (RLIMIT_FSIZE, &limited);
    }
   #endif

    ScopedReplaceFailure::~ScopedReplaceFailure() = default;
}
