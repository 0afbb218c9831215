#pragma once

#include <juce_core/juce_core.h>

#if JUCE_WINDOWS
 #include <vector>

// Windows shows the framework's file dialog on a thread the framework starts
// for it, and the questions the dialog asks on the way (whether to replace a
// file) as windows of that thread, owned by the dialog. Closing the dialog
// leaves such a question open, and the framework waits for the thread until
// it is answered.
namespace velmora
{
    using ThreadId = unsigned long;

    // The threads of this process now.
    std::vector<ThreadId> threadsOfThisProcess();

    // Closes, unanswered, every window that a window of the thread owns.
    void dismissOwnedWindowsOfThread (ThreadId thread);
}
#endif
