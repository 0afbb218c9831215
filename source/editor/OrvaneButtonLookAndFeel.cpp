/*
 * Draws every button that installs this look, choosing among five styles by the button's component
 * ID: plain, effect toggle, primary action, secondary action and mode switch. drawButtonBackground
 * builds the chosen body from shared helpers (a diagonal gradient fill, an offset shadow, rounded
 * outlines), and drawButtonText then draws the label. The mode switch ignores the button text and
 * labels its two halves itself, and the effect toggle narrows its text area to leave room for its
 * status light. The toggle state picks the lit half of the mode switch and lights the effect
 * toggle's lamp.
 */
#include "OrvaneButtonLookAndFeel.h"

#include "ControlDrawing.h"
#include "EditorFonts.h"
#include "StarShape.h"

namespace
{
    enum class ButtonKind { plain, effectToggle, primaryAction, secondaryAction, modeSwitch };

    ButtonKind getButtonKind (const juce::Button& button)
    {
        const auto& id = button.getComponentID();

        // Any other ID, including an empty one, falls back to the plain style.
        if (id == "mode-switch")      return ButtonKind::modeSwitch;
        if (id == "primary-action")   return ButtonKind::primaryAction;
        if (id == "secondary-action") return ButtonKind::secondaryAction;
        if (id == "effect-toggle")    return ButtonKind::effectToggle;
        return ButtonKind::plain;
    }

    const juce::Colour orvaneModeColour  { 120, 146, 255 };
    const juce::Colour tovrakModeColour  { 255, 176, 96 };
    const juce::Colour bodyStopColour    { 18, 22, 31 };

    void fillWithGradient (juce::Graphics& g, juce::Rectangle<float> area, float corner,
                           juce::Colour from, juce::Colour to, std::initializer_list<std::pair<double, juce::Colour>> stops)
    {
        // Always runs from the area's top-left to its bottom-right; stops are proportions along
        // that diagonal.
        juce::ColourGradient gradient (from, area.getTopLeft(), to, area.getBottomRight(), false);

        for (const auto& [proportion, colour] : stops)
            gradient.addColour (proportion, colour);

        g.setGradientFill (gradient);
        g.fillRoundedRectangle (area, corner);
    }

    void outline (juce::Graphics& g, juce::Rectangle<float> area, float corner, float width, juce::Colour colour)
    {
        g.setColour (colour);
        g.drawRoundedRectangle (area, corner, width);
    }

    void fillShadow (juce::Graphics& g, juce::Rectangle<float> frame, float corner, float alpha)
    {
        g.setColour (juce::Colours::black.withAlpha (alpha));
        // The same shape 2 units lower, so a body drawn over it leaves only its bottom edge
        // showing.
        g.fillRoundedRectangle (frame.translated (0.0f, 2.0f), corner);
    }

    void fillCircle (juce::Graphics& g, juce::Point<float> centre, float diameter, juce::Colour colour)
    {
        g.setColour (colour);
        g.fillEllipse (squareAround (centre, diameter));
    }

    void drawPlainBody (juce::Graphics& g, juce::Rectangle<float> b, bool highlighted, bool down)
    {
        fillShadow (g, b, 9.0f, 0.34f);
        // Pressing dims only the top highlight, 0.085 to 0.055; hovering brightens the outer rim
        // from 0.18 to 0.30.
        fillWithGradient (g, b, 9.0f, juce::Colours::white.withAlpha (down ? 0.055f : 0.085f), juce::Colours::black.withAlpha (0.58f),
                          { { 0.42, bodyStopColour.withAlpha (0.92f) } });
        outline (g, b.reduced (0.5f), 9.0f, 1.1f, juce::Colours::white.withAlpha (highlighted ? 0.30f : 0.18f));
        outline (g, b.reduced (2.0f), 7.0f, 1.0f, juce::Colours::black.withAlpha (0.34f));
    }

