#pragma once

namespace velmora::host
{
    // Opening a plug-in window on a bare X server (no window manager) draws X
    // protocol errors that end the process under Xlib's default handler; a
    // JUCE application would install a forgiving one, this console host does
    // it here. Call before JUCE opens the display.
    void installForgivingXErrorHandler();
}
