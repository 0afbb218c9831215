/*
 * Paints the editor in two passes. First comes an opaque background: gradients, the panel outline
 * that frames the orbs and display, a divider and the preset bar. It goes through backgroundLayers
 * and is repainted only when the size or device scale changes. Then the output knob is drawn fresh
 * on every paint. All drawing after the window-wide gradient is in design coordinates under
 * getGuiTransform, inside a saved graphics state that is restored on return.
 */
#include "PluginEditor.h"

#include "ControlDrawing.h"
#include "EditorFonts.h"
#include "OutputKnobPainting.h"

namespace
{
    // A polygonal arc of radius 180: the points k = 1..steps from a0 to a1
    // degrees (from the positive x axis, y down), joined by straight lines.
    void addPanelArc (juce::Path& path, juce::Point<float> centre, float a0, float a1, int steps)
    {
        // Starts at k = 1 because the path's current point must already sit at angle a0; each call
        // only continues the path. Example: 96 steps from -42 to -302 degrees move -2.708 degrees
        // per segment, counterclockwise on screen.
        for (int k = 1; k <= steps; ++k)
        {
            path.lineTo (pointOnCircle (centre, 180.0f, ((float) k / (float) steps) * (a1 - a0) + a0));
        }
    }

    // The outline that frames both orbs and the display, symmetric about x = 590.
    juce::Path makePanelOutline()
    {
        juce::Path outline;
        // This point lies on the first arc: centre (243, 250) plus radius 180 at -42 degrees gives
        // (376.77, 129.56).
        outline.startNewSubPath (376.7661f, 129.5565f);
        // The two orb arcs mirror each other across x = 590: this one runs -42 to -302 (that is,
        // 58) degrees, the right one 122 to -138.
        addPanelArc (outline, { 243.0f, 250.0f }, -42.0f, -302.0f, 96);
        outline.cubicTo (369.6117f, 383.9497f, 445.0401f, 318.4419f, 474.2982f, 327.8880f);
        // Both centre-circle arcs share centre (590, 190): 130 to 50 degrees passes below it, -40
        // to -140 above it.
        addPanelArc (outline, { 590.0f, 190.0f }, 130.0f, 50.0f, 56);
        outline.cubicTo (734.9599f, 318.4420f, 810.3883f, 383.9497f, 841.6145f, 402.6487f);
        addPanelArc (outline, { 937.0f, 250.0f }, 122.0f, -138.0f, 96);
        outline.cubicTo (783.9923f, 142.5902f, 746.5501f, 94.4667f, 727.8880f, 74.2982f);
        addPanelArc (outline, { 590.0f, 190.0f }, -40.0f, -140.0f, 64);
        outline.cubicTo (433.4499f, 94.4667f, 396.0077f, 142.5902f, 376.7661f, 129.5565f);
        outline.closeSubPath();
        return outline;
    }

    void drawPanel (juce::Graphics& g)
    {
        const auto outline = makePanelOutline();

        g.setColour (juce::Colours::black.withAlpha (0.34f));
        g.fillPath (outline, juce::AffineTransform::translation (0.0f, 7.0f));

        juce::ColourGradient fill (juce::Colours::white.withAlpha (0.13f), 0.0f, 10.0f,
                                   juce::Colours::black.withAlpha (0.30f), 0.0f, 430.0f, false);
        fill.addColour (0.43, juce::Colour (42, 34, 58).withAlpha (0.52f));
        g.setGradientFill (fill);
        g.fillPath (outline);

        g.setColour (juce::Colours::black.withAlpha (0.34f));
        g.strokePath (outline, juce::PathStrokeType (6.0f));
        g.setColour (juce::Colours::white.withAlpha (0.18f));
        g.strokePath (outline, juce::PathStrokeType (1.3f));
        g.setColour (juce::Colour (160, 120, 255).withAlpha (0.13f));
        g.strokePath (outline, juce::PathStrokeType (2.8f));
    }

