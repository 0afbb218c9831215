#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// One of the two large macro controls: a tick ring, a disc and a pointer,
// turned by the angle of the mouse around the centre.
class VelmoraMacroOrb : public juce::Component
{
public:
    VelmoraMacroOrb (const juce::String& labelText, juce::Colour accentColour);
    ~VelmoraMacroOrb() override;

    juce::Slider& getSlider() noexcept { return slider; }

    // The parameter the orb's slider is attached to; presses on the orb are
    // reported to it as change gestures. May be null (a bare orb).
    void setGestureParameter (juce::RangedAudioParameter* parameter) noexcept { gestureParameter = parameter; }

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Sets the value from the angle of a point (in the orb's coordinates)
    // around the centre; points within 12 units of the centre change nothing.
    void updateValueFromMouse (juce::Point<float> position);

private:
    juce::Rectangle<float> getRingArea() const;
    void endGesture();
    void paintLabel (juce::Graphics& g, juce::Point<float> centre, float discRadius) const;

    juce::String labelText;
    juce::Colour accentColour;
    juce::Slider slider;
    juce::RangedAudioParameter* gestureParameter = nullptr;

    // The parameter a press began a gesture on, until the release ends it.
    juce::RangedAudioParameter* parameterInGesture = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraMacroOrb)
};
