/*
 * Shows the about box as a full-window child of the editor: a dark veil, a centred rounded panel
 * of text rows and a Close button in a strip at the panel's foot. getPanelBounds gives the panel
 * rectangle to painting, to the button layout in resized and to the outside-click test in mouseUp,
 * so all three use the same one. The Close button and a release outside the panel both call
 * editor.closeAboutPanel.
 */
#include "AboutOverlay.h"

#include <cmath>

#include "EditorFonts.h"
#include "EditorLookAndFeels.h"

namespace
{
    // Below 0.85 and above 1.35 the panel and its button keep fixed sizes.
    juce::Point<int> scaledSize (float scale, juce::Point<int> smallest, juce::Point<int> largest, juce::Point<int> nominal)
    {
        // Both callers pass limits equal to the nominal size times 0.85 and 1.35, rounded (430 ×
        // 250 gives 366 × 213 and 581 × 338), so the size does not jump at either bound.
        if (scale < 0.85f)
            return smallest;

        if (scale > 1.35f)
            return largest;

        // Example: scale 1.2 with a nominal 430 × 250 gives 516 × 300.
        return { (int) std::lround ((float) nominal.x * scale), (int) std::lround ((float) nominal.y * scale) };
    }

    const juce::Colour plainRowColour { 214, 218, 228 };
}

VelmoraAudioProcessorEditor::AboutOverlay::AboutOverlay (VelmoraAudioProcessorEditor& owner)
    : editor (owner)
{
    closeButton.setButtonText ("Close");
    closeButton.setLookAndFeel (&orvaneButtonLookAndFeel());
    closeButton.onClick = [this] { editor.closeAboutPanel(); };
    addAndMakeVisible (closeButton);
    // The overlay and its children take the clicks, so none reach the editor beneath while the box
    // is shown.
    setInterceptsMouseClicks (true, true);
}

VelmoraAudioProcessorEditor::AboutOverlay::~AboutOverlay()
{
    // The shared look outlives this button, so the button is detached from it before the button is
    // destroyed.
    closeButton.setLookAndFeel (nullptr);
}

std::vector<VelmoraAudioProcessorEditor::AboutOverlay::TextRow> VelmoraAudioProcessorEditor::AboutOverlay::getTextRows()
{
   #if JUCE_WINDOWS
    const juce::String versionText ("Version 1.0.4. beta");
   #else
    const juce::String versionText ("Version 1.0.4");
   #endif

    // Row heights add up to 179 units, against 206 units of text area in a panel of the nominal
    // height 250 once the 22-unit top and bottom insets are taken.
    return { { "Velmora v1.0.4", 32, 24.0f, juce::Colour (232, 226, 255) },
             { "by Tessavane", 22, 14.0f, juce::Colour (184, 190, 214) },
             { {}, 10, 0.0f, {} },
             { versionText, 19, 13.0f, plainRowColour },
             { "Build 2026.05.18", 19, 13.0f, plainRowColour },
             { {}, 10, 0.0f, {} },
             { "Cinematic Pad Synth", 19, 13.0f, plainRowColour },
             { {}, 10, 0.0f, {} },
             { juce::String::fromUTF8 (VELMORA_ABOUT_COPYRIGHT), 19, 13.0f, plainRowColour },
             { juce::String::fromUTF8 (VELMORA_ABOUT_WEB_ADDRESS), 19, 13.0f, juce::Colour (120, 210, 255) } };
}

juce::Rectangle<int> VelmoraAudioProcessorEditor::AboutOverlay::getPanelBounds() const
{
    const auto nominal = scaledSize (editor.getGuiScale(), { 366, 213 }, { 581, 338 }, { 430, 250 });
    // At least 24 units of veil stay visible on each side; on a component narrower than 48 the
    // width becomes 0, not negative.
    const auto width = juce::jmin (nominal.x, juce::jmax (getWidth() - 48, 0));
    const auto height = juce::jmin (nominal.y, juce::jmax (getHeight() - 48, 0));

    return { getWidth() / 2 - width / 2, getHeight() / 2 - height / 2, width, height };
}

void VelmoraAudioProcessorEditor::AboutOverlay::resized()
{
    const auto panel = getPanelBounds();
    const auto size = scaledSize (editor.getGuiScale(), { 73, 21 }, { 116, 34 }, { 86, 25 });
    // The strip is 42 units tall, or the whole panel if that is shorter. Example: a 250-tall panel
    // with a 25-tall button puts the button's top 8 units into the strip.
    const auto stripHeight = juce::jmin (panel.getHeight(), 42);
    const auto stripTop = panel.getBottom() - stripHeight;

    closeButton.setBounds (panel.getX() + (panel.getWidth() - size.x) / 2,
                           stripTop + (stripHeight - size.y) / 2,
                           size.x, size.y);
}

void VelmoraAudioProcessorEditor::AboutOverlay::mouseUp (const juce::MouseEvent& event)
{
    if (! getPanelBounds().contains (event.getPosition()))
        editor.closeAboutPanel();
}

void VelmoraAudioProcessorEditor::AboutOverlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.68f));

    const auto panelBounds = getPanelBounds();
    const auto panel = panelBounds.toFloat();

    g.setColour (juce::Colours::black.withAlpha (0.42f));
    g.fillRoundedRectangle (panel.translated (0.0f, 8.0f), 18.0f);

    juce::ColourGradient body (juce::Colour (36, 42, 56).withAlpha (0.96f), panel.getTopLeft(),
                               juce::Colour (8, 10, 18).withAlpha (0.98f), panel.getBottomRight(), false);
    body.addColour (0.48, juce::Colour (18, 22, 34).withAlpha (0.98f));
    g.setGradientFill (body);
    g.fillRoundedRectangle (panel, 18.0f);

    g.setColour (juce::Colour (164, 126, 255).withAlpha (0.30f));
    g.drawRoundedRectangle (panel, 18.0f, 1.5f);
    g.setColour (juce::Colours::white.withAlpha (0.16f));
    g.drawRoundedRectangle (panel.reduced (3.0f), 15.0f, 1.0f);

    auto textArea = panelBounds.reduced (24, 22);

    for (const auto& row : getTextRows())
    {
        // Every row, empty or not, takes its height off the top, so empty rows act as vertical
        // gaps.
        const auto rowArea = textArea.removeFromTop (row.height);

        if (row.text.isEmpty())
            continue;

        g.setFont (makePlainFont (row.fontHeight));
        g.setColour (row.colour);
        g.drawText (row.text, rowArea, juce::Justification::centred, true);
    }
}
