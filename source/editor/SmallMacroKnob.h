#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A small captioned rotary knob: value ring, cap and pointer over a plain slider.
class VelmoraSmallMacroKnob : public juce::Component
{
public:
    VelmoraSmallMacroKnob (const juce::String& captionText, juce::Colour accentColour);

    juce::Slider& getSlider() noexcept { return slider; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The knobs of the editor overlap their neighbours' rectangles; only the
    // slider square takes the mouse, other presses reach what lies beneath.
    bool hitTest (int x, int y) override;

private:
    juce::String labelText;
    juce::Colour accentColour;
    juce::Slider slider;
    juce::Label captionLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraSmallMacroKnob)
};
