#pragma once

#include "PortableMath.h"

namespace velmora
{
    // Mixes a processed copy back into the dry signal, in place.
    inline void blendWet (float* dryAndOut, const float* wet, int numSamples, float wetShare) noexcept
    {
        const float dryShare = 1.0f - wetShare;
        for (int i = 0; i < numSamples; ++i)
            dryAndOut[i] = wet[i] * wetShare + dryAndOut[i] * dryShare;
    }

    // One sample of the stereo delay on channel 0 of a delay line. The tanh in the
    // feedback path keeps the repeats bounded whatever the feedback.
    template <typename DelayLine>
    inline float feedbackDelaySample (DelayLine& line, float input, float feedback, float wetShare) noexcept
    {
        const float echo = line.popSample (0);
        line.pushSample (0, portable::tanh (echo * feedback + input));
        return echo * wetShare + input;
    }
}