    void drawStatusLight (juce::Graphics& g, juce::Rectangle<float> b, bool on)
    {
        // The lamp sits 16 units in from the right edge, vertically centred; when on, its halo
        // widens from 12 to 18 units and its core alpha rises from 0.50 to 0.96.
        const juce::Point<float> centre (b.getRight() - 16.0f, b.getY() + b.getHeight() * 0.5f);
        const auto light = on ? juce::Colour (190, 130, 255) : juce::Colour (72, 56, 92);

        fillCircle (g, centre, 14.0f, juce::Colours::black.withAlpha (0.48f));
        fillCircle (g, centre, on ? 18.0f : 12.0f, light.withAlpha (on ? 0.42f : 0.16f));
        fillCircle (g, centre, 8.0f, light.withAlpha (on ? 0.96f : 0.50f));

        g.setColour (juce::Colours::white.withAlpha (on ? 0.55f : 0.16f));
        g.drawEllipse (squareAround (centre, 6.6f), 1.0f);
    }

    void drawActionBody (juce::Graphics& g, juce::Rectangle<float> b, bool primary, bool highlighted, bool down)
    {
        const auto accent = primary ? juce::Colour (174, 102, 255) : juce::Colour (164, 104, 245);
        // One glow level drives three layers: the outer outline at glow, the inner outline at 0.55
        // of it and the inset fill at 0.28 of it. Example: a primary button not held gives 0.30,
        // 0.165 and 0.084.
        const auto glow = primary ? (down ? 0.24f : 0.30f) : (down ? 0.16f : 0.20f);

        fillShadow (g, b, 9.0f, 0.34f);
        outline (g, b.reduced (1.0f), 9.0f, primary ? 3.0f : 2.2f, accent.withAlpha (glow));
        outline (g, b.reduced (2.6f), 8.0f, primary ? 2.0f : 1.5f, accent.withAlpha (glow * 0.55f));

        g.setColour (accent.withAlpha (glow * 0.28f));
        g.fillRoundedRectangle (b.reduced (primary ? 4.0f : 4.8f), 6.6f);

        const auto topAlpha = primary ? (down ? 0.24f : 0.34f) : (down ? 0.16f : 0.22f);
        fillWithGradient (g, b, 9.0f, accent.withAlpha (topAlpha), juce::Colours::black.withAlpha (0.58f),
                          { { 0.18, accent.withAlpha (primary ? 0.18f : 0.10f) },
                            { 0.42, bodyStopColour.withAlpha (0.92f) } });

        // Hover raises the rim alpha from 0.54 to 0.78 on a primary button and from 0.34 to 0.48
        // on a secondary one.
        const auto rimAlpha = primary ? (highlighted ? 0.78f : 0.54f) : (highlighted ? 0.48f : 0.34f);
        outline (g, b.reduced (0.5f), 9.0f, 1.1f, accent.withAlpha (rimAlpha));
        outline (g, b.reduced (2.0f), 7.0f, 1.0f, juce::Colours::black.withAlpha (0.34f));
    }

    void drawModeSwitchBody (juce::Graphics& g, juce::Rectangle<float> b, bool on, bool down)
    {
        const auto active = on ? tovrakModeColour : orvaneModeColour;

        // These glow outlines come before the shadow and body, which paint over their inner parts.
        outline (g, b.reduced (0.2f), 11.0f, 3.2f, active.withAlpha (down ? 0.18f : 0.24f));
        outline (g, b.reduced (2.0f), 10.0f, 2.0f, active.withAlpha (down ? 0.10f : 0.14f));
        fillShadow (g, b, 11.0f, 0.36f);
        fillWithGradient (g, b, 11.0f, active.withAlpha (down ? 0.12f : 0.18f), juce::Colours::black.withAlpha (0.62f),
                          { { 0.35, juce::Colour (26, 18, 36).withAlpha (0.96f) },
                            { 0.72, juce::Colour (15, 20, 30).withAlpha (0.96f) } });

        auto right = b.reduced (8.0f, 5.0f);
        // The halves come from the frame inset 8 by 5 and split at its middle: left is the
        // orvaneModeColour side, right the tovrakModeColour side.
        const auto left = right.removeFromLeft (right.getWidth() * 0.5f);

        fillWithGradient (g, left, 8.5f, orvaneModeColour.withAlpha (0.22f), juce::Colour (18, 22, 34).withAlpha (0.88f),
                          { { 0.58, juce::Colour (14, 18, 30).withAlpha (0.92f) } });
        fillWithGradient (g, right, 8.5f, tovrakModeColour.withAlpha (0.18f), juce::Colour (28, 22, 18).withAlpha (0.88f),
                          { { 0.58, juce::Colour (20, 18, 18).withAlpha (0.92f) } });

        // Toggle off lights the left half in orvaneModeColour, on lights the right in
        // tovrakModeColour; the lit half gets a glow 3 by 2 units larger and an outline, drawn
        // last.
        const auto half = (on ? right : left).reduced (1.0f, 0.0f);

        g.setColour (active.withAlpha (on ? 0.30f : 0.26f));
        g.fillRoundedRectangle (half.expanded (3.0f, 2.0f), 9.0f);

        fillWithGradient (g, half, 8.0f, active.withAlpha (on ? 0.50f : 0.42f), juce::Colour (18, 22, 32).withAlpha (0.92f),
                          { { 0.65, active.withAlpha (on ? 0.18f : 0.14f) } });

        outline (g, b.reduced (0.5f), 11.0f, 1.0f, juce::Colours::white.withAlpha (0.16f));
        outline (g, b.reduced (2.0f), 9.0f, 1.0f, juce::Colours::black.withAlpha (0.34f));
        outline (g, half.reduced (0.5f), 8.0f, 1.0f, active.withAlpha (0.72f));
    }

