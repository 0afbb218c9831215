/*
 * Tests the VisionCore display against a live processor: the colours it blends from the
 * parameters, which parameters change its picture, the period of its animation, the rows it
 * paints, and painting at tiny sizes. The fixture puts every parameter at its default and sizes
 * the display to 280 by 320, so each frame is compared pixel for pixel with renders made under the
 * same settings.
 */
#include <gtest/gtest.h>

#include "ComponentRendering.h"
#include "PluginEditor.h"

using velmora::test::imagesEqual;
using velmora::test::renderOnBlack;

namespace
{
    using Display = VelmoraAudioProcessorEditor::VisionCore;

    struct VisionCore : ::testing::Test
    {
        VisionCore()
        {
            // The processor starts on factory preset 0; the display is judged at the defaults.
            for (auto* parameter : processor.getParameters())
                parameter->setValueNotifyingHost (parameter->getDefaultValue());

            display.setSize (280, 320);
        }

        // Takes a normalised value from 0 to 1, as setValueNotifyingHost does, not a value in the
        // parameter's own range.
        void set (const char* parameterID, float value)
        {
            processor.getParameterTree().getParameter (parameterID)->setValueNotifyingHost (value);
        }

        VelmoraAudioProcessor processor;
        // Declared after processor, so the display is built from a constructed processor and
        // destroyed before it.
        Display display { processor };
    };

    void expectColour (juce::Colour actual, int red, int green, int blue, const char* name)
    {
        EXPECT_EQ ((int) actual.getRed(), red) << name;
        EXPECT_EQ ((int) actual.getGreen(), green) << name;
        EXPECT_EQ ((int) actual.getBlue(), blue) << name;
        EXPECT_EQ ((int) actual.getAlpha(), 255) << name;
    }
}

TEST_F (VisionCore, BlendsTheControlColoursAtTheDefaults)
{
    const auto blends = Display::readBlends (processor.getParameterTree());

    expectColour (blends.warm, 255, 129, 141, "warm");
    expectColour (blends.cool, 98, 186, 224, "cool");
    expectColour (blends.accent, 154, 138, 236, "accent");
}

TEST_F (VisionCore, PictureFollowsOnlyTheParametersItShows)
{
    const auto atDefaults = renderOnBlack (display);
    ASSERT_TRUE (imagesEqual (atDefaults, renderOnBlack (display))) << "a frame must be reproducible";

    struct Case { const char* parameterID; float value; bool changesPicture; };
    const Case cases[] {
        { "output", 0.1f, false },
        { "infinite", 1.0f, false },
        { "breathe", 1.0f, false },
        { "tovrakMode", 1.0f, false },
        { "chorus", 0.0f, true },
        { "reverb", 0.0f, true },
        { "warmth", 0.9f, true },
        { "ensembleAmount", 0.8f, false },   // its switch is off at the default
        { "orvane", 0.9f, true },
    };

    for (const auto& c : cases)
    {
        const auto defaultValue = processor.getParameterTree().getParameter (c.parameterID)->getDefaultValue();
        set (c.parameterID, c.value);
        // Each case sets one parameter and compares a fresh render with the default frame. It then
        // restores the default, so the next case starts again from the default picture.
        EXPECT_EQ (! imagesEqual (atDefaults, renderOnBlack (display)), c.changesPicture) << c.parameterID;
        set (c.parameterID, defaultValue);
    }
}

TEST_F (VisionCore, AnimationReturnsToItsFirstFrameAfter2235Ticks)
{
    const auto firstFrame = renderOnBlack (display);

    // Tick 2234 must still differ from the first frame and tick 2235 must match it, which pins the
    // loop length exactly.
    for (int tick = 0; tick < 2234; ++tick)
        display.timerCallback();

    EXPECT_FALSE (imagesEqual (firstFrame, renderOnBlack (display)));

    display.timerCallback();
    EXPECT_TRUE (imagesEqual (firstFrame, renderOnBlack (display)));
}

TEST_F (VisionCore, DrawsOnlyWithinTheRowsOfItsGlowDisc)
{
    // Each frame repaints only the glow disc's square, rows 16 to 303: the
    // rows above and below must stay as the window beneath left them.
    for (int frame = 0; frame < 12; ++frame)
    {
        const auto image = renderOnBlack (display);

        for (const auto& rows : { juce::Range<int> (0, 16), juce::Range<int> (304, 320) })
            for (int y = rows.getStart(); y < rows.getEnd(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    ASSERT_EQ (image.getPixelAt (x, y), juce::Colour (juce::Colours::black)) << "frame " << frame << " at " << x << ", " << y;

        // Checking every 190 ticks spreads the twelve frames over ticks 0 to 2090, most of one
        // 2235-tick cycle.
        for (int tick = 0; tick < 190; ++tick)
            display.timerCallback();
    }
}

TEST_F (VisionCore, PaintsWithoutFaultWhenShrunkToNothing)
{
    // Only checks that painting completes at each of these sizes.
    velmora::test::paintAtSizes (display, { 0, 10, 24, 40 });
}
