/*
 * Checks the small macro knob's layout, painting and mouse handling at both sizes the window uses:
 * a caption strip above a square slider, a value ring that lights clockwise from the bottom, a
 * pointer that swings through the top, and a hit area limited to the square. Each test builds its
 * own knob, sets its size or value without notifications, and reads back child bounds, rendered
 * pixels or the component found under a point.
 */
#include <gtest/gtest.h>

#include "ComponentRendering.h"
#include "PluginEditor.h"

using velmora::test::brightestChannel;
using velmora::test::pixelAt;
using velmora::test::renderOnBlack;

namespace
{
    using Knob = VelmoraAudioProcessorEditor::SmallMacroKnob;

    // One knob size with what the tests expect of it: the slider's bounds inside the knob, and the
    // centre and radius at which the value ring is sampled, all in the knob's own pixels.
    struct KnobSize
    {
        int width, height;
        juce::Rectangle<int> sliderSquare;
        juce::Point<float> centre;
        float ringRadius;
    };

    // The two knob sizes of the window: the macro row and the amount row.
    const KnobSize knobSizes[] {
        { 80, 100, { 4, 24, 72, 72 }, { 40.0f, 60.0f }, 28.8f },
        { 72, 82, { 9, 24, 54, 54 }, { 36.0f, 51.0f }, 20.7f },
    };

    // Gives the point on the ring at an angle measured from the positive x axis. Screen y grows
    // downward, so growing angles turn clockwise and 90 degrees lies straight below the centre.
    // For the 80 by 100 knob, 135 degrees gives about (19.6, 80.4).
    juce::Point<float> onRing (const KnobSize& size, float degrees)
    {
        const auto radians = degrees * juce::MathConstants<float>::pi / 180.0f;
        return size.centre + juce::Point<float> (std::cos (radians), std::sin (radians)) * size.ringRadius;
    }
}

TEST (SmallMacroKnob, PlacesCaptionAboveSliderSquare)
{
    for (const auto& size : knobSizes)
    {
        Knob knob ("TONE", juce::Colour (150, 100, 255));
        knob.setSize (size.width, size.height);

        EXPECT_EQ (knob.getSlider().getBounds(), size.sliderSquare) << size.width << "x" << size.height;
        // Exactly two children are required before they are indexed: the caption at index 0 and
        // the slider at index 1, where the later child is painted above the earlier one.
        ASSERT_EQ (knob.getNumChildComponents(), 2);
        EXPECT_EQ (knob.getChildComponent (0)->getBounds(), juce::Rectangle<int> (0, 6, size.width, 16));
        EXPECT_EQ (knob.getChildComponent (1), &knob.getSlider()) << "the slider lies on top of the caption";
    }
}

TEST (SmallMacroKnob, ValueRingGrowsClockwiseFromTheBottom)
{
    // Points on the ring at a quarter turn apart, with the share of the turn
    // (from the bottom, clockwise) at which each one lies.
    struct Probe { float degrees, turn; };
    // With the bottom at 90 degrees, 135 lies an eighth of a turn clockwise from it and 45 lies
    // seven eighths of the way round.
    const Probe probes[] { { 135.0f, 0.125f }, { 225.0f, 0.375f }, { 315.0f, 0.625f }, { 45.0f, 0.875f } };

    for (const auto& size : knobSizes)
    {
        Knob knob ("TONE", juce::Colour (150, 100, 255));
        knob.setSize (size.width, size.height);

        for (auto value : { 0.0, 0.2, 0.5, 0.7, 1.0 })
        {
            knob.getSlider().setValue (value, juce::dontSendNotification);
            const auto image = renderOnBlack (knob);

            for (const auto& probe : probes)
            {
                const auto point = onRing (size, probe.degrees);
                const auto brightness = brightestChannel (pixelAt (image, point.x, point.y));
                // A probe is lit once the value passes its share of the turn. At value 0.2 the
                // 135-degree probe (0.125) must be bright and the 225-degree one (0.375) dark; the
                // gap between 70 and 120 leaves a margin between the two.
                const auto lit = value > probe.turn;
                SCOPED_TRACE (juce::String (size.width) + "x" + juce::String (size.height) + " value " + juce::String (value)
                              + " at " + juce::String (probe.degrees) + " degrees");

                if (lit)
                    EXPECT_GT (brightness, 120);
                else
                    EXPECT_LT (brightness, 70);
            }
        }
    }
}

TEST (SmallMacroKnob, PointerTurnsFromDownThroughUpBackToDown)
{
    Knob knob ("TONE", juce::Colour (150, 100, 255));
    knob.setSize (80, 100);

    // Centre (40, 60); the pointer runs from 3.5 to 15 units out.
    const juce::Point<int> below (40, 68), above (40, 52);

    struct Case { double value; bool pointsUp; };

    // Values 0 and 1 both point the tip down, at the two ends of the sweep, and 0.5 points it
    // straight up. Each case checks for a bright pixel 8 units from the centre on the tip's side
    // and a dim one on the other side.
    for (const auto& c : { Case { 0.0, false }, Case { 0.5, true }, Case { 1.0, false } })
    {
        knob.getSlider().setValue (c.value, juce::dontSendNotification);
        const auto image = renderOnBlack (knob);
        const auto tip = c.pointsUp ? above : below;
        const auto away = c.pointsUp ? below : above;

        EXPECT_GT (brightestChannel (image.getPixelAt (tip.x, tip.y)), 200) << "value " << c.value;
        EXPECT_LT (brightestChannel (image.getPixelAt (away.x, away.y)), 150) << "value " << c.value;
    }
}

TEST (SmallMacroKnob, TakesTheMouseOnlyOnItsSliderSquare)
{
    // Something beneath the knob, as a neighbouring knob is in the window.
    juce::Component parent, beneath;
    parent.setSize (200, 200);
    parent.setVisible (true);
    beneath.setBounds (parent.getLocalBounds());
    parent.addAndMakeVisible (beneath);

    Knob knob ("GLOW", juce::Colour (180, 235, 255));
    knob.setBounds (50, 50, 72, 82);   // slider square (59, 74) to (113, 128)
    parent.addAndMakeVisible (knob);

    struct Case { int x, y; bool onSlider; };
    const Case cases[] {
        { 86, 101, true },    // centre
        { 59, 74, true },     // top-left corner of the square
        { 112, 127, true },   // bottom-right pixel of the square
        { 113, 101, false },  // just right of the square
        { 86, 128, false },   // just below it
        { 55, 80, false },    // left margin
        { 86, 62, false },    // caption
        { 51, 131, false },   // corner of the knob's rectangle
    };

    for (const auto& c : cases)
    {
        auto* hit = parent.getComponentAt (juce::Point<int> (c.x, c.y));
        // Points outside the slider square, the caption included, fall through the knob to the
        // component beneath. The square's right and bottom edges (113 and 128) are exclusive.
        EXPECT_EQ (hit, c.onSlider ? static_cast<juce::Component*> (&knob.getSlider()) : &beneath)
            << "(" << c.x << ", " << c.y << ")";
    }
}

TEST (SmallMacroKnob, PaintsWithoutFaultWhenShrunkToNothing)
{
    Knob knob ("TONE", juce::Colour (150, 100, 255));
    knob.getSlider().setValue (0.6, juce::dontSendNotification);
    // The test makes no comparison of its own: it passes as long as painting completes at each
    // listed size, down to zero.
    velmora::test::paintAtSizes (knob, { 0, 3, 8, 30 });
}
