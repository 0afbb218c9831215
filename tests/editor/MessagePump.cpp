#include "MessagePump.h"

#include <juce_events/juce_events.h>

namespace juce
{
    // The step of the message loop that MessageManager::runDispatchLoop takes;
    // its timed variant exists only where modal loops are compiled in, which
    // the plug-in does not do.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace velmora::test
{
    void pumpMessages (int milliseconds)
    {
        pumpMessagesUntil ([] { return false; }, milliseconds);
    }

    bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() >= end)
                return false;

            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        }

        return true;
    }
}
