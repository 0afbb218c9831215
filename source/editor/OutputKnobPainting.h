#pragma once

#include <juce_graphics/juce_graphics.h>

// The output level as the editor shows it: 0..1 maps to -36..+3 dB.
juce::String makeOutputLevelText (float value);

// Draws the output knob, its level meter and texts beside the invisible output
// slider whose bounds (in design units) and value are given.
void drawOutputKnob (juce::Graphics& g, juce::Rectangle<float> sliderBounds, float value);

// Everything drawOutputKnob can touch, for the same slider bounds.
juce::Rectangle<float> getOutputKnobArea (juce::Rectangle<float> sliderBounds);
