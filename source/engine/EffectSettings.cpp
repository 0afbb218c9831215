/*
 * Turns one block's controls and the clamped preset into chorus, delay and reverb settings, each
 * value clamped into its stage's range. Switched-off effects count as zero amount, and in TOVRAK
 * mode four macros act only above their midpoint and the preset's mix levels enter the shares
 * differently.
 */
#include "EffectSettings.h"

#include "EngineMath.h"

namespace velmora
{
    namespace
    {
        // TOVRAK lets only the upper half of a macro act, with doubled slope.
        float upperHalf (float macro) noexcept
        {
            // Example: 0.75 gives 0.5 and 1.0 gives 1.0; anything at or below 0.5 gives 0.
            const float bipolar = 2.0f * (macro - 0.5f);
            return bipolar > 0.0f ? bipolar : 0.0f;
        }
    }

    EffectSettings makeEffectSettings (const EffectControls& in, const VelmoraPresetData& preset,
                                       double sampleRate) noexcept
    {
        const bool tovrak = in.tovrakMode;
        const float cA = in.chorus ? in.chorusAmount : 0.0f;
        const float eA = in.ensemble ? in.ensembleAmount : 0.0f;
        const float dA = in.dimension ? in.dimensionAmount : 0.0f;
        const float rA = in.reverb ? in.reverbAmount : 0.0f;

        const float mirrel = tovrak ? upperHalf (in.mirrel) : in.mirrel;
        const float motion = tovrak ? upperHalf (in.motion) : in.motion;
        const float width = tovrak ? upperHalf (in.width) : in.width;
        const float space = tovrak ? upperHalf (in.space) : in.space;

        EffectSettings out;

        auto& chorus = out.chorus;
        // The chorus arms on any of its three amounts above 0.01, or in TOVRAK mode on the switch
        // alone when the preset has a chorus mix.
        chorus.armed = cA > 0.01f || eA > 0.01f || dA > 0.01f
                       || (tovrak && in.chorus && preset.chorusMix > 0.001f);
        // Outside TOVRAK the preset mix scales with the chorus amount: mix 0.3, amount 0.5 and
        // width 0.5 give 0.4 × 0.5 + 0.035 = 0.235.
        const float chorusShare = tovrak
            ? 0.18f * cA + (in.chorus ? preset.chorusMix : 0.0f) + 0.18f * eA + 0.1f * dA + 0.05f * width
            : (preset.chorusMix + 0.1f) * cA + 0.18f * eA + 0.1f * dA + 0.07f * width;
        chorus.wetShare = clampSafe (chorusShare, 0.0f, 0.78f);
        chorus.rate = clampSafe (preset.chorusRate + (0.15f * motion + 0.07f * mirrel), 0.03f, 0.95f);
        chorus.depth = clampSafe (0.14f * cA + preset.chorusDepth + 0.18f * eA + 0.09f * dA + 0.09f * mirrel,
                                  0.05f, 0.95f);
        chorus.centreDelayMs = clampSafe (7.0f + 9.0f * width + 4.0f * dA, 1.0f, 20.0f);
        chorus.feedback = clampSafe (0.06f + 0.13f * dA, 0.0f, 0.22f);

        auto& delay = out.delay;
        delay.armed = preset.delayEnabled || dA > 0.01f || in.infinite;
        // In TOVRAK mode the preset's delay mix counts only when its delay is enabled.
        const float delayMix = (! tovrak || preset.delayEnabled) ? preset.delayMix : 0.0f;
        const float delayShare = 0.08f * dA + delayMix + (in.infinite ? 0.06f : 0.0f) + 0.035f * space;
        delay.wetShare = clampSafe (delayShare, 0.0f, 0.34f);
        // Example: 48 kHz, delay disabled and space 0.5 give 0.45 s, 21600 samples on the left;
        // width 1 makes the right 1.06 times that, 22896.
        const float seconds = preset.delayEnabled ? preset.delayTime : 0.34f + 0.22f * space;
        // NaN goes to the lower bound: the delay line cannot index with it.
        delay.leftDelaySamples = clampSafe ((float) sampleRate * seconds, 1.0f, (float) (maximumDelaySamples - 1));
        const float rightFactor = clampSafe (0.94f + 0.12f * width, 0.86f, 1.14f);
        delay.rightDelaySamples = clampSafe (delay.leftDelaySamples * rightFactor, 0.0f, (float) maximumDelaySamples);
        delay.feedback = clampSafe (0.1f * dA + preset.delayFeedback + (in.infinite ? 0.09f : 0.0f), 0.05f, 0.62f);

        auto& reverb = out.reverb;
        reverb.armed = rA > 0.01f
                       || (tovrak && ((in.reverb && preset.reverbMix > 0.001f) || dA > 0.01f));
        const float reverbShare = tovrak
            ? 0.22f * rA + (in.reverb ? preset.reverbMix : 0.0f) + 0.045f * dA + 0.08f * space
            : (0.11f * space + preset.reverbMix) * rA + 0.045f * dA;
        reverb.wetShare = clampSafe (reverbShare, 0.0f, 0.7f);

        auto& parameters = reverb.parameters;
        parameters.roomSize = clampSafe (0.08f * space + preset.reverbSize + (in.infinite ? 0.03f : 0.0f), 0.18f, 0.98f);
        // Air is clamped to 0..1 only in TOVRAK mode; the damping clamp bounds the result either
        // way.
        const float air = tovrak ? clampSafe (in.air, 0.0f, 1.0f) : in.air;
        parameters.damping = clampSafe (preset.reverbDamp + 0.12f * (1.0f - air), 0.12f, 0.88f);
        // The reverb gives only its wet signal; the dry balance is set by blendWet with the wet
        // share.
        parameters.wetLevel = 1.0f;
        parameters.dryLevel = 0.0f;
        parameters.width = clampSafe (0.55f + 0.45f * width, 0.25f, 1.0f);
        parameters.freezeMode = 0.0f;

        return out;
    }
}
