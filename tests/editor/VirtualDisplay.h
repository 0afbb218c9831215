#pragma once

namespace velmora::test
{
    // Lets the tests open windows on a bare virtual display (see VirtualDisplay.cpp).
    // Call before JUCE opens its own connection to the display.
    void nameWindowManagerAtoms();

    // Other test programs share the display, and a window of theirs that the
    // framework asks about (the one holding the input focus, say) may be gone
    // by the time the server answers: that error alone is let pass, where
    // Xlib's default handler would end the process. Call before JUCE starts.
    void forgiveErrorsAboutVanishedWindows();
}
