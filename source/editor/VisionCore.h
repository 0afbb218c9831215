#pragma once

#include <functional>

#include <juce_audio_processors/juce_audio_processors.h>

class VelmoraAudioProcessor;

// The animated centre display, drawn from the processor's parameter values.
class VelmoraVisionCore : public juce::Component,
                          private juce::Timer
{
public:
    // The three colour mixes of the picture, weighted by the parameter values.
    struct Blends
    {
        juce::Colour warm, cool, accent;
    };

    explicit VelmoraVisionCore (VelmoraAudioProcessor& processor);

    void paint (juce::Graphics& g) override;

    // Advances the animation by one frame of the 30 Hz timer.
    void timerCallback() override;

    // Called after each frame: the window's one chance to look at the
    // processor regularly without a timer of its own.
    std::function<void()> onFrame;

    static Blends readBlends (const juce::AudioProcessorValueTreeState& parameters);

private:
    // The square of the sphere; the glow disc around it reaches 16 units further.
    juce::Rectangle<float> getMainSquare() const;

    VelmoraAudioProcessor& processor;
    float phase = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraVisionCore)
};
