#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VelmoraAudioProcessor;

// The animated centre display, drawn from the processor's parameter values.
class VelmoraVisionCore : public juce::Component,
                          private juce::Timer
{
public:
    explicit VelmoraVisionCore (VelmoraAudioProcessor& processor);

private:
    void timerCallback() override;

    VelmoraAudioProcessor& audioProcessor;
    float phase = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraVisionCore)
};
