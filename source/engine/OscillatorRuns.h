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

    // Copies sit in rows of a multiple of four, so every row fills whole vectors;
    // the copies beyond the count stand still and their values are not used.
    inline int copyStride (int count) noexcept
    {
        return (count + 3) & ~3;
    }

    // One sample's step of a copy's phase: the usual single subtraction of
    // 2 pi, chosen without a branch (phase >= 2 pi exactly when phase - 2 pi >= 0).
    inline double stepPhase (double phase, double increment) noexcept
    {
        const double advanced = phase + finiteIncrement (increment);
        const double wrapped = advanced - twoPi;
        return wrapped >= 0.0 ? wrapped : advanced;
    }

    // An increment of 2 pi or more is rare and takes the full wrap afterwards,
    // with the same result as advancePhase.
    inline void wrapIntoOneCycle (double* phases, int count) noexcept
    {
        for (int k = 0; k < count; ++k)
            if (phases[k] >= twoPi)
                phases[k] = std::fmod (phases[k], twoPi);
    }

    // The phases of both oscillators' copies over a run: the phase of copy k at
    // sample j goes to out[j * Stride + k], and each copy advances after its
    // phase is taken, by the increments of the control tick the sample belongs
    // to. The two oscillators step side by side, held in registers.
    template <int Stride>
    inline void layOutCopyPhases (Phases& phases1, Phases& phases2, const Increments* increments1,
                                  const Increments* increments2, int count, int length,
                                  CopyPhases& out1, CopyPhases& out2) noexcept
    {
        double p1[(size_t) Stride], p2[(size_t) Stride];
        for (int k = 0; k < Stride; ++k)
        {
            p1[k] = phases1[(size_t) k];
            p2[k] = phases2[(size_t) k];
        }

        for (int j = 0; j < length; ++j)
        {
            const auto& i1 = increments1[j >> 2];
            const auto& i2 = increments2[j >> 2];
            int beyondOneCycle = 0;
            for (int k = 0; k < Stride; ++k)
            {
                out1[(size_t) (j * Stride + k)] = p1[k];
                out2[(size_t) (j * Stride + k)] = p2[k];
                const bool moves = k < count;
                const double next1 = stepPhase (p1[k], i1[(size_t) k]);
                const double next2 = stepPhase (p2[k], i2[(size_t) k]);
                p1[k] = moves ? next1 : p1[k];
                p2[k] = moves ? next2 : p2[k];
                beyondOneCycle += (p1[k] >= twoPi ? 1 : 0) + (p2[k] >= twoPi ? 1 : 0);
            }
            if (beyondOneCycle > 0)
            {
                wrapIntoOneCycle (p1, count);
                wrapIntoOneCycle (p2, count);
            }
        }

        for (int k = 0; k < Stride; ++k)
        {
            phases1[(size_t) k] = p1[k];
            phases2[(size_t) k] = p2[k];
        }
    }

    inline void layOutCopyPhases (Phases& phases1, Phases& phases2, const Increments* increments1,
                                  const Increments* increments2, int count, int length,
                                  CopyPhases& out1, CopyPhases& out2) noexcept
    {
        switch (copyStride (count))
        {
            case 4:  layOutCopyPhases<4> (phases1, phases2, increments1, increments2, count, length, out1, out2); return;
            case 8:  layOutCopyPhases<8> (phases1, phases2, increments1, increments2, count, length, out1, out2); return;
            case 12: layOutCopyPhases<12> (phases1, phases2, increments1, increments2, count, length, out1, out2); return;
            default: layOutCopyPhases<16> (phases1, phases2, increments1, increments2, count, length, out1, out2); return;
        }
    }

    inline void sumCopiesInOrder (const CopyValues& values, int count, int length, float* out) noexcept
    {
        const int stride = copyStride (count);
        for (int j = 0; j < length; ++j)
        {
            float sum = 0.0f;
            for (int k = 0; k < count; ++k)
                sum += values[(size_t) (j * stride + k)];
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
        const int stride = copyStride (count);
        for (int j = 0; j < length; ++j)
        {
            if (firstGlides)
                for (int k = 0; k < stride; ++k)
                {
                    if (k < count)
                        smoothed = smoothed + (targets[j] - smoothed) * 0.0025f;
                    firstWidths[(size_t) (j * stride + k)] = smoothed;
                }
            if (secondGlides)
                for (int k = 0; k < stride; ++k)
                {
                    if (k < count)
                        smoothed = smoothed + (targets[j] - smoothed) * 0.0025f;
                    secondWidths[(size_t) (j * stride + k)] = smoothed;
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

    // The values of one oscillator's copies over a run, from their laid-out
    // phases, summed in copy order and averaged.
    template <typename Math>
    inline void renderOscillatorRun (int waveType, bool classic, const PadShapeSettings& settings,
                                     const CopyPhases& phases, const CopyValues& widths, int count, int length,
                                     float* out) noexcept
    {
        // The lanes beyond the count in each row are evaluated too: whole vectors cost no more.
        CopyValues values;
        const int copies = copyStride (count) * length;
        if (classic)
            renderClassicCopies<Math> (waveType, phases, widths, copies, values);
        else
            renderPadCopies<Math> (waveType, settings, phases, widths, copies, values);
        sumCopiesInOrder (values, count, length, out);
    }
}
}
