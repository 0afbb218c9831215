/*
 * Draws a small macro knob as a caption over a slider, and paints the whole knob itself from the
 * slider's value. The constructor places the caption and slider and repaints on every value
 * change. resized sets the slider square, which both paint and hitTest read. paint layers the
 * shadow, body, dark track, value ring, cap and pointer in that order, reading the value as a
 * fraction of one turn.
 */
#include "SmallMacroKnob.h"

#include "EditorFonts.h"
#include "ControlDrawing.h"
#include "HiddenRotarySlider.h"

namespace
{
    // A full ring is made of this many equal arcs. A value fills each arc whose start lies below
    // it, and the last filled arc is cut at the value.
    constexpr int ringSegments = 96;

    // The value ring runs warm at its start, bright at half way and cool at its end.
    juce::Colour ringSegmentColour (juce::Colour accent, float position)
    {
        const auto warm = accent.interpolatedWith (juce::Colour (255, 176, 72), 0.28f);
        const auto bright = accent.brighter (0.22f);
        const auto cool = accent.interpolatedWith (juce::Colour (52, 224, 255), 0.32f);

        // The position picks one of two halves: 0.25 gives the colour halfway from warm to bright,
        // and 0.75 gives the colour halfway from bright to cool.
        return position < 0.5f ? warm.interpolatedWith (bright, 2.0f * position)
                               : bright.interpolatedWith (cool, 2.0f * (position - 0.5f));
    }
}

VelmoraSmallMacroKnob::VelmoraSmallMacroKnob (const juce::String& captionText, juce::Colour accent)
    : labelText (captionText),
      accentColour (accent)
{
    captionLabel.setText (labelText, juce::dontSendNotification);
    captionLabel.setJustificationType (juce::Justification::centred);
    captionLabel.setColour (juce::Label::textColourId, juce::Colours::white.withAlpha (0.78f));
    captionLabel.setFont (makePlainFont (11.2f));

    setUpHiddenRotarySlider (slider);
    // Silently: a pending notification would reach the parameter attachment,
    // which takes it for the user's edit, and the window's mere opening would
    // then write this start value into the parameter.
    slider.setValue (0.5, juce::dontSendNotification);
    // The ring and pointer are drawn by paint rather than by the slider, so every value change
    // must repaint.
    slider.onValueChange = [this] { repaint(); };

    addAndMakeVisible (captionLabel);
    addAndMakeVisible (slider);
}

void VelmoraSmallMacroKnob::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    captionLabel.setBounds (0, 6, w, 16);

    // The square keeps 4 px inside each side and leaves 28 px for the caption and offset. For 80
    // by 100 the side is 72, and the slider sits at (4, 24).
    const auto side = juce::jmin (w - 8, h - 28);
    slider.setBounds (w / 2 - side / 2, h / 2 - side / 2 + 10, side, side);
}

bool VelmoraSmallMacroKnob::hitTest (int x, int y)
{
    return slider.getBounds().contains (x, y);
}

void VelmoraSmallMacroKnob::paint (juce::Graphics& g)
{
    const auto sliderBounds = slider.getBounds().toFloat();
    // The drawn knob stays 4 px inside the slider square. A square under 8 px gives size 0, so
    // every shape shrinks to a point.
    const auto size = juce::jmax (sliderBounds.getWidth() - 8.0f, 0.0f);
    const auto height = juce::jmax (sliderBounds.getHeight() - 8.0f, 0.0f);
    const juce::Point<float> centre (sliderBounds.getX() + 4.0f + size / 2.0f,
                                     sliderBounds.getY() + 4.0f + height / 2.0f);
    const auto value = (float) slider.getValue();

    const auto body = squareAround (centre, 2.0f * 0.56f * size);
    const auto cap = squareAround (centre, 2.0f * 0.3f * size);
    const auto ringRadius = 0.45f * size;

    g.setColour (juce::Colours::black.withAlpha (0.34f));
    g.fillEllipse (body.translated (0.0f, 3.0f));

    fillEllipseWithGradient (g, body, body.getTopLeft(), juce::Colours::white.withAlpha (0.12f),
                             0.42, juce::Colour (28, 30, 42).withAlpha (0.78f),
                             body.getBottomRight(), juce::Colours::black.withAlpha (0.66f));

    g.setColour (juce::Colours::white.withAlpha (0.08f));
    g.drawEllipse (body.reduced (2.0f), 1.1f);

    juce::Path track;
    track.startNewSubPath (pointOnCircle (centre, ringRadius, 90.0f));

    // The dark track is the whole circle, drawn from the ring's start angle back to itself in 120
    // straight pieces. It is stroked wide and dark, then narrow and faint, beneath the value ring.
    for (int j = 1; j <= 120; ++j)
        track.lineTo (pointOnCircle (centre, ringRadius, 90.0f + 360.0f * (float) j / 120.0f));

    g.setColour (juce::Colours::black.withAlpha (0.54f));
    g.strokePath (track, roundedStroke (8.0f));
    g.setColour (juce::Colours::white.withAlpha (0.065f));
    g.strokePath (track, roundedStroke (4.8f));

    // Each segment's glow and core go down before the next segment, so every
    // glow also lies over the rounded end of the previous core.
    for (int k = 0; k < ringSegments && value > (float) k / (float) ringSegments; ++k)
    {
        const auto position = (float) k / (float) ringSegments;
        const auto startAngle = 360.0f * position + 90.0f;
        // At value 0.5 the loop runs k from 0 to 47, and the last end angle is min(0.5, 48/96) of
        // a turn. At value 0 no segment is drawn.
        const auto endAngle = 360.0f * juce::jmin (value, (float) (k + 1) / (float) ringSegments) + 90.0f;

        juce::Path segment;
        segment.startNewSubPath (pointOnCircle (centre, ringRadius, startAngle));

        // Each arc spans at most 3.75 degrees and is drawn as four straight pieces.
        for (int i = 1; i <= 4; ++i)
            segment.lineTo (pointOnCircle (centre, ringRadius, startAngle + (endAngle - startAngle) * (float) i / 4.0f));

        // The colour follows the segment's start and not the value, so a hue stays put as the ring
        // grows.
        const auto colour = ringSegmentColour (accentColour, position);
        g.setColour (colour.withAlpha (0.18f));
        g.strokePath (segment, roundedStroke (9.2f));
        g.setColour (colour.withAlpha (0.93f));
        g.strokePath (segment, roundedStroke (4.6f));
    }

    g.setColour (accentColour.withAlpha (0.26f));
    g.drawEllipse (body.reduced (8.0f), 1.1f);

    fillEllipseWithGradient (g, cap, { cap.getCentreX(), cap.getY() }, juce::Colours::white.withAlpha (0.24f),
                             0.52, juce::Colour (29, 33, 44).withAlpha (0.95f),
                             { cap.getCentreX(), cap.getBottom() }, juce::Colour (7, 10, 18).withAlpha (0.98f));

    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.drawEllipse (cap, 2.0f);
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    g.drawEllipse (cap.reduced (4.0f), 1.0f);

    // This uses the same angle formula as the ring's end, so the pointer aims where the coloured
    // ring stops. Values 0 and 1 point the same way.
    const auto pointerAngle = value * 360.0f + 90.0f;
    const juce::Line<float> pointer (pointOnCircle (centre, 0.054f * size, pointerAngle),
                                     pointOnCircle (centre, 0.234f * size, pointerAngle));
    drawPointerLine (g, pointer, 0.34f, 2.9f, 2.0f);
}
