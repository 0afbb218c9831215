#pragma once

#include "EngineMath.h"
#include "PadVoice.h"
#include "PortableMath.h"

// The four-stage saturating ladder low-pass of one voice.
namespace velmora
{
    // The exponential and the power cost more than a whole sample of the
    // ladder; they are formed again only when their inputs have changed.
    inline void updateLadderCoefficients (VelmoraPadVoice& voice, float cutoff, float resonance, double sampleRate) noexcept
    {
        if (cutoff == voice.ladderCutoffUsed && resonance == voice.ladderResonanceUsed && sampleRate == voice.ladderRateUsed)
            return;

        const float cutoffHz = clampSafe (cutoff, 20.0f, 19500.0f);
        const float exponent = (cutoffHz * -6.2831855f) * 1.08f;
        voice.ladderK = 1.0f - portable::exp (exponent / (float) sampleRate);

        float q = 0.0f;
        if (resonance > 2.0f)
            q = 1.0f;
        else if (resonance >= 0.01f)
            q = portable::pow ((resonance - 0.01f) / 1.99f, 1.15f);
        voice.ladderQ = q;

        voice.ladderCutoffUsed = cutoff;
        voice.ladderResonanceUsed = resonance;
        voice.ladderRateUsed = sampleRate;
    }

    // One stage: a one-pole step that saturates its own state.
    template <typename Math>
    inline float ladderStage (float& state, float input, float k) noexcept
    {
        state = state + k * (input - Math::tanh (1.04f * state));
        return state;
    }

    // One sample with the coefficients the voice holds. Feedback comes from the
    // last stage as it stood before this sample.
    template <typename Math>
    inline float processLadder (VelmoraPadVoice& voice, float input) noexcept
    {
        const float k = voice.ladderK;
        const float driven = Math::tanh ((input - 3.2f * voice.ladderQ * voice.ladderStage4) * 1.18f);
        const float out1 = ladderStage<Math> (voice.ladderStage1, driven, k);
        const float out2 = ladderStage<Math> (voice.ladderStage2, Math::tanh (1.04f * out1), k);
        const float out3 = ladderStage<Math> (voice.ladderStage3, Math::tanh (1.04f * out2), k);
        const float out4 = ladderStage<Math> (voice.ladderStage4, Math::tanh (1.04f * out3), k);
        return Math::tanh (0.96f * out4);
    }
}
