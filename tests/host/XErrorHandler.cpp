// Kept apart from the JUCE sources: Xlib's macros (None, Bool, Status) clash with them.
#include "XErrorHandler.h"

#if defined(__linux__)
 #include <X11/Xlib.h>
#endif

namespace velmora::host
{
    void installForgivingXErrorHandler()
    {
       #if defined(__linux__)
        XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
       #endif
    }
}
