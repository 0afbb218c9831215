/*
 * Drives the plug-in's windows from outside the framework for GUI tests. openWindow and
 * runMessageLoopUntil serve both Linux and Windows. The X part opens a fresh display connection
 * per call and walks the window tree from the host's top-level window to the deepest viewable
 * window at a point. It tells this process's windows apart by _NET_WM_PID. Clicks and keys go out
 * as synthetic XSendEvent events, followed by XSync so they reach the server before the connection
 * closes, and pixels are read with XGetImage.
 */
#include "ModuleWindows.h"

#if JUCE_LINUX || JUCE_WINDOWS
namespace velmora::host
{
    std::unique_ptr<juce::AudioProcessorEditor> openWindow (juce::AudioPluginInstance& instance)
    {
        // The caller owns the returned editor; it is null when the instance has none.
        std::unique_ptr<juce::AudioProcessorEditor> window (instance.createEditorIfNeeded());
        if (window != nullptr)
        {
            // Style flags 0 ask the desktop for a plain window with none of the framework's title
            // bar or border options.
            window->addToDesktop (0);
            window->setVisible (true);
        }
        return window;
    }

    bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        // The condition is checked before each pump, so one that already holds returns true
        // without running the loop, and a timeout of 0 checks it once.
        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() >= deadline)
                return false;
            // Each round pumps for at most 20 ms, so the deadline is overshot by about that plus
            // one check of the condition.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        }
        return true;
    }
}
#endif

// The X side; the Win32 one is in ModuleWindowsWin32.cpp.
#if JUCE_LINUX
 #include <unistd.h>

 #include <gtest/gtest.h>
 #include <X11/Xatom.h>
 #include <X11/Xlib.h>
 #include <X11/Xutil.h>
 #include <X11/keysym.h>

namespace velmora::host
{
    namespace
    {
        // A connection of the test's own for each gesture: JUCE's is
        // private to its message loop.
        struct Connection
        {
            // XOpenDisplay(nullptr) uses the DISPLAY environment variable and yields null on
            // failure; every caller checks for that.
            Connection() : display (XOpenDisplay (nullptr)) {}
            ~Connection() { if (display != nullptr) XCloseDisplay (display); }

            // A copy would close the same display twice.
            Connection (const Connection&) = delete;
            Connection& operator= (const Connection&) = delete;

            Display* display;
        };

        // The deepest window shown at a point (in the root window's
        // coordinates) among `window` and its descendants.
        ::Window windowAt (Display* display, ::Window window, int rootX, int rootY)
        {
            // Each pass goes one level deeper, until no viewable child contains the point.
            for (;;)
            {
                ::Window root = 0, parent = 0, *children = nullptr;
                unsigned int count = 0;
                if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
                    return window;

                ::Window found = 0;
                // XQueryTree lists children from bottom to top of the stacking order, so scanning
                // from the end finds the topmost child at the point.
                for (auto i = (int) count - 1; i >= 0 && found == 0; --i)
                {
                    XWindowAttributes attributes {};
                    int x = 0, y = 0;
                    ::Window child = 0;
                    // The point lies inside when its translated coordinates fall in [0, width) x
                    // [0, height). For a child at 100,100 of size 50 x 50, root point 120,130
                    // translates to 20,30, which is inside.
                    if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable
                        && XTranslateCoordinates (display, root, children[i], rootX, rootY, &x, &y, &child) != 0
                        && x >= 0 && y >= 0 && x < attributes.width && y < attributes.height)
                        found = children[i];
                }
                if (children != nullptr)
                    XFree (children);
                if (found == 0)
                    return window;
                window = found;
            }
        }

        ::Window topOf (juce::Component& hostWindow)
        {
            auto* peer = hostWindow.getPeer();
            // A component with no peer is not on the desktop; 0 stands for no window.
            return peer != nullptr ? (::Window) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
        }

