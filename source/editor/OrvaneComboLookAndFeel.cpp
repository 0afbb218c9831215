/*
 * Paints the preset combo boxes' pop-up menus and the text of a closed box. A row whose text
 * begins with a filled star counts as a favourite: it gets an amber tint and fuller text, and its
 * text goes through drawFittedTextWithStar so the star comes out as a shape. drawLabel only takes
 * over when startsWithStar accepts the label's trimmed text; any other label, or one being edited,
 * gets the base drawing. Menu rows and getPopupMenuFont share the 13-point plain font.
 */
#include "OrvaneComboLookAndFeel.h"

#include "EditorFonts.h"
#include "StarShape.h"

namespace
{
    const juce::Colour favouriteColour { 255, 188, 88 };
    const juce::Colour plainTextColour { 188, 194, 224 };
    const juce::Colour plainAccentColour { 132, 156, 255 };

    // The character whose presence at the very start of a row's text marks the row as a favourite.
    constexpr juce::juce_wchar filledStar = 0x2605;
}

void OrvaneComboLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // A vertical fade, nearly opaque throughout, from a lighter top through a mid tone at 45% to
    // near black at the bottom.
    juce::ColourGradient gradient (juce::Colour (24, 28, 40).withAlpha (0.98f), 0.0f, 0.0f,
                                   juce::Colour (8, 10, 18).withAlpha (0.98f), 0.0f, (float) height, false);
    gradient.addColour (0.45, juce::Colour (18, 22, 32).withAlpha (0.98f));
    g.setGradientFill (gradient);
    g.fillRect (0, 0, width, height);

    g.setColour (juce::Colours::white.withAlpha (0.10f));
    g.drawRect (0, 0, width, height, 1);
}

void OrvaneComboLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                bool isSeparator, bool isActive, bool isHighlighted, bool, bool,
                                                const juce::String& text, const juce::String&,
                                                const juce::Drawable*, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        // Separators are only a faint line across the row's vertical centre, inset 10 px at each
        // end; nothing else is drawn for them.
        const auto line = area.toFloat().reduced (10.0f, 0.0f);
        g.setColour (juce::Colours::white.withAlpha (0.10f));
        g.drawLine (line.getX(), line.getCentreY(), line.getRight(), line.getCentreY(), 1.0f);
        return;
    }

    // Tested on the raw text with no trimming, unlike drawLabel, so a row with a leading space is
    // not a favourite here.
    const auto favourite = text.startsWithChar (filledStar);
    // Insetting 1 px top and bottom leaves a gap between the rounded fills of neighbouring rows.
    const auto row = area.toFloat().reduced (4.0f, 1.0f);

    if (isHighlighted)
    {
        // A diagonal sheen with a coloured band at 45%: amber for favourites and blue for other
        // rows, and a stronger white start for favourites.
        juce::ColourGradient gradient (juce::Colours::white.withAlpha (favourite ? 0.16f : 0.10f), row.getTopLeft(),
                                       juce::Colours::black.withAlpha (0.08f), row.getBottomRight(), false);
        gradient.addColour (0.45, (favourite ? favouriteColour : plainAccentColour).withAlpha (0.14f));
        g.setGradientFill (gradient);
        g.fillRoundedRectangle (row, 7.0f);
    }
    else if (favourite)
    {
        g.setColour (favouriteColour.withAlpha (0.08f));
        g.fillRoundedRectangle (row, 7.0f);
    }

    // A colour passed in by the menu item wins over both the favourite and the plain colour.
    const auto base = textColour != nullptr ? *textColour : (favourite ? favouriteColour : plainTextColour);
    // Inactive rows fade to 35% alpha and the highlighted row brightens; otherwise favourites
    // stand out at 96% alpha against 82%.
    const auto colour = ! isActive    ? base.withAlpha (0.35f)
                      : isHighlighted ? base.brighter (0.18f)
                                      : base.withAlpha (favourite ? 0.96f : 0.82f);

    g.setFont (makePlainFont (13.0f));
    g.setColour (colour);
    // The text inset is taken from the full area, so the text starts 8 px inside the 4 px inset of
    // the highlight fill.
    drawFittedTextWithStar (g, text, area.reduced (12, 0), juce::Justification::centredLeft);
}

// The base drawing of a combo box's text (one line at the boxes' height), but
// with a preset row's star drawn as a shape.
void OrvaneComboLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // Editing shows the base text editor, and texts that startsWithStar rejects need no star
    // shape, so both keep the base drawing.
    if (label.isBeingEdited() || ! startsWithStar (label.getText().trim()))
    {
        LookAndFeel_V4::drawLabel (g, label);
        return;
    }

    // Follows the base steps by hand: background, then text dimmed to half alpha when disabled,
    // then the outline with the same dimming.
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
    g.setFont (getLabelFont (label));
    // The text is laid out inside the label's border size, keeping its justification and its
    // minimum horizontal scale.
    drawFittedTextWithStar (g, label.getText(), getLabelBorderSize (label).subtractedFrom (label.getLocalBounds()),
                            label.getJustificationType(), label.getMinimumHorizontalScale());

    g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    g.drawRect (label.getLocalBounds());
}

juce::Font OrvaneComboLookAndFeel::getPopupMenuFont()
{
    return makePlainFont (13.0f);
}
