#include "PluginProcessor.h"
#include "EngineMath.h"
#include "WaveShapes.h"

namespace
{
    using Phases = decltype (VelmoraPadVoice::osc1Phase);
    using Increments = decltype (VelmoraPadVoice::osc1Increment);

    int unisonCount (const VelmoraPresetData& preset) noexcept
    {
        return juce::jlimit (1, VelmoraPadVoice::maxUnison, preset.unisonVoices);
    }

    using CopyValues = std::array<float, VelmoraPadVoice::maxUnison>;

    // Advances every phase by its increment. The usual single subtraction runs
    // as a plain loop over the copies; an increment of 2 pi or more is rare and
    // takes the full wrap afterwards, with the same result as advancePhase.
    void advancePhases (Phases& phases, const Increments& increments, int count) noexcept
    {
        // phase >= 2 pi exactly when phase - 2 pi >= 0; testing the difference
        // keeps the choice free of branches.
        for (int k = 0; k < count; ++k)
        {
            const double advanced = phases[(size_t) k] + velmora::finiteIncrement (increments[(size_t) k]);
            const double wrapped = advanced - velmora::twoPi;
            phases[(size_t) k] = wrapped >= 0.0 ? wrapped : advanced;
        }
        for (int k = 0; k < count; ++k)
            if (phases[(size_t) k] >= velmora::twoPi)
                phases[(size_t) k] = std::fmod (phases[(size_t) k], velmora::twoPi);
    }

    float sumInCopyOrder (const CopyValues& values, int count) noexcept
    {
        float sum = 0.0f;
        for (int k = 0; k < count; ++k)
            sum += values[(size_t) k];
        return sum / (float) count;
    }

    // The copies' values are independent, so they are formed in one pass the
    // compiler may vectorise, then summed in copy order; each phase advances
    // after its value is taken.
    template <typename CopyValue>
    VELMORA_WIDE_VECTOR_CLONES float renderUnison (Phases& phases, const Increments& increments, int count, const CopyValue& copyValue) noexcept
    {
        CopyValues values;
        for (int k = 0; k < count; ++k)
            values[(size_t) k] = copyValue (phases[(size_t) k]);
        advancePhases (phases, increments, count);
        return sumInCopyOrder (values, count);
    }

    // The pulse copies of the original voice, each at its own glided width.
    VELMORA_WIDE_VECTOR_CLONES float renderPulseUnison (Phases& phases, const Increments& increments, int count,
                                                        const CopyValues& widths, float level) noexcept
    {
        CopyValues values;
        for (int k = 0; k < count; ++k)
        {
            const double phase = phases[(size_t) k];
            values[(size_t) k] = level * velmora::softPulseWithSine (phase, velmora::sineOf (phase), widths[(size_t) k]);
        }
        advancePhases (phases, increments, count);
        return sumInCopyOrder (values, count);
    }

    float pulseWidthTarget (const VelmoraPresetData& preset, float lfo1Value, float lfo2Value) noexcept
    {
        auto width = preset.pulseWidth;
        if (preset.pwmEnabled)
        {
            if ((preset.lfo1Target & 2) != 0)
                width += lfo1Value * preset.lfo1Depth * 0.25f;
            if (preset.lfo2Enabled && (preset.lfo2Target & 2) != 0)
                width += lfo2Value * preset.lfo2Depth * 0.25f;
        }
        return velmora::clampSafe (width, 0.05f, 0.95f);
    }

    // The glide runs once per unison copy, so it quickens with the unison
    // count, and both oscillators of a voice pull the one shared width.
    CopyValues glidePulseWidths (float& smoothed, float target, int count) noexcept
    {
        CopyValues widths;
        for (int k = 0; k < count; ++k)
        {
            smoothed = smoothed + (target - smoothed) * 0.0025f;
            widths[(size_t) k] = smoothed;
        }
        return widths;
    }

    // The wave type, phases, increments and copy count of one of a voice's two oscillators.
    struct OscillatorCopies
    {
        int waveType;
        Phases& phases;
        const Increments& increments;
        int count;
    };

    OscillatorCopies oscillatorCopies (VelmoraPadVoice& voice, const VelmoraPresetData& preset,
                                       bool secondOscillator) noexcept
    {
        if (secondOscillator)
            return { preset.osc2WaveType, voice.osc2Phase, voice.osc2Increment, unisonCount (preset) };
        return { preset.waveType, voice.osc1Phase, voice.osc1Increment, unisonCount (preset) };
    }
}

float VelmoraAudioProcessor::renderTovrakOscillator (PadVoice& voice, bool secondOscillator, float lfo1Value,
                                                     float lfo2Value, float brightness, float softness,
                                                     float orvaneAmount)
{
    using namespace velmora;
    const auto& preset = currentPadPreset;
    const auto [waveType, phases, increments, count] = oscillatorCopies (voice, preset, secondOscillator);

    switch (waveType)
    {
        case 1:
            return renderUnison (phases, increments, count, SoftPulseShape (softness, orvaneAmount));
        case 2:
            return renderUnison (phases, increments, count, SoftTriangleShape (softness));
        case 3:
            return renderUnison (phases, increments, count, AdditiveSawShape (brightness));
        case 4:
        {
            const float level = 0.12f * brightness + 0.62f + 0.12f * orvaneAmount;
            const auto widths = glidePulseWidths (voice.pulseWidthSmoothed,
                                                  pulseWidthTarget (preset, lfo1Value, lfo2Value), count);
            return renderPulseUnison (phases, increments, count, widths, level);
        }
        default:
            if (waveType > 4)
                return renderUnison (phases, increments, count, SubOctaveShape());
            return renderUnison (phases, increments, count, PadBlendShape (brightness, softness, orvaneAmount));
    }
}

float VelmoraAudioProcessor::renderClassicTovrakOscillator (PadVoice& voice, bool secondOscillator,
                                                            float lfo1Value, float lfo2Value)
{
    using namespace velmora;
    const auto& preset = currentPadPreset;
    const auto [waveType, phases, increments, count] = oscillatorCopies (voice, preset, secondOscillator);

    // Fixed unison start phases lie below 0, so every shape takes the fraction
    // of the cycle rather than assuming a phase in [0, 2 pi).
    switch (waveType)
    {
        case 0:
            return renderUnison (phases, increments, count, [] (double phase) { return sineOf (phase); });
        case 1:
            return renderUnison (phases, increments, count, [] (double phase)
            {
                return sineOf (phase) >= 0.0f ? 1.0f : -1.0f;
            });
        case 2:
            return renderUnison (phases, increments, count, [] (double phase)
            {
                return 1.0f - 2.0f * std::abs (2.0f * cyclePosition (phase) - 1.0f);
            });
        case 3:
            return renderUnison (phases, increments, count, [] (double phase)
            {
                return 2.0f * cyclePosition (phase) - 1.0f;
            });
        case 4:
        {
            const auto widths = glidePulseWidths (voice.pulseWidthSmoothed,
                                                  pulseWidthTarget (preset, lfo1Value, lfo2Value), count);
            CopyValues values;
            for (int k = 0; k < count; ++k)
            {
                const float width = clampSafe (widths[(size_t) k], 0.05f, 0.95f);
                values[(size_t) k] = width > cyclePosition (phases[(size_t) k]) ? 1.0f : -1.0f;
            }
            advancePhases (phases, increments, count);
            return sumInCopyOrder (values, count);
        }
        default:
            // Silent, but the phases keep running so a later change of type
            // continues from where they are.
            return renderUnison (phases, increments, count, [] (double) { return 0.0f; });
    }
}
