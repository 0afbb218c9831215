#pragma once

#include <array>

#include "EngineMath.h"
#include "PadVoice.h"
#include "PresetData.h"
#include "VoiceRuns.h"
#include "WaveShapes.h"

// The unison copies of one oscillator over a run of samples. The phases of
// every copy are laid out sample after sample first; the copies' values are then
// independent of each other and formed in one loop, and summed in copy order.
// Engine-private: each source that includes this gets its own copy.
namespace velmora
{
namespace
{
    using Phases = decltype (VelmoraPadVoice::osc1Phase);
    using Increments = decltype (VelmoraPadVoice::osc1Increment);
    constexpr int maxCopies = VelmoraPadVoice::maxUnison;

    // Every copy of every sample of a run.
    using CopyPhases = std::array<double, runLength * maxCopies>;
    using CopyValues = std::array<float, runLength * maxCopies>;

    inline int unisonCount (const VelmoraPresetData& preset) noexcept
    {
        return preset.unisonVoices < 1 ? 1 : (preset.unisonVoices > maxCopies ? maxCopies : preset.unisonVoices);
    }

    // Advances every phase by its increment. The usual single subtraction runs
    // as a plain loop over the copies; an increment of 2 pi or more is rare and
    // takes the full wrap afterwards, with the same result as advancePhase.
    inline void advancePhases (Phases& phases, const Increments& increments, int count) noexcept
    {
        // phase >= 2 pi exactly when phase - 2 pi >= 0; testing the difference
        // keeps the choice free of branches.
        int beyondOneCycle = 0;
        for (int k = 0; k < count; ++k)
        {
            const double advanced = phases[(size_t) k] + finiteIncrement (increments[(size_t) k]);
            const double wrapped = advanced - twoPi;
            const double phase = wrapped >= 0.0 ? wrapped : advanced;
            phases[(size_t) k] = phase;
            beyondOneCycle += phase >= twoPi ? 1 : 0;
        }
        if (beyondOneCycle > 0)
            for (int k = 0; k < count; ++k)
                if (phases[(size_t) k] >= twoPi)
                    phases[(size_t) k] = std::fmod (phases[(size_t) k], twoPi);
    }

    // The phase of copy k at sample j goes to phases[j * count + k]; each copy
    // advances after its phase is taken, by the increments of the control tick
    // the sample belongs to.
    inline void layOutCopyPhases (Phases& phases, const Increments* incrementsPerTick, int count, int length,
                                  CopyPhases& out) noexcept
    {
        for (int j = 0; j < length; ++j)
        {
            for (int k = 0; k < count; ++k)
                out[(size_t) (j * count + k)] = phases[(size_t) k];
            advancePhases (phases, incrementsPerTick[j >> 2], count);
        }
    }

    inline void sumCopiesInOrder (const CopyValues& values, int count, int length, float* out) noexcept
    {
        for (int j = 0; j < length; ++j)
        {
            float sum = 0.0f;
            for (int k = 0; k < count; ++k)
                sum += values[(size_t) (j * count + k)];
            out[j] = sum / (float) count;
        }
    }

    // Both pulse shapes read this width target in every sample.
    inline float pulseWidthTarget (const VelmoraPresetData& preset, float lfo1Value, float lfo2Value) noexcept
    {
        auto width = preset.pulseWidth;
        if (preset.pwmEnabled)
        {
            if ((preset.lfo1Target & 2) != 0)
                width += lfo1Value * preset.lfo1Depth * 0.25f;
            if (preset.lfo2Enabled && (preset.lfo2Target & 2) != 0)
                width += lfo2Value * preset.lfo2Depth * 0.25f;
        }
        return clampSafe (width, 0.05f, 0.95f);
    }

    // The glide runs once per unison copy, so it quickens with the unison
    // count, and both oscillators of a voice pull the one shared width: in every
    // sample the first oscillator's copies glide first, then the second's.
    // Widths are laid out as the copy phases are.
    inline void glidePulseWidths (float& smoothed, const float* targets, bool firstGlides, bool secondGlides,
                                  int count, int length, CopyValues& firstWidths, CopyValues& secondWidths) noexcept
    {
        for (int j = 0; j < length; ++j)
        {
            if (firstGlides)
                for (int k = 0; k < count; ++k)
                {
                    smoothed = smoothed + (targets[j] - smoothed) * 0.0025f;
                    firstWidths[(size_t) (j * count + k)] = smoothed;
                }
            if (secondGlides)
                for (int k = 0; k < count; ++k)
                {
                    smoothed = smoothed + (targets[j] - smoothed) * 0.0025f;
                    secondWidths[(size_t) (j * count + k)] = smoothed;
                }
        }
    }

