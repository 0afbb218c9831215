/*
 * Adds occasional high sine pings to the frame's stereo mix, then shapes, scales and adds each
 * frame sample into the host channels. renderSparkleSample keeps its countdown, phase, amplitude
 * and pan across calls, so it runs once per frame sample, in order, before writeMasterSample reads
 * that same index.
 */
#include "PluginProcessor.h"

#include "FastNoise.h"
#include "RenderKernels.h"

using velmora::clampSafe;

void VelmoraAudioProcessor::renderSparkleSample (const velmora::BlockValues& block, int j)
{
    const auto& m = block.macros;
    auto& frame = frameRun;

    if (! frame.anySounding[j])
    {
        // Pings stop with the last voice, and the first after silence waits 0.1 s.
        sparkleAmp = 0.0f;
        sparkleCountdown = juce::jmax ((int) (0.1 * currentSampleRate), sparkleCountdown);
        return;
    }

    const float level = block.sparkleLevel;
    if (level <= 0.001f)
        return;

    // A decision is due when the countdown is already at or below zero, or when this sample's
    // decrement brings it to zero.
    bool decide = sparkleCountdown <= 0;
    if (! decide)
        decide = --sparkleCountdown == 0;

    if (decide)
    {
        const float cubed = level * level * level;
        const float u = std::abs (velmora::nextFastNoise (sparkleRng));
        const float rate = ((10.0f * cubed + 0.1f) + 1.8f * m.motion * cubed) + 1.2f * m.mirrel * cubed;
        const float spacing = 3.6f - 1.2f * level;
        // Example: level 1, motion and mirrel 0 give cubed 1, rate 10.1 and spacing 2.4; with u =
        // 0.5 the interval is 48000 / 10.1 x 1.51, about 7176 samples at 48 kHz.
        const double interval = (currentSampleRate / rate) * (spacing + (0.62f - spacing) * u);
        // Bounded before the conversion: an int cannot hold every double.
        sparkleCountdown = juce::jmax (64, (int) clampSafe (interval, 0.0, 1.0e9));

        // The same draw u decides whether a new ping starts, against a threshold that falls from
        // 0.72 at cubed 0 to 0.26 at cubed 1; otherwise any running ping keeps decaying.
        if (u > 0.72f - 0.46f * cubed)
        {
            const float frequency = std::abs (velmora::nextFastNoise (sparkleRng)) * (3600.0f * m.air + 5200.0f) + 2400.0f;
            sparklePhaseInc = (double) frequency * velmora::twoPi / currentSampleRate;
            sparklePhase = (double) std::abs (velmora::nextFastNoise (sparkleRng)) * velmora::twoPi;
            sparkleAmp = juce::jmin (0.14f, (0.11f * std::abs (velmora::nextFastNoise (sparkleRng)) + 0.05f) * level);
            sparklePan = velmora::nextFastNoise (sparkleRng) * (0.68f * m.width + 0.3f);
        }
    }

    if (sparkleAmp > 0.00001f)
    {
        // The pitch moves with the frame's slow modulation: the increment is scaled by 1 + 0.01 x
        // that value.
        sparklePhase = velmora::advancePhase (sparklePhase, (double) (0.01f * frame.slowModulation[j] + 1.0f) * sparklePhaseInc);
        const double phi = sparklePhase;
        const float grain = velmora::nextFastNoise (sparkleRng);

        double arguments[4];
        velmora::fourPartialArguments (0.503 * phi + 1.1, arguments);
        float sines[4];
        for (int i = 0; i < 4; ++i)
            sines[i] = renderPath->sin ((float) arguments[i]);

        const float value = (((0.1f * velmora::fourPartialsFromSines (sines)
                               + (0.72f * renderPath->sin ((float) phi) + 0.18f * renderPath->sin ((float) (2.013 * phi + 0.7))))
                              + 0.16f * grain)
                             * sparkleAmp)
                          * 0.42f;

        // Equal-power pan: at pan 0 each side takes sqrt(0.5), about 0.707, of the value.
        frame.left[j] += std::sqrt ((1.0f - sparklePan) * 0.5f) * value;
        frame.right[j] += std::sqrt ((1.0f + sparklePan) * 0.5f) * value;
        sparkleAmp = block.sparkleDecay * sparkleAmp;
    }
}

void VelmoraAudioProcessor::writeMasterSample (const velmora::BlockValues& block, int j, float* const* channels,
                                               int numChannels, int sampleIndex)
{
    const auto tanh = renderPath->tanh;
    float left = tanh (frameRun.left[j] * block.masterDrive * 1.03f) * 0.97f;
    float right = tanh (frameRun.right[j] * block.masterDrive * 1.03f) * 0.97f;

    if (clampedPadPreset.softClipEnabled)
    {
        left = tanh (1.04f * left) * 0.95f;
        right = tanh (1.04f * right) * 0.95f;
    }

    // One-pole glide toward the preset's master gain, 0.0015 of the gap per sample; a jump from 0
    // to 1 is about 63% covered after roughly 667 samples.
    smoothedGain = smoothedGain + (masterGainOf (clampedPadPreset) - smoothedGain) * 0.0015f;
    const float k = smoothedGain * 1.18f;
    left = left * k;
    right = right * k;

    // The output is added to the channels, not written over them; mono takes the two sides summed
    // at 0.7071.
    if (numChannels == 1)
    {
        channels[0][sampleIndex] += (left + right) * 0.7071f;
        return;
    }

    channels[0][sampleIndex] += left;
    channels[1][sampleIndex] += right;
    // Channels past the second each receive the average of left and right.
    for (int c = 2; c < numChannels; ++c)
        channels[c][sampleIndex] += (left + right) * 0.5f;
}
