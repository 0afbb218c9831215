#pragma once

#include <cmath>

#include <juce_audio_basics/juce_audio_basics.h>

#include "PortableMath.h"

namespace velmora
{
    // The chorus, delay, reverb and output level follow the master stage's
    // saturation, so a saturated chord can still ring up far past full scale.
    // Past the knee (about +9.5 dBFS, beyond anything a preset plays at usual
    // settings) the output bends smoothly towards the ceiling and never
    // reaches it; below the knee it passes untouched.
    inline constexpr float peakKnee = 3.0f;
    inline constexpr float peakCeiling = 3.98f;

    inline float limitPeak (float x) noexcept
    {
        const float magnitude = std::abs (x);
        if (! (magnitude > peakKnee))
            return x;
        constexpr float room = peakCeiling - peakKnee;
        return std::copysign (peakKnee + room * portable::tanh ((magnitude - peakKnee) / room), x);
    }

    // For finite audio. Nearly every block lies below the knee and is only looked at.
    inline void limitPeaks (juce::AudioBuffer<float>& buffer) noexcept
    {
        const int numSamples = buffer.getNumSamples();
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        {
            const auto range = juce::FloatVectorOperations::findMinAndMax (buffer.getReadPointer (channel), numSamples);
            if (range.getStart() >= -peakKnee && range.getEnd() <= peakKnee)
                continue;

            auto* samples = buffer.getWritePointer (channel);
            for (int i = 0; i < numSamples; ++i)
                samples[i] = limitPeak (samples[i]);
        }
    }
}