    // The bar behind the browser strip, with an outlined slot around each control.
    void drawPresetBar (juce::Graphics& g, float top)
    {
        juce::ColourGradient body (juce::Colours::white.withAlpha (0.055f), 177.0f, top,
                                   juce::Colours::black.withAlpha (0.58f), 747.0f, top + 46.0f, false);
        body.addColour (0.45, juce::Colour (14, 18, 28).withAlpha (0.94f));
        g.setGradientFill (body);
        g.fillRoundedRectangle (177.0f, top, 570.0f, 46.0f, 12.0f);

        g.setColour (juce::Colours::black.withAlpha (0.36f));
        g.drawRoundedRectangle (179.0f, top + 2.0f, 566.0f, 42.0f, 10.0f, 1.0f);
        g.setColour (juce::Colours::white.withAlpha (0.15f));
        g.drawRoundedRectangle (177.0f, top, 570.0f, 46.0f, 12.0f, 1.1f);

        g.setColour (juce::Colours::white.withAlpha (0.10f));

        // Pairs of slot x and width in design units; the second and third slots carry the CATEGORY
        // and PRESET captions.
        for (const auto& [x, width] : { std::pair { 185.0f, 70.0f }, { 268.0f, 108.0f }, { 386.0f, 200.0f },
                                        { 595.0f, 26.0f }, { 629.0f, 48.0f }, { 685.0f, 48.0f } })
            g.drawRoundedRectangle (x, top + 8.0f, width, 30.0f, 7.0f, 1.0f);

        const auto captionY = juce::roundToInt (top + 8.0f);
        g.setFont (makePlainFont (10.0f));
        g.setColour (juce::Colours::white.withAlpha (0.46f));
        g.drawFittedText ("CATEGORY", { 268, captionY, 108, 11 }, juce::Justification::centredLeft, 1);
        g.drawFittedText ("PRESET", { 386, captionY, 200, 11 }, juce::Justification::centredLeft, 1);
    }
}

void VelmoraAudioProcessorEditor::paint (juce::Graphics& g)
{
    // With no area there is nothing to cache or lay out, so a plain fill stands in for everything.
    if (getWidth() <= 0 || getHeight() <= 0)
    {
        g.fillAll (juce::Colour (5, 8, 15));
        return;
    }

    // Whatever paintBackgroundLayers draws may depend only on the size and device scale, since the
    // cache reuses its picture until one of them changes.
    backgroundLayers.draw (g, getWidth(), getHeight(), [this] (juce::Graphics& layers) { paintBackgroundLayers (layers); });
    paintOutputKnob (g);
}

void VelmoraAudioProcessorEditor::paintBackgroundLayers (juce::Graphics& g)
{
    // The opaque fill comes first because the cache keeps no alpha and the layers must cover the
    // whole area.
    g.fillAll (juce::Colour (5, 8, 15));

    juce::ColourGradient background (juce::Colour (8, 13, 24), 0.0f, 0.0f,
                                     juce::Colour (20, 10, 26), (float) getWidth(), (float) getHeight(), false);
    background.addColour (0.5, juce::Colour (8, 10, 17));
    g.setGradientFill (background);
    g.fillRect (getLocalBounds());

    // The gradient above is in component pixels; from here on coordinates are design units until
    // this state goes out of scope.
    const juce::Graphics::ScopedSaveState designSpace (g);
    g.addTransform (getGuiTransform());

    drawPanel (g);

    g.setColour (juce::Colours::white.withAlpha (0.06f));
    g.drawLine (24.0f, 608.0f, 1156.0f, 608.0f, 1.0f);

    // The bar's top follows the subtitle label, 11 units below its bottom.
    drawPresetBar (g, (float) subtitleLabel.getBottom() + 11.0f);
}

void VelmoraAudioProcessorEditor::paintOutputKnob (juce::Graphics& g)
{
    const auto sliderBounds = outputSlider.getBounds().toFloat();

    // An output slider with no size yet draws no knob.
    if (sliderBounds.getWidth() <= 0.0f || sliderBounds.getHeight() <= 0.0f)
        return;

    const juce::Graphics::ScopedSaveState designSpace (g);
    g.addTransform (getGuiTransform());

    // Most repaints are the centre display's, far from the knob.
    if (g.clipRegionIntersects (getOutputKnobArea (sliderBounds).getSmallestIntegerContainer()))
        drawOutputKnob (g, sliderBounds, (float) outputSlider.getValue());
}
