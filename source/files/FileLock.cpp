#include "FileLock.h"

#include "ChildFile.h"

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/file.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace velmora
{
    namespace
    {
        // Asks again and again until the deadline: neither system can wait
        // for a lock with a time limit.
        template <typename TryLock>
        bool lockBefore (juce::RelativeTime timeout, TryLock&& tryLock)
        {
            const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeout.inMilliseconds();
            int pause = 1;
            for (;;)
            {
                if (tryLock())
                    return true;
                if (juce::Time::getMillisecondCounterHiRes() + pause > deadline)
                    return false;
                juce::Thread::sleep (pause);
                pause = juce::jmin (2 * pause, 16);
            }
        }
    }

    juce::File FileLock::lockFileFor (const juce::File& file)
    {
        return childFileNamed (file.getParentDirectory(), "." + file.getFileName() + ".lock");
    }

   #if JUCE_WINDOWS
    FileLock::FileLock (const juce::File& file, juce::RelativeTime timeout)
    {
        const auto attributes = GetFileAttributesW (file.getFullPathName().toWideCharPointer());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return;

        // Hidden, as the leading dot hides it elsewhere.
        const auto opened = CreateFileW (lockFileFor (file).getFullPathName().toWideCharPointer(),
                                         GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (opened == INVALID_HANDLE_VALUE)
            return;
        handle = opened;

        // Each handle holds its own locks, so two instances in one process
        // keep each other out as two processes do.
        held = lockBefore (timeout, [this]
        {
            OVERLAPPED start {};
            return LockFileEx (handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &start) != 0;
        });
    }

    FileLock::~FileLock()
    {
        // Closing the handle drops the lock.
        if (handle != nullptr)
            CloseHandle (handle);
    }
   #else
    FileLock::FileLock (const juce::File& file, juce::RelativeTime timeout)
    {
        struct stat info {};
        if (::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? ! S_ISREG (info.st_mode) : errno != ENOENT)
            return;

        // Never through a link or into anything but a plain file. A lock file
        // made by another user may be read-only here, which locks as well.
        const auto path = lockFileFor (file).getFullPathName();
        const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
        descriptor = ::open (path.toRawUTF8(), O_RDWR | O_CREAT | flags, 0666);
        if (descriptor < 0 && errno == EACCES)
            descriptor = ::open (path.toRawUTF8(), O_RDONLY | flags);

        if (descriptor < 0 || ::fstat (descriptor, &info) != 0 || ! S_ISREG (info.st_mode))
            return;

        // flock belongs to the open file, not to the process as fcntl's locks
        // do: two instances in one process keep each other out too.
        held = lockBefore (timeout, [this]
        {
            while (::flock (descriptor, LOCK_EX | LOCK_NB) != 0)
                if (errno != EINTR)
                    return false;
            return true;
        });
    }

    FileLock::~FileLock()
    {
        // Closing the descriptor drops the lock.
        if (descriptor >= 0)
            ::close (descriptor);
    }
   #endif
}
