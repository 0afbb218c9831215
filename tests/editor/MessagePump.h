#pragma once

namespace velmora::test
{
    // Runs the message loop for a while, as a host's would between callbacks:
    // timers fire and asynchronous notifications arrive.
    void pumpMessages (int milliseconds);
}
