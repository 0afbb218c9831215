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
        const OscillatorRun oscillator { waveType, secondOscillator ? voice.osc2Phase : voice.osc1Phase,
                                         secondOscillator ? &voice.osc2Increment : &voice.osc1Increment };
        const int count = unisonCount (preset);

        CopyValues widths;
        if (waveType == 4)
        {
            const float target = pulseWidthTarget (preset, lfo1Value, lfo2Value);
            glidePulseWidths (voice.pulseWidthSmoothed, &target, true, false, count, 1, widths, widths);
        }

        float value;
        renderOscillatorRun<FastMath> (oscillator, classic, settings, widths, count, 1, &value);
        return value;
    }
}

float VelmoraAudioProcessor::renderTovrakOscillator (PadVoice& voice, bool secondOscillator, float lfo1Value,
                                                     float lfo2Value, float brightness, float softness,
                                                     float orvaneAmount)
{
    return renderOneSample (voice, currentPadPreset, secondOscillator, false, lfo1Value, lfo2Value,
                            { brightness, softness, orvaneAmount });
}

float VelmoraAudioProcessor::renderClassicTovrakOscillator (PadVoice& voice, bool secondOscillator,
                                                            float lfo1Value, float lfo2Value)
{
    return renderOneSample (voice, currentPadPreset, secondOscillator, true, lfo1Value, lfo2Value, { 0.0f, 0.0f, 0.0f });
}
