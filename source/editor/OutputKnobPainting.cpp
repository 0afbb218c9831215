/*
 * Paints the output control that sits over an invisible slider: a shadowed round knob with a
 * pointer, a gradient level bar to its right, and the OUTPUT title and the level in dB above the
 * bar. Every position is derived from the slider bounds in design units. getOutputKnobArea returns
 * the rectangle that all of these drawings stay inside, and its margins match the offsets used in
 * drawOutputKnob.
 */
#include "OutputKnobPainting.h"

#include "ControlDrawing.h"
#include "EditorFonts.h"

juce::String makeOutputLevelText (float value)
{
    // A straight line from value to dB with one decimal: 0 gives -36.0 dB, 0.5 gives -16.5 dB, and
    // 1 gives 3.0 dB.
    return juce::String (39.0f * value - 36.0f, 1) + " dB";
}

juce::Rectangle<float> getOutputKnobArea (juce::Rectangle<float> sliderBounds)
{
    // The texts start 7 units above the slider, the meter ends 98 units right
    // of it and the knob's shadow 3 below it; 2 more cover antialiased edges.
    return sliderBounds.withTop (sliderBounds.getY() - 7.0f)
                       .withRight (sliderBounds.getRight() + 98.0f)
                       .withBottom (sliderBounds.getBottom() + 3.0f)
                       .expanded (2.0f);
}

void drawOutputKnob (juce::Graphics& g, juce::Rectangle<float> sliderBounds, float value)
{
    const auto centre = sliderBounds.getCentre();
    // The knob takes 84% of the slider's width; for the editor's 52-unit slider the radius is
    // 21.84 and the knob is about 43.7 across.
    const auto radius = 0.42f * sliderBounds.getWidth();
    const auto diameter = 2.0f * radius;
    const auto knob = squareAround (centre, diameter);

    g.setColour (juce::Colours::black.withAlpha (0.35f));
    // The shadow is the same disc moved 3 units down, which is why getOutputKnobArea reaches 3
    // units below the slider.
    g.fillEllipse (knob.translated (0.0f, 3.0f));

    fillEllipseWithGradient (g, knob, knob.getTopLeft(), juce::Colours::white.withAlpha (0.22f),
                             0.48, juce::Colour (28, 32, 43).withAlpha (0.92f),
                             knob.getBottomRight(), juce::Colour (7, 10, 18).withAlpha (0.98f));

    g.setColour (juce::Colours::white.withAlpha (0.13f));
    g.drawEllipse (knob.reduced (3.0f), 1.0f);

    // Degrees from the positive x axis, y down: 132 at 0, straight up at 0.5, 48 at 1.
    const auto pointerAngle = value * 276.0f + 132.0f;
    g.setColour (juce::Colours::white.withAlpha (0.88f));
    // The pointer runs from 18% to 78% of the radius, so it leaves the centre clear and stops
    // short of the rim.
    g.drawLine ({ pointOnCircle (centre, 0.18f * radius, pointerAngle),
                  pointOnCircle (centre, 0.78f * radius, pointerAngle) }, 2.0f);

    // The meter starts 10 units right of the slider and is 88 wide, so it ends 98 units right of
    // the slider, the margin getOutputKnobArea adds.
    const juce::Rectangle<float> meter (sliderBounds.getRight() + 10.0f, sliderBounds.getY() + 11.0f, 88.0f, 22.0f);
    g.setColour (juce::Colours::black.withAlpha (0.34f));
    g.fillRoundedRectangle (meter, 6.0f);

    g.setGradientFill (juce::ColourGradient (juce::Colour (130, 92, 255), meter.getX() + 5.0f, meter.getY() + 11.0f,
                                             juce::Colour (255, 104, 168), meter.getX() + 88.0f, meter.getY() + 11.0f, false));
    // The bar is 78 units long at full value (39 at 0.5). Because the gradient spans the full
    // track, each point keeps its colour and a low level only shows the violet end.
    g.fillRoundedRectangle (meter.getX() + 5.0f, meter.getY() + 7.0f, 78.0f * value, 8.0f, 2.0f);

    g.setColour (juce::Colours::white.withAlpha (0.12f));
    g.drawRoundedRectangle (meter, 6.0f, 1.0f);

    const auto textX = juce::roundToInt (meter.getX());
    // 18 units above a meter that starts 11 units below the slider's top puts the texts 7 units
    // above the slider, the top margin of getOutputKnobArea.
    const auto textY = juce::roundToInt (meter.getY() - 18.0f);
    g.setFont (makePlainFont (11.0f));
    g.setColour (juce::Colours::white.withAlpha (0.78f));
    g.drawFittedText ("OUTPUT", { textX, textY, 70, 14 }, juce::Justification::centredLeft, 1);
    g.setColour (juce::Colours::white.withAlpha (0.54f));
    // The level is right-aligned in a box that ends at the meter's right edge (x + 30 + 58 = x +
    // 88), on the same line as the left-aligned title.
    g.drawFittedText (makeOutputLevelText (value), { juce::roundToInt (meter.getX() + 30.0f), textY, 58, 14 },
                      juce::Justification::centredRight, 1);
}
