/*
 * Tests the editor's macro orb, which turns the angle of a point around its centre into a slider
 * value. The pure tests size a lone orb to the window's 450 x 390 and call it or paint it
 * directly. The gesture tests build a window on the desktop holding an orb attached to the
 * `orvane` parameter, send mouse events through its peer and count what a ParameterSpy hears.
 * Angles follow the screen: 0° points right and, with y growing downward, positive angles turn
 * clockwise.
 */
#include <gtest/gtest.h>

#include "ComponentRendering.h"
#include "PluginEditor.h"

using velmora::test::brightestChannel;
using velmora::test::pixelAt;
using velmora::test::renderOnBlack;

namespace
{
    using Orb = VelmoraAudioProcessorEditor::MacroOrb;

    // An orb of the window's size, 450 x 390: slider square (106, 76, 238, 238),
    // centre (225, 195), disc radius 82.14, ticks from 118.14 to 130.14 out.
    const juce::Point<float> orbCentre (225.0f, 195.0f);

    // For example, aroundCentre (90, 100) gives (225, 295), straight below the centre.
    juce::Point<float> aroundCentre (float degrees, float radius)
    {
        const auto radians = degrees * juce::MathConstants<float>::pi / 180.0f;
        return orbCentre + juce::Point<float> (std::cos (radians), std::sin (radians)) * radius;
    }

    // Counts what a host sees of one parameter.
    struct ParameterSpy : juce::AudioProcessorParameter::Listener
    {
        // Registers on construction and removes itself on destruction, so the parameter must
        // outlive the spy; each test declares the spy after its window so that holds.
        explicit ParameterSpy (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
        ~ParameterSpy() override { parameter.removeListener (this); }

        void parameterValueChanged (int, float) override
        {
            ++changes;
            // Any change that arrives while no gesture is open is counted here as well.
            changesOutsideGesture += inGesture ? 0 : 1;
        }

        void parameterGestureChanged (int, bool starting) override
        {
            // Counts a begin or an end and remembers which came last, so changes can be judged as
            // inside or outside a gesture.
            ++(starting ? begins : ends);
            inGesture = starting;
        }

        juce::AudioProcessorParameter& parameter;
        int begins = 0, ends = 0, changes = 0, changesOutsideGesture = 0;
        bool inGesture = false;
    };

    // A window on the (virtual) desktop holding one orb attached to `orvane`,
    // as the editor holds it; presses and drags arrive through the window's peer.
    struct OrbInWindow
    {
        // The order is size the window, add and place the orb, attach its slider to `orvane`,
        // optionally give it the gesture parameter, and finally put the window on the desktop so
        // presses can reach it.
        explicit OrbInWindow (bool withGestureParameter = true)
        {
            window.setSize (450, 390);
            window.addAndMakeVisible (*orb);
            orb->setBounds (window.getLocalBounds());
            attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
                processor.getParameterTree(), "orvane", orb->getSlider());

            if (withGestureParameter)
                orb->setGestureParameter (&parameter);

            window.addToDesktop (0);
            window.setVisible (true);
        }

        // The attachment goes before the orb whose slider it is bound to, and both go before the
        // window that holds the orb.
        ~OrbInWindow()
        {
            attachment.reset();
            orb.reset();
        }

        void press (juce::Point<float> position)   { send (position, juce::ModifierKeys::leftButtonModifier); }
        void drag (juce::Point<float> position)    { send (position, juce::ModifierKeys::leftButtonModifier); }
        void release (juce::Point<float> position) { send (position, 0); }

        // Does not check the peer; the constructor's addToDesktop is what provides it.
        void send (juce::Point<float> position, int buttons)
        {
            window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position,
                                                juce::ModifierKeys (buttons), juce::MouseInputSource::defaultPressure,
                                                juce::MouseInputSource::defaultOrientation, eventTime += 50);
        }

        VelmoraAudioProcessor processor;
        juce::RangedAudioParameter& parameter = *processor.getParameterTree().getParameter ("orvane");
        juce::Component window;
        // Held by pointer so a test can destroy the orb in the middle of a drag.
        std::unique_ptr<Orb> orb = std::make_unique<Orb> ("ORVANE", juce::Colour (85, 190, 255));
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
        juce::int64 eventTime = juce::Time::currentTimeMillis();
    };
}

