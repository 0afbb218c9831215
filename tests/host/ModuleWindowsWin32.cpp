#include "ModuleWindows.h"

#if JUCE_WINDOWS
 #include <gtest/gtest.h>

 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>

namespace velmora::host
{
    namespace
    {
        HWND topOf (juce::Component& hostWindow)
        {
            auto* peer = hostWindow.getPeer();
            return peer != nullptr ? static_cast<HWND> (peer->getNativeHandle()) : nullptr;
        }

        // The deepest shown window at a point (in `window`'s client
        // coordinates) among `window` and its descendants.
        HWND windowAt (HWND window, POINT point)
        {
            for (;;)
            {
                const auto child = ChildWindowFromPointEx (window, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
                if (child == nullptr || child == window)
                    return window;
                MapWindowPoints (window, child, &point, 1);
                window = child;
            }
        }

        // The module's framework registers its window class with the module's
        // own instance handle, the host's with the program's.
        bool isModuleWindow (HWND window)
        {
            return (HMODULE) GetClassLongPtrW (window, GCLP_HMODULE) != GetModuleHandleW (nullptr);
        }

        // The deepest window shown at a point of the host's window, and the
        // point in that window's client coordinates.
        struct ShownAt
        {
            HWND top = nullptr, shown = nullptr;
            POINT point {};
        };

        ShownAt shownAt (juce::Component& hostWindow, juce::Point<int> point)
        {
            ShownAt found;
            found.top = topOf (hostWindow);
            if (found.top == nullptr)
                return found;

            const auto physical = (point.toFloat() * (float) hostWindow.getDesktopScaleFactor()).roundToInt();
            found.point = { physical.x, physical.y };
            found.shown = windowAt (found.top, found.point);
            MapWindowPoints (found.top, found.shown, &found.point, 1);
            return found;
        }

        juce::String titleOf (HWND window)
        {
            // Reads the title without sending the window a message: a
            // dialog's thread may be busy.
            WCHAR text[256] {};
            const auto length = InternalGetWindowText (window, text, (int) std::size (text));
            return juce::String (text, (size_t) juce::jmax (0, length));
        }

        struct TitleSearch
        {
            juce::String title;
            HWND except = nullptr, found = nullptr;
        };

        BOOL CALLBACK checkTitle (HWND window, LPARAM data)
        {
            auto& search = *reinterpret_cast<TitleSearch*> (data);
            DWORD process = 0;
            GetWindowThreadProcessId (window, &process);
            if (window != search.except && process == GetCurrentProcessId() && IsWindowVisible (window)
                && titleOf (window) == search.title)
            {
                search.found = window;
                return FALSE;
            }
            return TRUE;
        }
    }

    bool isModuleViewShownAt (juce::Component& hostWindow, juce::Point<int> point)
    {
        const auto found = shownAt (hostWindow, point);
        return found.shown != nullptr && found.shown != found.top && isModuleWindow (found.shown);
    }

    // Posted to the window shown there (the module's view), as the system
    // queues a click: nothing moves the pointer.
    void clickAt (juce::Component& hostWindow, juce::Point<int> point)
    {
        const auto found = shownAt (hostWindow, point);
        ASSERT_NE (found.shown, nullptr);
        const auto position = MAKELPARAM (found.point.x, found.point.y);
        PostMessageW (found.shown, WM_LBUTTONDOWN, MK_LBUTTON, position);
        PostMessageW (found.shown, WM_LBUTTONUP, 0, position);
    }

    NativeWindow findShownWindowTitled (const juce::String& title, NativeWindow except)
    {
        TitleSearch search { title, (HWND) except };
        EnumWindows (checkTitle, reinterpret_cast<LPARAM> (&search));
        return (NativeWindow) search.found;
    }

    // Return and Escape in a dialog end as its OK and Cancel commands.
    void pressKey (NativeWindow window, Key key)
    {
        const WPARAM command = key == Key::returnKey ? IDOK : IDCANCEL;
        ASSERT_NE (PostMessageW ((HWND) window, WM_COMMAND, MAKEWPARAM (command, BN_CLICKED), 0), 0);
    }
}
#endif
