#include "PluginProcessor.h"

#include "FastMath.h"
#include "FastNoise.h"
#include "RenderKernels.h"

using velmora::clampSafe;

namespace
{
    // The voice's own sines: four shimmer partials, the shimmer fundamental,
    // the wobble, the air layer's sway and the pan drift.
    constexpr int voiceSines = 8;

    // sin (float) x and sinToFloat ((double) x) agree, so float arguments join the batch.
    VELMORA_WIDE_VECTOR_CLONES void sinesOfVoice (const double (&arguments)[voiceSines], float (&sines)[voiceSines]) noexcept
    {
        for (int i = 0; i < voiceSines; ++i)
            sines[i] = velmora::fastmath::sinToFloat (arguments[i]);
    }
}

void VelmoraAudioProcessor::renderVoiceOutput (PadVoice& voice, const velmora::BlockValues& block, SampleFrame& frame,
                                               float driven, float ampEnv)
{
    const auto& p = currentPadPreset;
    const auto& m = block.macros;

    float filtered = driven;
    if (! p.filterBypass)
    {
        float f;
        if (p.filterModel != 0)
        {
            f = processTovrakLadderSample (voice, driven, voice.cutoffSmoothed, voice.resonanceSmoothed);
        }
        else
        {
            f = voice.filterA.processSample (0, driven);
            if (p.filterSlope == 1)
                f = voice.filterB.processSample (0, f);
        }
        filtered = f + block.saturationMix * (velmora::fastmath::tanh (block.saturationGain * f) - f);
    }

    // Amplitude: the envelope, faded in and out by two slow smoothers.
    voice.alive = clampSafe (voice.alive + (voice.aliveTarget - voice.alive) * 0.0008f, 0.0f, 1.0f);
    const float target = ampEnv * voice.alive * (voice.velocity * p.velocityToAmp + (1.0f - p.velocityToAmp));
    voice.ampLevel = clampSafe (voice.ampLevel + (target - voice.ampLevel) * 0.002f, 0.0f, 1.0f);
    if (! frame.anySounding)
        frame.anySounding = voice.ampLevel > 0.0008f || voice.ampEnvelope.isActive();

    const bool subOn = block.subLevel > 0.0005f;
    const bool shimmerOn = block.shimmerLevel > 0.0005f;
    const bool airOn = block.airLevel > 0.0005f;

    if (subOn)
        voice.subPhase = velmora::advancePhase (voice.subPhase, block.halfStep * voice.frequency);
    if (shimmerOn)
        voice.shimmerPhase = velmora::advancePhase (voice.shimmerPhase,
                                                    block.shimmerRatio * voice.frequency * velmora::twoPi / currentSampleRate
                                                        * (double) (0.006f * frame.slowModulation + 1.0f));
    if (block.wobbleOn)
        voice.wobblePhase = velmora::advancePhase (voice.wobblePhase,
                                                   block.wobbleRate * block.fullStep
                                                       * (double) (0.35f * voice.auraRateVariation + 1.0f));
    if (block.airNoiseOn)
        voice.airNoise = 0.9965f * voice.airNoise + 0.0035f * velmora::nextFastNoise (voice.noiseSeed);

    // Taken side by side; the shimmer's are used only while it sounds.
    const double phi = voice.shimmerPhase;
    double arguments[voiceSines];
    velmora::fourPartialArguments (0.503 * phi + 0.9, arguments);
    arguments[4] = (float) phi;
    arguments[5] = (double) voice.pan + voice.wobblePhase;
    arguments[6] = 0.43 * voice.wobblePhase + 2.0;
    arguments[7] = (double) (2.3f * voice.pan) + 0.61 * slowPhaseA;
    float sines[voiceSines];
    sinesOfVoice (arguments, sines);

    const float wob = sines[5];
    const float wobbleGain = 1.0f + wob * block.wobbleDepth;

    const float sub = subOn ? block.subLevel * velmora::triangleOfPhase (voice.subPhase) : 0.0f;

    float shimmer = 0.0f;
    if (shimmerOn)
    {
        shimmer = block.shimmerLevel * ((0.22f * velmora::fourPartialsFromSines (sines) + 0.62f * sines[4])
                                        + 0.1f * velmora::triangleOfPhase (2.01 * phi + 1.7));
    }

    const float airLayer = airOn ? block.airLevel * voice.airNoise * (0.7f + 0.3f * sines[6]) : 0.0f;

    const float aura = block.auraOn ? renderHiddenWavetableAura (voice, m.orvane, m.mirrel, m.tone, m.air, m.glowAmount,
                                                                 m.motion, frame.slowModulation)
                                    : 0.0f;
    const float glow = block.glowOn ? renderHiddenHarmonicGlow (voice, m.orvane, m.mirrel, m.tone, m.air, m.glowAmount,
                                                                m.motion, frame.slowModulation)
                                    : 0.0f;
    const float airTexture = block.airTextureOn ? renderAirTextureLayer (voice, m.orvane, m.tone, m.air, m.glowAmount,
                                                                         m.motion, block.airSquared, frame.slowModulation)
                                                : 0.0f;

    float mid = (wobbleGain * filtered + ampEnv * sub + 0.82f * ampEnv * shimmer + 0.68f * ampEnv * airLayer + aura + glow
                 + airTexture)
              * voice.ampLevel;

    if (m.breathe)
        mid = mid * (0.91f + 0.09f * velmora::fastmath::sinToFloat (0.42 * slowPhaseA + voice.breathePhase));

    const float out = (mid - voice.dcX1) + 0.995f * voice.dcY1;
    voice.dcX1 = mid;
    voice.dcY1 = out;

    const float position = sines[7] * m.mirrel * 0.18f
                         + (voice.pan + voice.panSpread) * block.panWidth
                         + voice.wanderCurrent * p.slowMirrelAmount * 0.08f;
    const auto gains = velmora::constantPowerPan (position);

    const float side = (0.58f * shimmer + 0.72f * airLayer + 0.86f * aura + 0.55f * airTexture + 0.42f * glow
                        + 0.1f * filtered * frame.slowModulation)
                     * voice.ampLevel * block.sideWidth;

    frame.left += (gains.left * out + side) * block.voiceNorm;
    frame.right += (gains.right * out - side) * block.voiceNorm;

    // The voice ends once both envelopes are done and its level has faded out.
    if (! voice.ampEnvelope.isActive() && ! voice.filterEnvelope.isActive())
    {
        voice.aliveTarget = 0.0f;
        if (std::abs (voice.ampLevel) < 0.0005f)
            voice.reset();
    }
    voice.age += 1.0 / currentSampleRate;
}