TEST (MacroOrb, ValueFollowsTheAngleAroundTheCentre)
{
    Orb orb ("ORVANE", juce::Colour (85, 190, 255));
    orb.setSize (450, 390);
    ASSERT_EQ (orb.getSlider().getBounds(), juce::Rectangle<int> (106, 76, 238, 238));

    constexpr double unchanged = 0.3;

    struct Case { const char* where; juce::Point<float> point; double value; };
    // The arc starts at 124° and sweeps 292° clockwise to 56°: straight up is (270 − 124) / 292 =
    // 0.5, right is 236 / 292 ≈ 0.808 and left is 56 / 292 ≈ 0.192. Points in the gap below the
    // centre, including 123.7°, give 1.0. Within 12 units of the centre nothing changes, and
    // points far outside still count by their angle. The expected values are whole thousandths at
    // a 1e-9 tolerance, so the slider's values must land on them.
    const Case cases[] {
        { "straight below", { 225.0f, 295.0f }, 1.0 },
        { "straight up", { 225.0f, 95.0f }, 0.5 },
        { "right", { 325.0f, 195.0f }, 0.808 },
        { "left", { 125.0f, 195.0f }, 0.192 },
        { "just past the start of the arc", aroundCentre (124.3f, 100.0f), 0.001 },
        { "just before the start of the arc", aroundCentre (123.7f, 100.0f), 1.0 },
        { "end of the arc", aroundCentre (56.0f, 100.0f), 1.0 },
        { "inside the dead zone", orbCentre + juce::Point<float> (11.9f, 0.0f), unchanged },
        { "on the dead zone's edge", orbCentre + juce::Point<float> (12.0f, 0.0f), 0.808 },
        { "far outside the orb", { -50.0f, 195.0f }, 0.192 },
    };

    for (const auto& c : cases)
    {
        // Resetting to the same value first lets a skipped update show as `unchanged`.
        orb.getSlider().setValue (unchanged, juce::dontSendNotification);
        orb.updateValueFromMouse (c.point);
        EXPECT_NEAR (orb.getSlider().getValue(), c.value, 1.0e-9) << c.where;
    }
}

TEST (MacroOrb, TakesPressesOnlyWithinItsHitCircle)
{
    juce::Component parent;
    parent.setSize (450, 390);
    parent.setVisible (true);
    Orb orb ("ORVANE", juce::Colour (85, 190, 255));
    orb.setBounds (parent.getLocalBounds());
    parent.addAndMakeVisible (orb);

    // Hit radius: disc radius 82.14 plus 56.
    struct Case { int dx, dy; bool onOrb; };
    // The hit radius is 138.14. Offsets 138 are inside and 139 outside, (97, 97) is 137.2 out and
    // (98, 98) is 138.6 out. (220, 190) lies within the bounds but far off the circle. A rejected
    // point falls through to the parent.
    const Case cases[] {
        { 0, 0, true }, { 138, 0, true }, { 139, 0, false }, { 0, -138, true }, { 0, -139, false },
        { 97, 97, true }, { 98, 98, false }, { 220, 190, false },
    };

    for (const auto& c : cases)
    {
        const juce::Point<int> point (225 + c.dx, 195 + c.dy);
        EXPECT_EQ (parent.getComponentAt (point), c.onOrb ? static_cast<juce::Component*> (&orb) : &parent)
            << "offset (" << c.dx << ", " << c.dy << ")";
    }
}

TEST (MacroOrb, LightsTicksInProportionToTheValue)
{
    Orb orb ("ORVANE", juce::Colour (85, 190, 255));
    orb.setSize (450, 390);

    // Each tick is probed half way along its line, 124.14 out from the centre.
    struct Case { double value; int tick; bool lit; };
    // The cases fit lighting round (value × 70) of the 70 ticks, counting from tick 0. For
    // example, 0.007 × 70 = 0.49 lights none, 0.008 lights one, 0.5 lights ticks 0–34 and 0.99
    // gives 69.3, leaving tick 69 dark.
    const Case cases[] {
        { 0.0, 0, false }, { 0.007, 0, false }, { 0.008, 0, true },
        { 0.5, 34, true }, { 0.5, 35, false }, { 0.99, 69, false }, { 1.0, 69, true },
    };

    for (const auto& c : cases)
    {
        orb.getSlider().setValue (c.value, juce::dontSendNotification);
        const auto image = renderOnBlack (orb);
        // Tick 34, for example, sits at 124 + 34 × 292 / 69 ≈ 267.9°, just left of straight up.
        const auto probe = aroundCentre (124.0f + (float) c.tick * 292.0f / 69.0f, 124.14f);
        const auto brightness = brightestChannel (pixelAt (image, probe.x, probe.y));

        if (c.lit)
            EXPECT_GT (brightness, 200) << "value " << c.value << ", tick " << c.tick;
        else
            EXPECT_LT (brightness, 110) << "value " << c.value << ", tick " << c.tick;
    }
}

