#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// One of the two large macro controls: a tick ring, a disc and a pointer,
// turned by the angle of the mouse around the centre.
class VelmoraMacroOrb : public juce::Component
{
public:
    VelmoraMacroOrb (const juce::String& labelText, juce::Colour accentColour);

    juce::Slider& getSlider() noexcept { return slider; }

    // The parameter the orb's slider is attached to; presses on the orb are
    // reported to it as change gestures. May be null (a bare orb).
    void setGestureParameter (juce::RangedAudioParameter* parameter) noexcept { gestureParameter = parameter; }

private:
    juce::String label;
    juce::Colour accent;
    juce::Slider slider;
    juce::RangedAudioParameter* gestureParameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraMacroOrb)
};
