#pragma once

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
    // Waits at most `timeout` for a lock someone else holds; isHeld() tells
    // whether it was had. Never held for what is there and is no regular file
    // (a folder, a device), which is not written over: no lock file is made
    // beside it.
    class FileLock
    {
    public:
        FileLock (const juce::File& file, juce::RelativeTime timeout);
        ~FileLock();

        FileLock (const FileLock&) = delete;
        FileLock& operator= (const FileLock&) = delete;

        bool isHeld() const noexcept { return held; }

        // ".<name>.lock" in the file's folder.
        static juce::File lockFileFor (const juce::File& file);

    private:
       #if JUCE_WINDOWS
        void* handle = nullptr;
       #else
        int descriptor = -1;
       #endif
        bool held = false;
    };
}
