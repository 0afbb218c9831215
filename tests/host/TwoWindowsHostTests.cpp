#include <gtest/gtest.h>

#include "HostHarness.h"
#include "ModuleWindows.h"

using namespace velmora::host;

// Two instances' windows open in one host, which gives both views the same
// run loop (JUCE's hosting does, as do DAWs with one loop for all plug-in
// windows): when one closes, the module's events must still be served
// through that loop for the other.
#if JUCE_LINUX
using namespace velmora::host::controls;

namespace
{
    // In the window at its design size: inside the centre display's sphere,
    // which changes at every frame.
    const juce::Rectangle<int> centreDisplay { 500, 100, 180, 180 };
    constexpr int chorusParameter = 18;

    // Whether the display shows a frame other than the one shown now within
    // a few frames of its 30 Hz animation.
    bool keepsAnimating (juce::Component& hostWindow)
    {
        const auto first = pixelsShownIn (hostWindow, centreDisplay);
        if (first.empty())
        {
            ADD_FAILURE() << "the centre display's pixels cannot be read";
            return false;
        }
        return runMessageLoopUntil ([&] { return pixelsShownIn (hostWindow, centreDisplay) != first; }, 1000);
    }
}

TEST (TwoWindowsHost, ClosingOneWindowLeavesTheOtherDrawingAndTakingClicks)
{
    struct Case
    {
        const char* what;
        bool releaseInstance;
    };

    for (const auto& c : { Case { "instance kept", false }, Case { "instance released", true } })
    {
        SCOPED_TRACE (c.what);
        auto closing = loadInstance();
        auto staying = loadInstance();
        ASSERT_NE (closing, nullptr);
        ASSERT_NE (staying, nullptr);

        auto closingWindow = openWindow (*closing);
        auto stayingWindow = openWindow (*staying);
        ASSERT_NE (closingWindow, nullptr);
        ASSERT_NE (stayingWindow, nullptr);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return isModuleViewShownAt (*closingWindow, chorusButton)
                                                      && isModuleViewShownAt (*stayingWindow, chorusButton); }));
        runMessageLoop (300);
        ASSERT_TRUE (keepsAnimating (*stayingWindow)) << "the display does not animate with both windows open";

        closingWindow.reset();
        if (c.releaseInstance)
            closing.reset();
        runMessageLoop (100);

        EXPECT_TRUE (keepsAnimating (*stayingWindow)) << "the display froze";

        auto* chorus = staying->getParameters()[chorusParameter];
        ASSERT_EQ (chorus->getName (64), "Chorus");
        const auto before = chorus->getValue();
        clickAt (*stayingWindow, chorusButton);
        EXPECT_TRUE (runMessageLoopUntil ([&] { return chorus->getValue() != before; }, 1000))
            << "the click did not reach the parameter";

        runMessageLoop (300);
        stayingWindow.reset();
        runMessageLoop (100);
    }
}
#endif
