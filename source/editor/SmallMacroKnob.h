#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A small captioned rotary knob: value ring, cap and pointer over a plain slider.
class VelmoraSmallMacroKnob : public juce::Component
{
public:
    VelmoraSmallMacroKnob (const juce::String& captionText, juce::Colour accentColour);

    juce::Slider& getSlider() noexcept { return slider; }

private:
    juce::String caption;
    juce::Colour accent;
    juce::Slider slider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraSmallMacroKnob)
};
