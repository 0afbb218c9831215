#include "FileLock.h"

#include "ChildFile.h"
#include "FileNameLength.h"

#if JUCE_WINDOWS
 #include <windows.h>
 #include "WindowsPaths.h"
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
        // FNV-1a of the name's UTF-8: the same in every process, on every
        // platform, so all of them lock the same file.
        juce::String nameHash (const juce::String& name)
        {
            juce::uint64 hash = 14695981039346656037ull;
            for (auto* byte = name.toRawUTF8(); *byte != 0; ++byte)
                hash = (hash ^ (juce::uint8) *byte) * 1099511628211ull;
            return juce::String::toHexString ((juce::int64) hash).paddedLeft ('0', 16);
        }
    }

    std::optional<juce::File> FileLock::lockFileFor (const juce::File& file)
    {
        const auto folder = file.getParentDirectory();
        const auto name = file.getFileName();

        const auto plain = "." + name + ".lock";
        if (fitsFileNameLimit (folder, plain))
            return childFileNamed (folder, plain);

        return childFileWithinNameLimit (folder, ".", name, "." + nameHash (name) + ".lock");
    }

    // Asks again and again until the deadline: neither system can wait for a
    // lock with a time limit.
    template <typename TryLock>
    FileLock::State FileLock::lockBefore (juce::RelativeTime timeout, TryLock&& tryLock)
    {
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeout.inMilliseconds();
        int pause = 1;
        for (;;)
        {
            switch (tryLock())
            {
                case Attempt::taken:          return State::held;
                case Attempt::refused:        return State::unavailable;
                case Attempt::heldElsewhere:  break;
            }

            if (juce::Time::getMillisecondCounterHiRes() + pause > deadline)
                return State::heldElsewhere;
            juce::Thread::sleep (pause);
            pause = juce::jmin (2 * pause, 16);
        }
    }

   #if JUCE_WINDOWS
    FileLock::FileLock (const juce::File& file, juce::RelativeTime timeout)
    {
        const auto attributes = GetFileAttributesW (file.getFullPathName().toWideCharPointer());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return;

        const auto lockFile = lockFileFor (file);
        if (! lockFile.has_value())
            return;

        // Hidden, as the leading dot hides it elsewhere; a link at its name is
        // opened itself, never followed. A lock file another user made may
        // be read-only here, which locks as well.
        const auto path = unlimitedPath (*lockFile);
        const auto open = [&path] (DWORD access, DWORD disposition)
        {
            return CreateFileW (path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, disposition, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        };

        state = lockBefore (timeout, [&]
        {
            if (handle == nullptr)
            {
                auto opened = open (GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
                if (opened == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
                    opened = open (GENERIC_READ, OPEN_EXISTING);

                // A program that opened the lock file for itself alone holds it too.
                if (opened == INVALID_HANDLE_VALUE)
                    return GetLastError() == ERROR_SHARING_VIOLATION ? Attempt::heldElsewhere : Attempt::refused;
                handle = opened;

                BY_HANDLE_FILE_INFORMATION information {};
                if (! GetFileInformationByHandle (handle, &information)
                    || (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
                    return Attempt::refused;
            }

            // Each handle holds its own locks, so two instances in one process
            // keep each other out as two processes do.
            OVERLAPPED start {};
            if (LockFileEx (handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &start) != 0)
                return Attempt::taken;
            return GetLastError() == ERROR_LOCK_VIOLATION ? Attempt::heldElsewhere : Attempt::refused;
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

        const auto lockFile = lockFileFor (file);
        if (! lockFile.has_value())
            return;

        // Never through a link or into anything but a plain file. A lock file
        // made by another user may be read-only here, which locks as well.
        const auto path = lockFile->getFullPathName();
        const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
        const auto open = [&path] (int access)
        {
            int opened;
            do
                opened = ::open (path.toRawUTF8(), access | flags, 0666);
            while (opened < 0 && errno == EINTR);
            return opened;
        };

        descriptor = open (O_RDWR | O_CREAT);
        if (descriptor < 0 && errno == EACCES)
            descriptor = open (O_RDONLY);

        if (descriptor < 0 || ::fstat (descriptor, &info) != 0 || ! S_ISREG (info.st_mode))
            return;

        // flock belongs to the open file, not to the process as fcntl's locks
        // do: two instances in one process keep each other out too. Only
        // another holder makes it wait; a file system that cannot lock
        // (ENOLCK, EOPNOTSUPP) will not lock at the next attempt either.
        state = lockBefore (timeout, [this]
        {
            while (::flock (descriptor, LOCK_EX | LOCK_NB) != 0)
                if (errno != EINTR)
                    return errno == EWOULDBLOCK ? Attempt::heldElsewhere : Attempt::refused;
            return Attempt::taken;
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
