#include "VirtualDisplay.h"

#include <chrono>
#include <initializer_list>
#include <memory>
#include <thread>

#include <X11/Xlib.h>

namespace velmora::test
{
    // JUCE 7 writes the window-manager protocol atoms onto every new window
    // without checking that they exist. On a virtual display with no window
    // manager nobody has named them yet, so the server refuses the window
    // (BadAtom) and Xlib ends the process. Naming them first avoids that; the
    // connection stays open for the whole run, because the server forgets its
    // atoms when its last client leaves.
    void nameWindowManagerAtoms()
    {
        struct CloseDisplay
        {
            void operator() (Display* display) const { XCloseDisplay (display); }
        };

        // A server busy with many test programs may turn a connection away
        // for a moment; the framework's own would then find no atoms.
        static std::unique_ptr<Display, CloseDisplay> connection = []
        {
            for (int attempt = 0; attempt < 50; ++attempt)
            {
                if (auto* display = XOpenDisplay (nullptr))
                    return std::unique_ptr<Display, CloseDisplay> (display);
                std::this_thread::sleep_for (std::chrono::milliseconds (100));
            }
            return std::unique_ptr<Display, CloseDisplay>();
        }();

        if (connection == nullptr)
            return;

        for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW",
                            "_NET_WM_PING", "WM_CHANGE_STATE", "WM_STATE" })
            XInternAtom (connection.get(), name, False);
    }

    void forgiveErrorsAboutVanishedWindows()
    {
        static XErrorHandler previous = nullptr;
        previous = XSetErrorHandler ([] (Display* display, XErrorEvent* error)
        {
            if (error->error_code == BadWindow)
                return 0;
            return previous != nullptr ? previous (display, error) : 0;
        });
    }
}
