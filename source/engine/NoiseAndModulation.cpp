#include "PluginProcessor.h"
#include "EngineMath.h"
#include "FastMath.h"
#include "FastNoise.h"

namespace
{
    // The poles keep their unclamped values; only the output is limited.
    float stepPinkNoise (float white, float& b0, float& b1, float& b2) noexcept
    {
        b0 = 0.99765f * b0 + 0.099046f * white;
        b1 = 0.963f * b1 + 0.2965164f * white;
        b2 = 0.57f * b2 + 1.0526913f * white;
        const float pink = (b0 + b1 + b2 + 0.1848f * white) * 0.2f;
        return velmora::clampSafe (pink, -1.0f, 1.0f);
    }

    // The value belongs to the phase before this sample's advance. A negative
    // rate lets the phase fall below 0 unwrapped.
    float stepLfo (double& phase, float rateHz, double sampleRate) noexcept
    {
        const float value = std::sin ((float) phase);
        phase = velmora::advancePhase (phase, (double) rateHz * velmora::twoPi / sampleRate);
        return value;
    }

    // One stage of the ladder: a one-pole step that saturates its own state.
    float ladderStage (float& state, float input, float k) noexcept
    {
        state = state + k * (input - velmora::fastmath::tanh (1.04f * state));
        return state;
    }
}

float VelmoraAudioProcessor::getNextWhiteNoiseSample()
{
    return velmora::nextFastNoise (noiseState);
}

float VelmoraAudioProcessor::getNextPinkNoiseSample()
{
    return stepPinkNoise (getNextWhiteNoiseSample(), pinkB0, pinkB1, pinkB2);
}

float VelmoraAudioProcessor::getNextTovrakNoiseSample()
{
    const auto whiteMix = currentPadPreset.whiteNoiseMix;
    const auto pinkMix = currentPadPreset.pinkNoiseMix;
    const bool useWhite = whiteMix > 0.00001f;
    const bool usePink = pinkMix > 0.00001f;

    // Silent layers leave the shared generator, the poles and the filter alone.
    if (! useWhite && ! usePink)
        return 0.0f;

    float mix = 0.0f;
    if (useWhite)
        mix = getNextWhiteNoiseSample() * whiteMix;
    if (usePink)
        mix += pinkMix * getNextPinkNoiseSample();

    const float filtered = noiseFilter.processSample (0, (1.5f * currentPadPreset.noiseColor + 0.25f) * mix);
    return velmora::clampSafe (filtered, -1.0f, 1.0f);
}

float VelmoraAudioProcessor::getNextLfoSample()
{
    return stepLfo (lfo1Phase, currentPadPreset.lfo1Rate, currentSampleRate);
}

float VelmoraAudioProcessor::getNextLfo2Sample()
{
    return stepLfo (lfo2Phase, currentPadPreset.lfo2Rate, currentSampleRate);
}

float VelmoraAudioProcessor::processTovrakLadderSample (PadVoice& voice, float input, float cutoff, float resonance)
{
    // The exponential and the power cost more than the rest of the sample; they
    // are formed again only when their inputs have changed.
    if (! (cutoff == voice.ladderCutoffUsed && resonance == voice.ladderResonanceUsed
           && currentSampleRate == voice.ladderRateUsed))
    {
        const float cutoffHz = velmora::clampSafe (cutoff, 20.0f, 19500.0f);
        const float exponent = (cutoffHz * -6.2831855f) * 1.08f;
        voice.ladderK = 1.0f - std::exp (exponent / (float) currentSampleRate);

        float q = 0.0f;
        if (resonance > 2.0f)
            q = 1.0f;
        else if (resonance >= 0.01f)
            q = std::pow ((resonance - 0.01f) / 1.99f, 1.15f);
        voice.ladderQ = q;

        voice.ladderCutoffUsed = cutoff;
        voice.ladderResonanceUsed = resonance;
        voice.ladderRateUsed = currentSampleRate;
    }
    const float k = voice.ladderK;
    const float q = voice.ladderQ;

    // Feedback comes from the last stage as it stood before this sample.
    const float driven = velmora::fastmath::tanh ((input - 3.2f * q * voice.ladderStage4) * 1.18f);
    const float out1 = ladderStage (voice.ladderStage1, driven, k);
    const float out2 = ladderStage (voice.ladderStage2, velmora::fastmath::tanh (1.04f * out1), k);
    const float out3 = ladderStage (voice.ladderStage3, velmora::fastmath::tanh (1.04f * out2), k);
    const float out4 = ladderStage (voice.ladderStage4, velmora::fastmath::tanh (1.04f * out3), k);
    return velmora::fastmath::tanh (0.96f * out4);
}