    // Shape arguments of the pad oscillator, fixed for a block.
    struct PadShapeSettings
    {
        float brightness, softness, orvaneAmount;
    };

    // The pad oscillator's copies. Wave types 1 and 3 take the pulse and saw
    // shapes, 4 the pulse at each copy's glided width.
    template <typename Math>
    inline void renderPadCopies (int waveType, const PadShapeSettings& s, const CopyPhases& phases,
                                 const CopyValues& widths, int copies, CopyValues& values) noexcept
    {
        const double* phase = phases.data();
        float* value = values.data();
        switch (waveType)
        {
            case 1: shapeRun (SoftPulseShape<Math> (s.softness, s.orvaneAmount), phase, value, copies); return;
            case 2: shapeRun (SoftTriangleShape (s.softness), phase, value, copies); return;
            case 3: shapeRun (AdditiveSawShape<Math> (s.brightness), phase, value, copies); return;
            case 4:
            {
                const float level = 0.12f * s.brightness + 0.62f + 0.12f * s.orvaneAmount;
                for (int i = 0; i < copies; ++i)
                    value[i] = level * softPulseWithSine<Math> (phase[i], sineOf<Math> (phase[i]), widths[(size_t) i]);
                return;
            }
            default:
                if (waveType > 4)
                    shapeRun (SubOctaveShape<Math>(), phase, value, copies);
                else
                    shapeRun (PadBlendShape<Math> (s.brightness, s.softness, s.orvaneAmount), phase, value, copies);
                return;
        }
    }

    // The classic oscillator's copies. Fixed unison start phases lie below 0,
    // so every shape takes the fraction of the cycle rather than assuming a
    // phase in [0, 2 pi).
    template <typename Math>
    inline void renderClassicCopies (int waveType, const CopyPhases& phases, const CopyValues& widths, int copies,
                                     CopyValues& values) noexcept
    {
        const double* phase = phases.data();
        float* value = values.data();
        switch (waveType)
        {
            case 0:
                for (int i = 0; i < copies; ++i)
                    value[i] = sineOf<Math> (phase[i]);
                return;
            case 1:
                for (int i = 0; i < copies; ++i)
                    value[i] = sineOf<Math> (phase[i]) >= 0.0f ? 1.0f : -1.0f;
                return;
            case 2:
                for (int i = 0; i < copies; ++i)
                    value[i] = 1.0f - 2.0f * std::abs (2.0f * cyclePosition (phase[i]) - 1.0f);
                return;
            case 3:
                for (int i = 0; i < copies; ++i)
                    value[i] = 2.0f * cyclePosition (phase[i]) - 1.0f;
                return;
            case 4:
                for (int i = 0; i < copies; ++i)
                {
                    const float width = clampSafe (widths[(size_t) i], 0.05f, 0.95f);
                    value[i] = width > cyclePosition (phase[i]) ? 1.0f : -1.0f;
                }
                return;
            default:
                // Silent, but the phases keep running so a later change of type
                // continues from where they are.
                for (int i = 0; i < copies; ++i)
                    value[i] = 0.0f;
                return;
        }
    }

    // One oscillator of a voice over a run: its wave type, phases and the
    // increments of each control tick of the run.
    struct OscillatorRun
    {
        int waveType;
        Phases& phases;
        const Increments* incrementsPerTick;
    };

    template <typename Math>
    inline void renderOscillatorRun (const OscillatorRun& oscillator, bool classic, const PadShapeSettings& settings,
                                     const CopyValues& widths, int count, int length, float* out) noexcept
    {
        CopyPhases phases;
        CopyValues values;
        layOutCopyPhases (oscillator.phases, oscillator.incrementsPerTick, count, length, phases);
        if (classic)
            renderClassicCopies<Math> (oscillator.waveType, phases, widths, count * length, values);
        else
            renderPadCopies<Math> (oscillator.waveType, settings, phases, widths, count * length, values);
        sumCopiesInOrder (values, count, length, out);
    }
}
}
