#include "PluginProcessor.h"
#include "EngineMath.h"
#include "FastNoise.h"
#include "LadderFilter.h"
#include "MathKernels.h"
#include "PortableMath.h"

namespace
{
    // The poles keep their unclamped values; only the output is limited.
    float stepPinkNoise (float white, float& b0, float& b1, float& b2) noexcept
    {
        b0 = 0.99765f * b0 + 0.099046f * white;
        b1 = 0.963f * b1 + 0.2965164f * white;
        b2 = 0.57f * b2 + 1.0526913f * white;
        const float pink = (b0 + b1 + b2 + 0.1848f * white) * 0.2f;
        return velmora::clampSignal (pink, -1.0f, 1.0f);
    }

    // The value belongs to the phase before this sample's advance. A negative
    // rate lets the phase fall below 0 unwrapped.
    float stepLfo (double& phase, float rateHz, double sampleRate) noexcept
    {
        const float value = velmora::portable::sin ((float) phase);
        phase = velmora::advancePhase (phase, (double) rateHz * velmora::twoPi / sampleRate);
        return value;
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
    const auto whiteMix = clampedPadPreset.whiteNoiseMix;
    const auto pinkMix = clampedPadPreset.pinkNoiseMix;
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

    const float filtered = noiseFilter.processSample (0, (1.5f * clampedPadPreset.noiseColor + 0.25f) * mix);
    return velmora::clampSignal (filtered, -1.0f, 1.0f);
}

// The noise layer and the breath draw from one shared generator: in every
// sample the voices draw in index order, each the noise layer's values first.
void VelmoraAudioProcessor::drawSharedNoise (const velmora::BlockValues& block,
                                             const std::array<int, numVoices>& sounding, int numSounding)
{
    const bool breathOn = ! block.macros.tovrakMode && block.breathOn;
    for (int j = 0; j < frameRun.length; ++j)
        for (int i = 0; i < numSounding; ++i)
        {
            auto& run = voiceRuns[(size_t) sounding[(size_t) i]];
            if (j >= run.length)
                continue;

            run.noise[j] = block.noiseOn ? 0.09f * getNextTovrakNoiseSample() : 0.0f;

            float breath = 0.0f;
            if (breathOn)
            {
                const float white = getNextWhiteNoiseSample();
                const float pink = velmora::clampSignal (getNextPinkNoiseSample(), -1.0f, 1.0f);
                breath = (0.56f * white + 0.44f * pink) * block.breathLevel * block.breathMotion;
            }
            run.breath[j] = breath;
        }
}

float VelmoraAudioProcessor::getNextLfoSample()
{
    return stepLfo (lfo1Phase, clampedPadPreset.lfo1Rate, currentSampleRate);
}

float VelmoraAudioProcessor::getNextLfo2Sample()
{
    return stepLfo (lfo2Phase, clampedPadPreset.lfo2Rate, currentSampleRate);
}

float VelmoraAudioProcessor::processTovrakLadderSample (PadVoice& voice, float input, float cutoff, float resonance)
{
    velmora::updateLadderCoefficients (voice, cutoff, resonance, currentSampleRate);
    return velmora::processLadder<velmora::FastMath> (voice, input);
}
