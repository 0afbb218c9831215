#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Draws every text button of the editor from its componentID, toggle state,
// size and text alone: the buttons' own colour settings are ignored.
// "mode-switch" shows the two synthesis modes as halves, "primary-action" and
// "secondary-action" glow, "effect-toggle" adds a status light, and any other
// ID draws the plain body.
class OrvaneButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    OrvaneButtonLookAndFeel() = default;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneButtonLookAndFeel)
};
