/*
 * Makes replacing a file fail for a test, and makes a child process leave the temporary file of a
 * replace that was killed mid-write. On Windows, ScopedReplaceFailure holds the target open with
 * no sharing, and its Restore closes that handle and deletes only the empty "rf*.tmp" leftovers
 * that appeared while it was alive. Elsewhere it lowers this process's soft file-size limit and
 * ignores SIGXFSZ, so writes past the limit fail short, and Restore puts the old limit and handler
 * back. leftoverOfAKilledReplace runs the "killed-replace" child role and returns the first file
 * that appeared beside the target.
 */
#include "FileFaults.h"

#include "ChildProcesses.h"
#include "FolderNameLimit.h"
#include "SafeFileWrite.h"

#include <gtest/gtest.h>

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <csignal>
 #include <cstdio>
 #include <sys/prctl.h>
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
            // Only the folder's own files are listed, not subfolders, and the caller compares them
            // against a list taken earlier, so leftovers that were there before are never touched.
            for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "rf*.tmp", juce::File::findFiles))
                if (entry.getFileSize() == 0)
                    found.add (entry.getFile());
            return found;
        }
    }

    struct ScopedReplaceFailure::Restore
    {
        // Opened with share mode 0, so while it stays open every other open of the target is
        // refused, including the one the replace makes.
        HANDLE handle;
        juce::File folder;
        // Taken when the failure starts, so the destructor deletes only the leftovers made while
        // this object was alive.
        juce::Array<juce::File> leftoversBefore;

        ~Restore()
        {
            // The target is released before the cleanup, so it can be replaced again once this
            // object is gone.
            CloseHandle (handle);
            for (const auto& file : replaceLeftovers (folder))
                if (! leftoversBefore.contains (file))
                    file.deleteFile();
        }
    };

    // The byte count is not used here: the exclusive open makes the replace fail whatever size it
    // writes.
    ScopedReplaceFailure::ScopedReplaceFailure (const juce::File& target, std::size_t)
    {
        const auto handle = CreateFileW (target.getFullPathName().toWideCharPointer(), GENERIC_READ, 0,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        // When the open fails, no Restore is made and the test is marked failed, so the destructor
        // has nothing to undo.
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
        // Output already buffered is written while no limit applies; if stdout or stderr goes to a
        // regular file, it too would be cut once the limit is set.
        std::fflush (stdout);
        std::fflush (stderr);
        rlimit previous {};
        getrlimit (RLIMIT_FSIZE, &previous);
        // The old limit and the handler returned by std::signal are saved before anything changes;
        // ignoring SIGXFSZ makes a write past the limit fail short instead of ending the process.
        restore.reset (new Restore { previous, std::signal (SIGXFSZ, SIG_IGN) });

        auto limited = previous;
        // Only the soft limit drops, so Restore can raise it again; with bytesThatFit 100, no
        // write takes any regular file past 100 bytes.
        limited.rlim_cur = (rlim_t) bytesThatFit;
        setrlimit (RLIMIT_FSIZE, &limited);
    }
   #endif

    // Defaulted here, where Restore is a complete type, because the unique_ptr has to see the full
    // type to delete it.
    ScopedReplaceFailure::~ScopedReplaceFailure() = default;

   #if ! JUCE_WINDOWS
    namespace
    {
        //   killed-replace <target> [folder name limit]
        const ChildRoleRegistration killedReplace ("killed-replace", [] (const juce::StringArray& args)
        {
            // Killed, without a core dump, by the write that passes the limit.
            prctl (PR_SET_DUMPABLE, 0);
            // The parent ignores this signal, so the child sets the default action back, and that
            // action ends the process.
            std::signal (SIGXFSZ, SIG_DFL);
            // The 4096 bytes written below cannot fit in 100, so the write that crosses the limit
            // ends the child partway through the replace.
            const rlimit limit { 100, 100 };
            setrlimit (RLIMIT_FSIZE, &limit);

            // The parent passes its emulated name limit as a second argument, so the replace sees
            // the same limit that the parent's code does.
            std::optional<ScopedFolderNameLimit> nameLimit;
            if (args.size() > 1)
                nameLimit.emplace (args[1].getIntValue());

            const std::string data (4096, 'x');
            velmora::replaceFileSafely (juce::File (args[0]), data.data(), data.size());
            return 0;
        });
    }

    std::optional<juce::File> leftoverOfAKilledReplace (const juce::File& target, juce::RelativeTime age)
    {
        const auto folder = target.getParentDirectory();
        // Listed before the child runs, so that any file found afterwards is one the killed
        // replace left.
        const auto before = folder.findChildFiles (juce::File::findFiles, false, "*");

        juce::StringArray arguments (target.getFullPathName());
        // current() only knows the limit of this process, so the limit is passed on to the child
        // as an argument.
        if (const auto nameLimit = ScopedFolderNameLimit::current())
            arguments.add (juce::String (*nameLimit));

        Child child ("killed-replace", arguments);
        // The exit code is only used in the failure message below.
        const auto code = child.finish();

        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*"))
            if (! before.contains (file))
            {
                // Dated back by age from now, so tests can check how old leftovers are handled.
                file.setLastModificationTime (juce::Time::getCurrentTime() - age);
                return file;
            }

        ADD_FAILURE() << "the killed replace left nothing (exit code " << code << "): " << child.output();
        return std::nullopt;
    }
   #endif
}
