#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A 0..1 rotary slider that holds a value and takes drags but draws nothing:
// the control around it paints the knob itself.
inline void setUpHiddenRotarySlider (juce::Slider& slider)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setRange (0.0, 1.0, 0.001);

    for (auto colourId : { juce::Slider::rotarySliderFillColourId,
                           juce::Slider::rotarySliderOutlineColourId,
                           juce::Slider::thumbColourId })
        slider.setColour (colourId, juce::Colours::transparentBlack);
}