TEST (MacroOrb, OnlyTheExactOrvaneLabelGetsTheBlueEndedPalette)
{
    struct Case { const char* label; bool blueEnd; };

    // The match is exact and case-sensitive, so lower-case `orvane` gets the other palette.
    for (const auto& c : { Case { "ORVANE", true }, Case { "MIRREL", false }, Case { "orvane", false } })
    {
        Orb orb (c.label, juce::Colour (85, 190, 255));
        orb.setSize (450, 390);
        orb.getSlider().setValue (1.0, juce::dontSendNotification);
        const auto image = renderOnBlack (orb);
        const auto lastTick = aroundCentre (56.0f, 124.14f);
        const auto colour = pixelAt (image, lastTick.x, lastTick.y);

        if (c.blueEnd)
        {
            EXPECT_GT (colour.getBlue(), 200) << c.label;
            EXPECT_LT (colour.getRed(), 110) << c.label;
        }
        else
        {
            EXPECT_GT (colour.getRed(), 200) << c.label;
            EXPECT_LT (colour.getBlue(), 150) << c.label;
        }
    }
}

TEST (MacroOrb, PressDragReleaseIsOneChangeGesture)
{
    OrbInWindow setUp;
    ParameterSpy spy (setUp.parameter);

    // The press sets 0.5 at once, and the two drags move the value to 0.808 and then 0.192. That
    // makes three changes, all inside the single gesture that the release closes.
    setUp.press ({ 225.0f, 95.0f });
    EXPECT_NEAR (setUp.parameter.getValue(), 0.5f, 1.0e-6f);
    setUp.drag ({ 325.0f, 195.0f });
    setUp.drag ({ -50.0f, 195.0f });   // beyond the orb, the drag still turns it
    setUp.release ({ -50.0f, 195.0f });

    EXPECT_NEAR (setUp.parameter.getValue(), 0.192f, 1.0e-6f);
    EXPECT_EQ (spy.begins, 1);
    EXPECT_EQ (spy.ends, 1);
    EXPECT_EQ (spy.changes, 3);
    EXPECT_EQ (spy.changesOutsideGesture, 0);
}

TEST (MacroOrb, PressesBeyondTheHitCircleOrInTheDeadZone)
{
    OrbInWindow setUp;
    // Set before the spy exists, so this change is not counted.
    setUp.parameter.setValueNotifyingHost (0.3f);
    ParameterSpy spy (setUp.parameter);

    // Outside the circle the press is not the orb's: no gesture, no change.
    setUp.press ({ 400.0f, 195.0f });
    setUp.release ({ 400.0f, 195.0f });
    EXPECT_EQ (spy.begins, 0);
    EXPECT_EQ (spy.ends, 0);

    // In the dead zone the orb takes the press but leaves the value.
    setUp.press ({ 230.0f, 195.0f });
    setUp.release ({ 230.0f, 195.0f });
    EXPECT_EQ (spy.begins, 1);
    EXPECT_EQ (spy.ends, 1);
    EXPECT_EQ (spy.changes, 0);
    EXPECT_NEAR (setUp.parameter.getValue(), 0.3f, 1.0e-6f);
}

TEST (MacroOrb, ClosingTheWindowMidDragEndsTheGesture)
{
    OrbInWindow setUp;
    ParameterSpy spy (setUp.parameter);

    setUp.press ({ 225.0f, 95.0f });
    setUp.drag ({ 300.0f, 120.0f });
    // Destroying the orb with the button still down must close the open gesture, and the later
    // release, which reaches only the window, must not close it again.
    setUp.attachment.reset();
    setUp.orb.reset();

    EXPECT_EQ (spy.begins, 1);
    EXPECT_EQ (spy.ends, 1);

    setUp.release ({ 300.0f, 120.0f });
    EXPECT_EQ (spy.ends, 1);
}

TEST (MacroOrb, WorksWithoutAGestureParameter)
{
    // Without a gesture parameter the press still moves the slider to the left position, 0.192,
    // but the host hears no gesture begin.
    OrbInWindow setUp (false);
    ParameterSpy spy (setUp.parameter);

    setUp.press ({ 125.0f, 195.0f });
    setUp.release ({ 125.0f, 195.0f });

    EXPECT_NEAR (setUp.orb->getSlider().getValue(), 0.192, 1.0e-6);
    EXPECT_EQ (spy.begins, 0);
}

TEST (MacroOrb, PaintsWithoutFaultWhenShrunkToNothing)
{
    Orb orb ("ORVANE", juce::Colour (85, 190, 255));
    orb.getSlider().setValue (0.6, juce::dontSendNotification);
    // The orb is painted at each listed size, zero included, and nothing is checked except that
    // painting completes.
    velmora::test::paintAtSizes (orb, { 0, 10, 84, 200 });
}
