// Kept apart from the JUCE sources: Xlib's macros (None, Bool, Status) clash with them.
#include "XErrorHandler.h"

#include <X11/Xlib.h>

namespace velmora::host
{
    void installForgivingXErrorHandler()
    {
        XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
    }
}
