/*
 * Renders a single sample of one of a voice's two oscillators by running the shared run code with
 * a run length of one, using the increments the voice currently holds. The pad entry point passes
 * its shape settings through, while the classic entry point uses the classic shapes, which ignore
 * them.
 */
#include "PluginProcessor.h"
#include "OscillatorRuns.h"

namespace
{
    // One sample of one of a voice's oscillators: a run of one sample, with
    // the increments the voice holds.
    float renderOneSample (VelmoraPadVoice& voice, const VelmoraPresetData& preset, bool secondOscillator,
                           bool classic, float lfo1Value, float lfo2Value, const velmora::PadShapeSettings& settings)
    {
        using namespace velmora;
        const int waveType = secondOscillator ? preset.osc2WaveType : preset.waveType;
        const int count = unisonCount (preset);

        CopyValues widths;
        if (waveType == 4)
        {
            const float target = pulseWidthTarget (preset, lfo1Value, lfo2Value);
            // Only the first width slot glides; that still takes one smoothing step per unison
            // copy within this single sample.
            glidePulseWidths (voice.pulseWidthSmoothed, &target, true, false, count, 1, widths, widths);
        }

        // The phases are laid out for two oscillators at a time; the other one
        // steps a copy of its phases.
        auto& phases = secondOscillator ? voice.osc2Phase : voice.osc1Phase;
        const auto& increments = secondOscillator ? voice.osc2Increment : voice.osc1Increment;
        // The other oscillator's phases are taken by value, so stepping them here leaves the
        // voice's stored phases untouched.
        auto otherPhases = secondOscillator ? voice.osc1Phase : voice.osc2Phase;
        CopyPhases copyPhases, otherCopyPhases;
        // Both increment pointers refer to this oscillator; with length 1, only the first control
        // tick's increments are read.
        layOutCopyPhases (phases, otherPhases, &increments, &increments, count, 1, copyPhases, otherCopyPhases);

        float value;
        renderOscillatorRun<FastMath> (waveType, classic, settings, copyPhases, widths, count, 1, &value);
        return value;
    }
}

float VelmoraAudioProcessor::renderTovrakOscillator (PadVoice& voice, bool secondOscillator, float lfo1Value,
                                                     float lfo2Value, float brightness, float softness,
                                                     float orvaneAmount)
{
    return renderOneSample (voice, clampedPadPreset, secondOscillator, false, lfo1Value, lfo2Value,
                            { brightness, softness, orvaneAmount });
}

float VelmoraAudioProcessor::renderClassicTovrakOscillator (PadVoice& voice, bool secondOscillator,
                                                            float lfo1Value, float lfo2Value)
{
    return renderOneSample (voice, clampedPadPreset, secondOscillator, true, lfo1Value, lfo2Value, { 0.0f, 0.0f, 0.0f });
}
