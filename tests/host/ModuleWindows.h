#pragma once

#include <functional>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

// Clicks and keys sent straight to the module's own windows (its view inside
// the host's window, or a dialog it opens): on Linux as X events, as the X
// server would deliver them; on Windows as posted window messages. Many tests
// share one display: they never move the pointer or rely on what stands on
// top, nor on input focus.
#if JUCE_LINUX || JUCE_WINDOWS
namespace velmora::host
{
    // An X window or an HWND.
    using NativeWindow = juce::pointer_sized_uint;

    // Controls of the module's window at its design size, 1180 x 720.
    namespace controls
    {
        constexpr juce::Point<int> nextPresetButton { 240, 668 }, starButton { 608, 668 },
                                   saveButton { 653, 668 }, loadButton { 709, 668 }, chorusButton { 1046, 580 };
    }

    // The instance's editor in a window of its own on the display, as a
    // host shows it; nothing when the instance has no editor.
    std::unique_ptr<juce::AudioProcessorEditor> openWindow (juce::AudioPluginInstance& instance);

    // Runs the host's message loop (which also runs the module's, once its
    // view is embedded) until `condition` holds or `timeoutMs` has passed;
    // tells whether it held.
    bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs = 5000);

    // Whether the deepest window shown at a point of the host's window is
    // the module's view (one the framework made in this process, below the
    // host's own), so that clicks there reach it.
    bool isModuleViewShownAt (juce::Component& hostWindow, juce::Point<int> point);

    // A press and release of the first button at a point of the host's
    // window, sent to the window shown there.
    void clickAt (juce::Component& hostWindow, juce::Point<int> point);

    // A shown top-level window of this process (the module's dialogs are
    // its own) with that title, other than `except`; 0 when there is none.
    NativeWindow findShownWindowTitled (const juce::String& title, NativeWindow except = 0);

    enum class Key { returnKey, escapeKey };

    // A press and release of `key`, sent to `window`. On Windows it is sent
    // to a dialog as what the dialog makes of it: its OK or Cancel command.
    void pressKey (NativeWindow window, Key key);
}
#endif

#if JUCE_LINUX
namespace velmora::host
{
    // The pixels of an area of the host's window as the display shows them,
    // read from the window shown at the area's centre (the module's view);
    // nothing when they cannot be read. The host's window is raised first:
    // other tests' windows on the display may cover it.
    std::vector<juce::uint32> pixelsShownIn (juce::Component& hostWindow, juce::Rectangle<int> area);

    juce::Rectangle<int> boundsOf (NativeWindow window);

    // A press and release of the first button at a point of `window`.
    void clickInWindow (NativeWindow window, juce::Point<int> point);
}
#endif
