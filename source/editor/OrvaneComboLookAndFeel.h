#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Draws the preset strip's pop-up menus: a dark panel with rounded highlight
// rows, favourites (rows starting with a filled star) tinted amber. No ticks,
// arrows, shortcuts or icons. The combo boxes themselves keep the base drawing,
// except that the stars of the rows, in the menus and in the closed boxes, are
// drawn as shapes.
class OrvaneComboLookAndFeel : public juce::LookAndFeel_V4
{
public:
    OrvaneComboLookAndFeel() = default;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;

    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;

    juce::Font getPopupMenuFont() override;

    void drawLabel (juce::Graphics& g, juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneComboLookAndFeel)
};
