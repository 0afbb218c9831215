/*
 * Lists this process's threads from a system-wide snapshot, keeping those whose owner process
 * matches, and posts a close and a No click to each window of a given thread that has an owner
 * window; both exist only in Windows builds.
 */
#include "SystemDialogThreads.h"

#if JUCE_WINDOWS
 #include <windows.h>
 #include <tlhelp32.h>

namespace velmora
{
    std::vector<ThreadId> threadsOfThisProcess()
    {
        std::vector<ThreadId> threads;
        const auto snapshot = CreateToolhelp32Snapshot (TH32CS_SNAPTHREAD, 0);
        if (snapshot == INVALID_HANDLE_VALUE)
            return threads;

        THREADENTRY32 entry {};
        // Thread32First fails unless the entry's size field is set first.
        entry.dwSize = sizeof (entry);
        for (auto more = Thread32First (snapshot, &entry); more; more = Thread32Next (snapshot, &entry))
            if (entry.th32OwnerProcessID == GetCurrentProcessId())
                threads.push_back (entry.th32ThreadID);

        CloseHandle (snapshot);
        return threads;
    }

    namespace
    {
        BOOL CALLBACK dismissIfOwned (HWND window, LPARAM)
        {
            if (GetWindow (window, GW_OWNER) != nullptr)
            {
                // A box with a Cancel button takes the close; one that asks
                // yes or no, as whether to replace a file, takes No.
                PostMessageW (window, WM_CLOSE, 0, 0);
                PostMessageW (window, WM_COMMAND, MAKEWPARAM (IDNO, BN_CLICKED), 0);
            }
            // TRUE continues the enumeration over the thread's other windows.
            return TRUE;
        }
    }

    void dismissOwnedWindowsOfThread (ThreadId thread)
    {
        EnumThreadWindows (thread, dismissIfOwned, 0);
    }
}
#endif
