/*
 * Draws and drives a large rotary macro control around a hidden 0..1 slider, which holds the value
 * and sets the area the drawing is sized from. The slider takes no clicks. Presses inside the
 * orb's hit circle reach the orb itself, which turns the pointer's angle around the centre into a
 * value and sets it with a synchronous notification. The slider's onValueChange then repaints the
 * orb. A press begins a change gesture on the parameter given by setGestureParameter, and the
 * release or destruction ends it.
 */
#include "MacroOrb.h"

#include <array>
#include <cmath>
#include <utility>

#include "ControlDrawing.h"
#include "EditorFonts.h"
#include "HiddenRotarySlider.h"

namespace
{
    constexpr int numTicks = 70;
    constexpr float arcStart = 124.0f;     // lower left
    constexpr float arcSpan = 292.0f;      // over the top to the lower right
    // Presses this close to the centre are ignored, where a tiny move would swing the angle
    // widely.
    constexpr float deadZoneRadius = 12.0f;
    // Extra units between label characters, on top of each glyph's own width.
    constexpr float letterSpacing = 2.4f;

    // addCentredArc counts its angles clockwise from twelve o'clock.
    float arcAngle (float degrees) noexcept
    {
        return degreesToRadians (degrees + 90.0f);
    }

    juce::Colour tickColour (const juce::String& labelText, int tick)
    {
        static const std::array<juce::Colour, 5> orvaneRamp { juce::Colour (255, 176, 74), juce::Colour (255, 95, 210),
                                                              juce::Colour (145, 112, 255), juce::Colour (65, 220, 255),
                                                              juce::Colour (44, 196, 255) };
        static const std::array<juce::Colour, 5> otherRamp { juce::Colour (255, 155, 92), juce::Colour (255, 95, 210),
                                                             juce::Colour (145, 112, 255), juce::Colour (65, 220, 255),
                                                             juce::Colour (248, 221, 92) };
        // Exact text match: only the label ORVANE gets the first ramp, which differs from the
        // other in its first and last colours.
        const auto& ramp = labelText == "ORVANE" ? orvaneRamp : otherRamp;

        // Ticks 0..69 map to t in 0..1, then to four equal blends. Example: tick 35 gives t ≈
        // 0.507, just past the start of the blend from the third to the fourth colour.
        const auto t = juce::jlimit (0.0f, 1.0f, (float) tick / (float) (numTicks - 1));

        if (t < 0.25f)  return ramp[0].interpolatedWith (ramp[1], 4.0f * t);
        if (t < 0.5f)   return ramp[1].interpolatedWith (ramp[2], 4.0f * (t - 0.25f));
        if (t < 0.75f)  return ramp[2].interpolatedWith (ramp[3], 4.0f * (t - 0.5f));
        return ramp[3].interpolatedWith (ramp[4], 4.0f * (t - 0.75f));
    }

    float textWidth (const juce::Font& font, const juce::String& text)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);
        // Whitespace is included, so a space in the label still takes width.
        return glyphs.getBoundingBox (0, -1, true).getWidth();
    }
}

