#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "PresetData.h"

namespace velmora
{
    // What the effect chain reads once per block: the macros, amounts and switches.
    struct EffectControls
    {
        bool tovrakMode = false;
        float mirrel = 0.0f, motion = 0.0f, width = 0.0f, space = 0.0f, air = 0.0f;
        float chorusAmount = 0.0f, ensembleAmount = 0.0f, dimensionAmount = 0.0f, reverbAmount = 0.0f;
        bool infinite = false, chorus = false, ensemble = false, dimension = false, reverb = false;
    };

    // Everything one block of the effect chain needs. Every value is finite and
    // inside the range its stage accepts, whatever the preset record holds.
    struct EffectSettings
    {
        struct Chorus
        {
            bool armed = false;
            float wetShare = 0.0f;
            float rate = 0.0f, depth = 0.0f, centreDelayMs = 0.0f, feedback = 0.0f;

            bool isActive() const noexcept { return armed && wetShare > 0.001f; }
        };

        struct Delay
        {
            bool armed = false;
            float wetShare = 0.0f;
            float leftDelaySamples = 1.0f, rightDelaySamples = 1.0f;
            float feedback = 0.0f;

            bool isActive() const noexcept { return armed && wetShare > 0.001f; }
        };

        struct Reverb
        {
            bool armed = false;
            float wetShare = 0.0f;
            juce::Reverb::Parameters parameters;

            bool isActive() const noexcept { return armed && wetShare > 0.001f; }
        };

        Chorus chorus;
        Delay delay;
        Reverb reverb;
    };

    // The longest delay the stereo delay lines hold, in samples.
    inline constexpr int maximumDelaySamples = 192000;

    EffectSettings makeEffectSettings (const EffectControls& controls, const VelmoraPresetData& preset,
                                       double sampleRate) noexcept;
}
