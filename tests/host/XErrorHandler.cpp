#include "XErrorHandler.h"

// Kept apart from JUCE's headers: Xlib's macros (None, Bool, Status) clash with them.
#if defined(__linux__)
 #include <X11/Xlib.h>
#endif

namespace velmora::host
{
    void keepGoingOnXErrors()
    {
       #if defined(__linux__)
        XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
       #endif
    }
}