    void drawModeSwitchText (juce::Graphics& g, juce::TextButton& button)
    {
        const auto on = button.getToggleState();
        auto right = button.getLocalBounds().reduced (8, 2);
        // Splits the bounds as the body's halves are split, so each label lands on its half; the
        // lit side's label gets 0.92 alpha, the other 0.52.
        const auto left = right.removeFromLeft (right.getWidth() / 2);

        g.setFont (makePlainFont (10.8f));
        g.setColour (juce::Colour (198, 216, 255).withAlpha (on ? 0.52f : 0.92f));
        g.drawFittedText ("ORVANE", left, juce::Justification::centred, 1);
        g.setColour (juce::Colour (255, 228, 188).withAlpha (on ? 0.92f : 0.52f));
        g.drawFittedText ("TOVRAK", right, juce::Justification::centred, 1);
    }
}

void OrvaneButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                    bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // One frame, inset 0.8 from the bounds, serves every style.
    const auto frame = button.getLocalBounds().toFloat().reduced (0.8f);

    switch (getButtonKind (button))
    {
        case ButtonKind::modeSwitch:
            drawModeSwitchBody (g, frame, button.getToggleState(), shouldDrawButtonAsDown);
            break;

        case ButtonKind::primaryAction:
        case ButtonKind::secondaryAction:
            drawActionBody (g, frame, getButtonKind (button) == ButtonKind::primaryAction,
                            shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
            break;

        case ButtonKind::effectToggle:
            drawPlainBody (g, frame, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
            drawStatusLight (g, frame, button.getToggleState());
            break;

        case ButtonKind::plain:
            drawPlainBody (g, frame, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
            break;
    }
}

void OrvaneButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                              bool shouldDrawButtonAsHighlighted, bool)
{
    const auto kind = getButtonKind (button);

    if (kind == ButtonKind::modeSwitch)
    {
        drawModeSwitchText (g, button);
        return;
    }

    const auto width = button.getWidth();
    // Buttons wider than 60 get 18 units of side padding, narrower ones 4.
    auto area = button.getLocalBounds().reduced (width > 60 ? 18 : 4, 0);

    if (kind == ButtonKind::effectToggle)
        area.removeFromRight (juce::jmin (18, area.getWidth()));

    const auto highlighted = shouldDrawButtonAsHighlighted;
    const auto colour = kind == ButtonKind::primaryAction   ? juce::Colour (235, 220, 255).withAlpha (highlighted ? 0.98f : 0.90f)
                      : kind == ButtonKind::secondaryAction ? juce::Colour (225, 214, 255).withAlpha (highlighted ? 0.92f : 0.82f)
                                                            : juce::Colours::white.withAlpha (highlighted ? 0.92f : 0.76f);

    // Buttons 36 units wide or narrower get the larger font. Example: width 40 gives 4 units of
    // padding and a 13-unit font; width 30 gives a 16-unit font.
    g.setFont (makePlainFont (width > 36 ? 13.0f : 16.0f));
    g.setColour (colour);
    drawFittedTextWithStar (g, button.getButtonText(), area, juce::Justification::centred);
}
