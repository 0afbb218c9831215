#pragma once

#include <functional>

namespace velmora::test
{
    // Runs the message loop for a while, as a host's would between callbacks:
    // timers fire and asynchronous notifications arrive.
    void pumpMessages (int milliseconds);

    // Runs it until `condition` holds or `timeoutMilliseconds` have passed;
    // tells whether it held.
    bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 2000);
}
