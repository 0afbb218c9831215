#pragma once

#include <optional>

#include <juce_core/juce_core.h>

namespace velmora
{
    // Holds `file` against every other holder of a lock on it, in this
    // process or another, while it lives: an advisory lock (flock on POSIX,
    // LockFileEx on Windows) on a lock file beside it, made when missing and
    // left there. A file replaced by a rename cannot carry the lock itself.
    // The system drops the lock when its holder ends, however it ends, so a
    // lock file left behind never blocks anyone.
    //
    // Waits at most `timeout` for a lock someone else holds. A lock that
    // cannot be had at all is not waited for: a lock file that cannot be made
    // or opened (no right to it; a folder, a pipe or a link at its name, which
    // is never followed), a file system without locks, or a file beside which
    // no lock file is made: one that is no regular file (a folder, a device),
    // or in a folder whose limit on names leaves no room for the lock file's.
    class FileLock
    {
    public:
        FileLock (const juce::File& file, juce::RelativeTime timeout);
        ~FileLock();

        FileLock (const FileLock&) = delete;
        FileLock& operator= (const FileLock&) = delete;

        bool isHeld() const noexcept              { return state == State::held; }

        // Another holder kept it for the whole wait.
        bool isHeldElsewhere() const noexcept     { return state == State::heldElsewhere; }

        // ".<name>.lock" in the file's folder. Where that would be longer
        // than the folder allows, the name is cut and a hash of the whole
        // name added: ".<start of name>.<16 hex digits>.lock"; nothing where
        // even that would be, with nothing of the name left.
        static std::optional<juce::File> lockFileFor (const juce::File& file);

    private:
        enum class State { held, heldElsewhere, unavailable };
        enum class Attempt { taken, heldElsewhere, refused };

        template <typename TryLock>
        static State lockBefore (juce::RelativeTime timeout, TryLock&& tryLock);

       #if JUCE_WINDOWS
        void* handle = nullptr;
       #else
        int descriptor = -1;
       #endif
        State state = State::unavailable;
    };
}