VelmoraMacroOrb::VelmoraMacroOrb (const juce::String& label, juce::Colour accent)
    : labelText (label),
      accentColour (accent)
{
    setUpHiddenRotarySlider (slider);
    // Silently, like the small knobs: only the attachment and the user set the value.
    slider.setValue (0.0, juce::dontSendNotification);
    // Presses reach the orb instead, whose angle mapping replaces the slider's own drag.
    slider.setInterceptsMouseClicks (false, false);
    // The slider draws nothing, so every value change, including ones not made by the mouse, must
    // repaint the orb.
    slider.onValueChange = [this] { repaint(); };
    addAndMakeVisible (slider);

    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

VelmoraMacroOrb::~VelmoraMacroOrb()
{
    // The window may close in the middle of a drag.
    endGesture();
}

void VelmoraMacroOrb::resized()
{
    // The slider side is the smaller dimension less 84, held to 120..238. Example: 300 × 260 gives
    // 176, 400 × 400 gives 238 and 150 × 150 gives 120.
    const auto side = juce::jmax (juce::jmin (juce::jmin (getWidth() - 84, getHeight() - 84), 238), 120);
    slider.setBounds (getWidth() / 2 - side / 2, getHeight() / 2 - side / 2, side, side);
}

juce::Rectangle<float> VelmoraMacroOrb::getRingArea() const
{
    return slider.getBounds().toFloat().reduced (8.0f);
}

bool VelmoraMacroOrb::hitTest (int x, int y)
{
    const auto area = getRingArea();
    const auto size = area.getWidth();
    // The radius reaches the outer tick ends (disc + 36 + 12) plus 8 units of margin, or 56 for an
    // empty area. Example: slider side 216 gives a ring area 200 wide, disc radius 74 and hit
    // radius 130.
    const auto hitRadius = size > 0.0f ? ((0.37f * size + 36.0f) + 12.0f) + 8.0f : 56.0f;
    const auto centre = area.getCentre();

    return std::hypot ((float) x - centre.x, (float) y - centre.y) <= hitRadius;
}

void VelmoraMacroOrb::mouseDown (const juce::MouseEvent& event)
{
    // Presses reach here only inside the hit circle. Hosts record touch
    // automation and undo steps from the gesture around the value changes.
    if (gestureParameter != nullptr && parameterInGesture == nullptr)
    {
        // Kept apart from gestureParameter so the release ends the gesture on the same parameter;
        // a press during a running gesture begins no new one.
        parameterInGesture = gestureParameter;
        parameterInGesture->beginChangeGesture();
    }

    updateValueFromMouse (event.position);
}

void VelmoraMacroOrb::mouseDrag (const juce::MouseEvent& event)
{
    updateValueFromMouse (event.position);
}

void VelmoraMacroOrb::mouseUp (const juce::MouseEvent&)
{
    endGesture();
}

void VelmoraMacroOrb::endGesture()
{
    // The pointer is cleared before the call, so a second call (mouseUp, then the destructor) does
    // nothing.
    if (auto* parameter = std::exchange (parameterInGesture, nullptr))
        parameter->endChangeGesture();
}

void VelmoraMacroOrb::updateValueFromMouse (juce::Point<float> position)
{
    const auto bounds = slider.getBounds().toFloat();
    const juce::Point<float> centre (bounds.getX() + bounds.getWidth() * 0.5f,
                                     bounds.getY() + bounds.getHeight() * 0.5f);
    const auto offset = position - centre;

    if (std::hypot (offset.x, offset.y) < deadZoneRadius)
        return;

    auto angle = std::atan2 (offset.y, offset.x) * 180.0f / 3.14159274f;

    if (angle < 0.0f)
        angle += 360.0f;

    // Beyond the end of the arc, the gap below the centre reads as the top value.
    if (angle < arcStart)
        angle += 360.0f;

    // Example: straight above the centre, atan2 gives -90 degrees, which becomes 270 and then (270
    // - 124) / 292 = 0.5; straight below, 90 becomes 450, past the arc's end, and clamps to 1.
    const auto value = juce::jlimit (0.0f, 1.0f, (angle - arcStart) / arcSpan);
    slider.setValue (value, juce::sendNotificationSync);
}

void VelmoraMacroOrb::paint (juce::Graphics& g)
{
    const auto area = getRingArea();
    const auto centre = area.getCentre();
    const auto discRadius = 0.37f * area.getWidth();
    const auto circle = [centre] (float radius) { return squareAround (centre, 2.0f * radius); };

    // The centre display repaints 30 times a second over a corner of the orb
    // where the orb draws nothing. Its widest drawing, the outer shadow ring,
    // reaches 51 units beyond the disc.
    if (! g.clipRegionIntersects (circle (discRadius + 52.0f).getSmallestIntegerContainer()))
        return;

    const auto value = (float) slider.getValue();
    // Example: value 0.5 lights 35 ticks, 0 to 34.
    const auto lit = juce::jlimit (0, numTicks, (int) std::round (value * (float) numTicks));

    g.setColour (juce::Colours::black.withAlpha (0.28f));
    g.drawEllipse (circle (discRadius + 47.0f), 8.0f);
    g.setColour (juce::Colours::white.withAlpha (0.055f));
    g.drawEllipse (circle (discRadius + 44.0f), 1.2f);
    g.setColour (juce::Colours::black.withAlpha (0.34f));
    g.drawEllipse (circle (discRadius + 22.0f), 3.0f);

    juce::Path track;
    // A radius of disc + 42 with a 17-unit stroke spans disc + 33.5 to disc + 50.5, under the
    // ticks at disc + 36 to disc + 48.
    track.addCentredArc (centre.x, centre.y, discRadius + 42.0f, discRadius + 42.0f, 0.0f,
                         arcAngle (arcStart), arcAngle (arcStart + arcSpan), true);
    g.setColour (juce::Colours::black.withAlpha (0.42f));
    g.strokePath (track, roundedStroke (17.0f));
    g.setColour (juce::Colours::white.withAlpha (0.08f));
    g.strokePath (track, roundedStroke (12.8f));

    for (int j = 0; j < numTicks; ++j)
    {
        const auto isMajor = j % 8 == 0;
        // 4.231884 equals arcSpan / (numTicks - 1), so tick 0 sits at arcStart and tick 69 at the
        // arc's far end; every eighth tick is major and slightly longer.
        const auto angle = (float) j * 4.231884f + arcStart;
        const juce::Line<float> tick (pointOnCircle (centre, discRadius + (isMajor ? 36.0f : 36.8f), angle),
                                      pointOnCircle (centre, discRadius + (isMajor ? 48.0f : 47.2f), angle));
        const auto colour = tickColour (labelText, j);
        const auto coreWidth = isMajor ? 3.6f : 2.8f;

        // Lit ticks get a wide faint glow under a near-opaque core; unlit ones only a faint core.
        if (j < lit)
        {
            g.setColour (colour.withAlpha (0.18f));
            g.drawLine (tick, isMajor ? 9.0f : 7.4f);
            g.setColour (colour.withAlpha (0.98f));
            g.drawLine (tick, coreWidth);
        }
        else
        {
            g.setColour (colour.withAlpha (0.24f));
            g.drawLine (tick, coreWidth);
        }
    }

    const auto disc = circle (discRadius);
    fillEllipseWithGradient (g, disc, disc.getTopLeft(), juce::Colours::white.withAlpha (0.22f),
                             0.45, juce::Colour (28, 35, 52).withAlpha (0.95f),
                             disc.getBottomRight(), juce::Colour (8, 12, 23).withAlpha (0.98f));

    g.setColour (juce::Colours::black.withAlpha (0.48f));
    g.drawEllipse (disc, 2.5f);
    g.setColour (accentColour.withAlpha (0.28f));
    g.drawEllipse (disc.reduced (5.0f), 1.8f);

    const auto innerDisc = disc.reduced (10.0f);
    fillEllipseWithGradient (g, innerDisc, { innerDisc.getCentreX(), innerDisc.getY() }, juce::Colours::white.withAlpha (0.18f),
                             0.55, juce::Colour (17, 27, 42).withAlpha (0.96f),
                             { innerDisc.getCentreX(), innerDisc.getBottom() }, juce::Colour (7, 12, 24).withAlpha (0.98f));

    g.setColour (juce::Colours::white.withAlpha (0.08f));
    g.drawEllipse (innerDisc, 1.0f);

    // Value 0 points at arcStart and 1 at arcStart + arcSpan, as on the track; the pointer runs
    // from 52% to 88% of the disc radius.
    const auto pointerAngle = value * arcSpan + arcStart;
    drawPointerLine (g, { pointOnCircle (centre, 0.52f * discRadius, pointerAngle),
                          pointOnCircle (centre, 0.88f * discRadius, pointerAngle) },
                     0.40f, 4.0f, 3.0f);

    g.setColour (juce::Colours::white.withAlpha (0.14f));
    g.drawEllipse (disc.expanded (14.0f), 1.1f);

    paintLabel (g, centre, discRadius);
}

void VelmoraMacroOrb::paintLabel (juce::Graphics& g, juce::Point<float> centre, float discRadius) const
{
    // Example: disc radius 74 gives an inner side of 128 and a width limit of 0.9 × 112 = 100.8
    // units.
    const auto innerSide = juce::jmax (2.0f * discRadius - 20.0f, 0.0f);
    const auto widthLimit = 0.9f * juce::jmax (innerSide - 16.0f, 0.0f);

    // Shrink a wide label by whole units, but never below 24.
    auto fontHeight = 31.0f;
    auto font = makePlainFont (fontHeight);

    // At most seven steps, so the font ends between 31 and 24 units even if the label is still
    // wider than the limit.
    for (int attempt = 0; attempt < 7 && textWidth (font, labelText) > widthLimit; ++attempt)
    {
        fontHeight -= 1.0f;
        font = makePlainFont (fontHeight);
    }

    juce::Array<float> characterWidths;
    auto spacedWidth = 0.0f;

    // Each character is measured alone, so the centred total and each advance below use the same
    // widths.
    for (auto character : labelText)
    {
        characterWidths.add (textWidth (font, juce::String::charToString (character)));
        spacedWidth += characterWidths.getLast();
    }

    // Spacing goes only between characters; an empty label gets none.
    spacedWidth += letterSpacing * (float) juce::jmax (characterWidths.size() - 1, 0);

    auto x = centre.x - spacedWidth * 0.5f;
    const auto baseline = centre.y + 1.0f + 0.34f * font.getHeight();

    g.setColour (juce::Colour (184, 152, 255).withAlpha (0.88f));
    g.setFont (font);

    auto index = 0;

    for (auto character : labelText)
    {
        juce::GlyphArrangement glyph;
        glyph.addLineOfText (font, juce::String::charToString (character), x, baseline);
        glyph.draw (g);
        x += characterWidths[index++] + letterSpacing;
    }
}
