#pragma once

namespace velmora::test
{
    // Lets the tests open windows on a bare virtual display (see VirtualDisplay.cpp).
    // Call before JUCE opens its own connection to the display.
    void nameWindowManagerAtoms();
}