        juce::String textProperty (Display* display, ::Window window, const char* name)
        {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, remaining = 0;
            unsigned char* data = nullptr;
            juce::String text;
            // The length is counted in 32-bit units, so up to 4096 bytes are read and longer
            // titles are cut. Only 8-bit data is accepted, decoded as UTF-8.
            if (XGetWindowProperty (display, window, XInternAtom (display, name, False), 0, 1024, False, AnyPropertyType,
                                    &type, &format, &count, &remaining, &data) == Success
                && data != nullptr && format == 8)
                text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) count);
            if (data != nullptr)
                XFree (data);
            return text;
        }

        bool isOwnWindow (Display* display, ::Window window)
        {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, remaining = 0;
            unsigned char* data = nullptr;
            bool own = false;
            // Xlib returns 32-bit property data as an array of longs, hence the read through
            // unsigned long. A window without _NET_WM_PID never counts as this process's.
            if (XGetWindowProperty (display, window, XInternAtom (display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                                    &type, &format, &count, &remaining, &data) == Success
                && data != nullptr && format == 32 && count == 1)
                own = *reinterpret_cast<const unsigned long*> (data) == (unsigned long) ::getpid();
            if (data != nullptr)
                XFree (data);
            return own;
        }

        // Among `window`'s children, and theirs under a window manager that
        // frames them.
        ::Window findTitled (Display* display, ::Window window, const juce::String& title, ::Window except, int depth)
        {
            ::Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
                return 0;

            ::Window found = 0;
            for (unsigned int i = 0; i < count && found == 0; ++i)
            {
                XWindowAttributes attributes {};
                if (XGetWindowAttributes (display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
                    continue;

                // A non-matching window's children are searched before its next sibling. With
                // depth 1 from the root, that reaches a client window inside a window manager's
                // frame.
                if (children[i] != except && isOwnWindow (display, children[i])
                    && (textProperty (display, children[i], "_NET_WM_NAME") == title
                        || textProperty (display, children[i], "WM_NAME") == title))
                    found = children[i];
                else if (depth > 0)
                    found = findTitled (display, children[i], title, except, depth - 1);
            }
            if (children != nullptr)
                XFree (children);
            return found;
        }

        void sendButtonClick (Display* display, ::Window target, int x, int y)
        {
            const auto root = DefaultRootWindow (display);
            int rootX = 0, rootY = 0;
            ::Window child = 0;
            // The event carries both target-relative and root-relative coordinates.
            XTranslateCoordinates (display, target, root, x, y, &rootX, &rootY, &child);

            for (const auto type : { ButtonPress, ButtonRelease })
            {
                XEvent event {};
                event.xbutton.type = type;
                event.xbutton.display = display;
                event.xbutton.window = target;
                event.xbutton.root = root;
                event.xbutton.time = CurrentTime;
                event.xbutton.x = x;
                event.xbutton.y = y;
                event.xbutton.x_root = rootX;
                event.xbutton.y_root = rootY;
                // The release reports the first button as held, as it was just before release; the
                // press reports no buttons.
                event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
                event.xbutton.button = Button1;
                event.xbutton.same_screen = True;
                // Only clients that select that mask on the target, or on an ancestor through
                // propagation, receive the event; no real pointer input is made.
                XSendEvent (display, target, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
            }
            // Flushes and waits, so the events are sent before the connection closes.
            XSync (display, False);
        }
    }

    bool isModuleViewShownAt (juce::Component& hostWindow, juce::Point<int> point)
    {
        const Connection connection;
        const auto top = topOf (hostWindow);
        if (connection.display == nullptr || top == 0)
            return false;

        int rootX = 0, rootY = 0;
        ::Window child = 0;
        XTranslateCoordinates (connection.display, top, DefaultRootWindow (connection.display), point.x, point.y,
                               &rootX, &rootY, &child);
        const auto shown = windowAt (connection.display, top, rootX, rootY);
        // A point on the host's bare window does not count; the deepest window must be a
        // descendant made by this process.
        return shown != top && isOwnWindow (connection.display, shown);
    }

    // Sent to the window shown there (the module's view) as the X server
    // would deliver them: other tests' windows on the same display may stand
    // above it.
    void clickAt (juce::Component& hostWindow, juce::Point<int> point)
    {
        const Connection connection;
        // An ASSERT in a void function returns on failure, so nothing is sent without a display.
        ASSERT_NE (connection.display, nullptr);
        const auto top = topOf (hostWindow);
        ASSERT_NE (top, 0u);

        int rootX = 0, rootY = 0, x = 0, y = 0;
        ::Window child = 0;
        const auto root = DefaultRootWindow (connection.display);
        // The point goes from the host's window to root coordinates, then into the target's own
        // coordinates.
        XTranslateCoordinates (connection.display, top, root, point.x, point.y, &rootX, &rootY, &child);
        const auto target = windowAt (connection.display, top, rootX, rootY);
        XTranslateCoordinates (connection.display, root, target, rootX, rootY, &x, &y, &child);
        sendButtonClick (connection.display, target, x, y);
    }

    std::vector<juce::uint32> pixelsShownIn (juce::Component& hostWindow, juce::Rectangle<int> area)
    {
        const Connection connection;
        const auto top = topOf (hostWindow);
        if (connection.display == nullptr || top == 0)
            return {};

        auto* display = connection.display;
        // XGetImage leaves obscured parts of a window undefined, so the host's window is raised
        // and synced before reading.
        XRaiseWindow (display, top);
        XSync (display, False);

        int rootX = 0, rootY = 0, x = 0, y = 0;
        ::Window child = 0;
        const auto root = DefaultRootWindow (display);
        const auto centre = area.getCentre();
        XTranslateCoordinates (display, top, root, centre.x, centre.y, &rootX, &rootY, &child);
        const auto shown = windowAt (display, top, rootX, rootY);
        XTranslateCoordinates (display, top, shown, area.getX(), area.getY(), &x, &y, &child);

        XWindowAttributes attributes {};
        // XGetImage fails when the rectangle is not wholly inside the window, so such an area
        // returns nothing instead.
        if (XGetWindowAttributes (display, shown, &attributes) == 0 || x < 0 || y < 0
            || x + area.getWidth() > attributes.width || y + area.getHeight() > attributes.height)
            return {};

        auto* image = XGetImage (display, shown, x, y, (unsigned int) area.getWidth(), (unsigned int) area.getHeight(),
                                 AllPlanes, ZPixmap);
        if (image == nullptr)
            return {};

        std::vector<juce::uint32> pixels;
        pixels.reserve ((size_t) (area.getWidth() * area.getHeight()));
        // Row-major order: for a 4 x 3 area, the pixel at column 2, row 1 sits at index 6. Values
        // are raw pixel values of the window's visual.
        for (int row = 0; row < area.getHeight(); ++row)
            for (int column = 0; column < area.getWidth(); ++column)
                pixels.push_back ((juce::uint32) XGetPixel (image, column, row));
        XDestroyImage (image);
        return pixels;
    }

    NativeWindow findShownWindowTitled (const juce::String& title, NativeWindow except)
    {
        const Connection connection;
        if (connection.display == nullptr)
            return 0;
        // Depth 1 covers top-level windows and clients inside a window manager's frame.
        return (NativeWindow) findTitled (connection.display, DefaultRootWindow (connection.display), title, (::Window) except, 1);
    }

    juce::Rectangle<int> boundsOf (NativeWindow window)
    {
        const Connection connection;
        XWindowAttributes attributes {};
        if (connection.display == nullptr || XGetWindowAttributes (connection.display, (::Window) window, &attributes) == 0)
            return {};
        // x and y are relative to the window's parent, which under a window manager may be its
        // frame.
        return { attributes.x, attributes.y, attributes.width, attributes.height };
    }

    void clickInWindow (NativeWindow window, juce::Point<int> point)
    {
        const Connection connection;
        ASSERT_NE (connection.display, nullptr);
        // The point is in the window's own coordinates.
        sendButtonClick (connection.display, (::Window) window, point.x, point.y);
    }

    void pressKey (NativeWindow window, Key key)
    {
        const Connection connection;
        ASSERT_NE (connection.display, nullptr);
        auto* display = connection.display;
        const auto root = DefaultRootWindow (display);
        // Only Return and Escape are mapped; a keycode of 0 means the keyboard map lacks the
        // keysym.
        const auto keycode = XKeysymToKeycode (display, key == Key::returnKey ? XK_Return : XK_Escape);
        ASSERT_NE (keycode, 0);

        for (const auto type : { KeyPress, KeyRelease })
        {
            XEvent event {};
            event.xkey.type = type;
            event.xkey.display = display;
            event.xkey.window = (::Window) window;
            event.xkey.root = root;
            event.xkey.time = CurrentTime;
            event.xkey.keycode = keycode;
            // State stays 0, so the key arrives with no modifiers.
            event.xkey.same_screen = True;
            XSendEvent (display, (::Window) window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
        }
        XSync (display, False);
    }
}
#endif
