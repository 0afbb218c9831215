/*
 * Renders the second half of a voice's run into the frame's stereo sums. renderOutput drives the
 * summed noise, oscillator and breath signal, then filters and saturates it in renderFilter. It
 * advances the sub, shimmer and wobble phases sample by sample and builds the layers from them. It
 * then mixes under the amplitude envelope, applies breathe and a DC blocker, and pans. Control
 * settings come once per four-sample tick of the run, and the Math template parameter picks the
 * fast or reference sine and tanh.
 */
#include <cmath>

#include "HiddenLayerRuns.h"
#include "LadderFilter.h"
#include "MathKernels.h"
#include "RenderKernels.h"
#include "VoiceRuns.h"

// The second half of a voice's run: drive, filter and saturation, the hidden
// layers, breathe, DC blocker and panning into the run's stereo sums.
namespace velmora
{
namespace
{
    using Voice = VelmoraPadVoice;

    // What the control tick of this sample decided for the state-variable
    // filters; both are set whatever the record's filter model.
    void applyTickFilterSettings (Voice& voice, const VoiceRun& run, int tick)
    {
        // NaN marks a tick that carries no new value; only real values are passed on, and both
        // filters get each one.
        const float cutoff = run.cutoffSet[tick];
        if (! std::isnan (cutoff))
        {
            voice.filterA.setCutoffFrequency (cutoff);
            voice.filterB.setCutoffFrequency (cutoff);
        }
        const float resonance = run.resonanceSet[tick];
        if (! std::isnan (resonance))
        {
            voice.filterA.setResonance (resonance);
            voice.filterB.setResonance (resonance);
        }
    }

    template <typename Math>
    void renderFilter (const VoiceRunContext& c, Voice& voice, const VoiceRun& run, const float* driven, float* filtered)
    {
        const auto& p = c.preset;
        const int length = run.length;
        if (p.filterBypass)
        {
            // The settings still reach the filters, which stand still meanwhile.
            for (int j = 0; j < length; j += 4)
                applyTickFilterSettings (voice, run, j >> 2);
            // Bypass passes the driven signal straight through, skipping the saturation too.
            for (int j = 0; j < length; ++j)
                filtered[j] = driven[j];
            return;
        }

        float unshaped[runLength];
        for (int j = 0; j < length; ++j)
        {
            // Settings change once per four samples: j & 3 picks each tick's first sample and j >>
            // 2 its index, so samples 8 to 11 use tick 2.
            if ((j & 3) == 0)
                applyTickFilterSettings (voice, run, j >> 2);

            if (p.filterModel != 0)
            {
                // The ladder recomputes its coefficients every sample from the tick's smoothed
                // cutoff and resonance; the state-variable path runs filterA, and filterB in
                // series when filterSlope is 1.
                updateLadderCoefficients (voice, run.cutoffSmoothed[j >> 2], run.resonanceSmoothed[j >> 2], c.sampleRate);
                unshaped[j] = processLadder<Math> (voice, driven[j]);
            }
            else
            {
                float f = voice.filterA.processSample (0, driven[j]);
                if (p.filterSlope == 1)
                    f = voice.filterB.processSample (0, f);
                unshaped[j] = f;
            }
        }

        const auto& block = c.block;
        for (int j = 0; j < length; ++j)
        {
            const float f = unshaped[j];
            // Blend towards tanh: saturationMix 0 leaves f as it is, 1 gives tanh(saturationGain *
            // f).
            filtered[j] = f + block.saturationMix * (Math::tanh (block.saturationGain * f) - f);
        }
    }

    template <typename Math>
    void renderOutput (const VoiceRunContext& c, Voice& voice, VoiceRun& run) noexcept
    {
        const auto& p = c.preset;
        const auto& block = c.block;
        const auto& m = block.macros;
        auto& frame = c.frame;
        const int length = run.length;

        float driven[runLength];
        for (int j = 0; j < length; ++j)
        {
            const float pre = ((run.noise[j] + run.oscillators[j]) + run.breath[j]) * 0.75f;
            // driveMix blends towards the scaled tanh the same way, with driveNorm applied to the
            // saturated part only.
            driven[j] = pre + block.driveMix * (Math::tanh (block.driveGain * pre) * block.driveNorm - pre);
        }

        float filtered[runLength];
        renderFilter<Math> (c, voice, run, driven, filtered);

        // The layers' phases, sample after sample.
        const bool subOn = block.subLevel > 0.0005f;
        const bool shimmerOn = block.shimmerLevel > 0.0005f;
        const bool airOn = block.airLevel > 0.0005f;
        // Each entry holds the phase after that sample's step.
        double subPhases[runLength], shimmerPhases[runLength], wobblePhases[runLength];
        for (int j = 0; j < length; ++j)
        {
            if (subOn)
                voice.subPhase = advancePhase (voice.subPhase, block.halfStep * voice.frequency);
            if (shimmerOn)
                voice.shimmerPhase = advancePhase (voice.shimmerPhase,
                                                   block.shimmerRatio * voice.frequency * twoPi / c.sampleRate
                                                       * (double) (0.006f * frame.slowModulation[j] + 1.0f));
            if (block.wobbleOn)
                voice.wobblePhase = advancePhase (voice.wobblePhase,
                                                  block.wobbleRate * block.fullStep * (double) (0.35f * voice.auraRateVariation + 1.0f));
            subPhases[j] = voice.subPhase;
            shimmerPhases[j] = voice.shimmerPhase;
            wobblePhases[j] = voice.wobblePhase;
        }

        float wobbles[runLength], panSines[runLength];
        for (int j = 0; j < length; ++j)
        {
            wobbles[j] = Math::sinOfDouble ((double) voice.pan + wobblePhases[j]);
            panSines[j] = Math::sinOfDouble ((double) (2.3f * voice.pan) + 0.61 * frame.slowPhaseA[j]);
        }

        // Zero-filled so a layer that is off adds nothing to the mix.
        float sub[runLength] {}, shimmer[runLength] {}, airLayer[runLength] {};
        if (subOn)
            for (int j = 0; j < length; ++j)
                sub[j] = block.subLevel * triangleOfPhase (subPhases[j]);

        if (shimmerOn)
            for (int j = 0; j < length; ++j)
            {
                const double phi = shimmerPhases[j];
                double arguments[4];
                fourPartialArguments (0.503 * phi + 0.9, arguments);
                float sines[4];
                for (int i = 0; i < 4; ++i)
                    sines[i] = Math::sin ((float) arguments[i]);
                // The shimmer blends the four partials taken at 0.503 of its phase with a plain
                // sine of the phase and a triangle at 2.01 times it.
                shimmer[j] = block.shimmerLevel * ((0.22f * fourPartialsFromSines (sines) + 0.62f * Math::sin ((float) phi))
                                                   + 0.1f * triangleOfPhase (2.01 * phi + 1.7));
            }

        if (airOn)
            for (int j = 0; j < length; ++j)
                airLayer[j] = block.airLevel * run.airNoise[j] * (0.7f + 0.3f * Math::sinOfDouble (0.43 * wobblePhases[j] + 2.0));

        const LayerMacros layerMacros { m.orvane, m.mirrel, m.tone, m.air, m.glowAmount, m.motion, block.airSquared };
        float aura[runLength] {}, glow[runLength] {}, airTexture[runLength] {};
        // With aura off, every sample gets the voice's current morph phase, so glow still reads a
        // steady value.
        double morphPhases[runLength];
        if (block.auraOn)
            renderAuraRun<Math> (p, c.sampleRate, voice, layerMacros, frame.slowModulation, run.env3Level, run.wander,
                                 length, aura, morphPhases);
        else
            for (int j = 0; j < length; ++j)
                morphPhases[j] = voice.auraMorphPhase;
        if (block.glowOn)
            renderGlowRun<Math> (p, c.sampleRate, voice, layerMacros, frame.slowModulation, run.env3Level, run.wander,
                                 morphPhases, length, glow);
        if (block.airTextureOn)
        {
            const AirTextureSettings settings (p, layerMacros);
            // When the settings judge the texture inaudible it is not rendered and airTexture
            // stays zero.
            if (settings.audible)
                renderAirTextureRun<Math> (p, voice, settings, frame.slowModulation, run.env2Level, wobblePhases,
                                           run.airNoise, run.airTextureState, length, airTexture);
        }

        float mid[runLength];
        for (int j = 0; j < length; ++j)
        {
            const float ampEnv = run.ampEnv[j];
            const float wobbleGain = 1.0f + wobbles[j] * block.wobbleDepth;
            // Only the filtered signal takes the wobble gain; sub, shimmer and air follow the amp
            // envelope, aura, glow and air texture enter as rendered, and ampLevel scales the
            // whole sum.
            mid[j] = (wobbleGain * filtered[j] + ampEnv * sub[j] + 0.82f * ampEnv * shimmer[j] + 0.68f * ampEnv * airLayer[j]
                      + aura[j] + glow[j] + airTexture[j])
                   * run.ampLevel[j];
        }

        // Breathe swings the level between 0.82 and 1.0.
        if (m.breathe)
            for (int j = 0; j < length; ++j)
                mid[j] = mid[j] * (0.91f + 0.09f * Math::sinOfDouble (0.42 * frame.slowPhaseA[j] + voice.breathePhase));

        float out[runLength];
        for (int j = 0; j < length; ++j)
        {
            // One-pole DC blocker with its state kept in the voice across runs; the pole at 0.995
            // puts the corner near 38 Hz at 48 kHz.
            out[j] = (mid[j] - voice.dcX1) + 0.995f * voice.dcY1;
            voice.dcX1 = mid[j];
            voice.dcY1 = out[j];
        }

        for (int j = 0; j < length; ++j)
        {
            // Sums a slow sway scaled by mirrel, the voice's pan and spread times panWidth, and
            // wander; position 0 gives both gains sqrt(0.5), about 0.707.
            const float position = panSines[j] * m.mirrel * 0.18f
                                 + (voice.pan + voice.panSpread) * block.panWidth
                                 + run.wander[j] * p.slowMirrelAmount * 0.08f;
            const auto gains = constantPowerPan (position);

            // side goes into left with a plus and into right with a minus, so it widens the image
            // and cancels in the mono sum.
            const float side = (0.58f * shimmer[j] + 0.72f * airLayer[j] + 0.86f * aura[j] + 0.55f * airTexture[j]
                                + 0.42f * glow[j] + 0.1f * filtered[j] * frame.slowModulation[j])
                             * run.ampLevel[j] * block.sideWidth;

            frame.left[j] += (gains.left * out[j] + side) * block.voiceNorm;
            frame.right[j] += (gains.right * out[j] - side) * block.voiceNorm;
        }

        if (run.ends)
        {
            voice.reset();
            voice.age += 1.0 / c.sampleRate;
        }
    }
}

namespace paths
{
    // The 128, 256 and 512 entry points share the FastMath body and differ only in the stage
    // marker each carries.
    VELMORA_STAGE void renderVoiceOutput128 (const VoiceRunContext& c, VelmoraPadVoice& voice, VoiceRun& run)
    {
        renderOutput<FastMath> (c, voice, run);
    }

    VELMORA_STAGE void renderVoiceOutputReference (const VoiceRunContext& c, VelmoraPadVoice& voice, VoiceRun& run)
    {
        renderOutput<ReferenceMath> (c, voice, run);
    }

   #if VELMORA_WIDE_VECTORS
    VELMORA_STAGE_256 void renderVoiceOutput256 (const VoiceRunContext& c, VelmoraPadVoice& voice, VoiceRun& run)
    {
        renderOutput<FastMath> (c, voice, run);
    }

    VELMORA_STAGE_512 void renderVoiceOutput512 (const VoiceRunContext& c, VelmoraPadVoice& voice, VoiceRun& run)
    {
        renderOutput<FastMath> (c, voice, run);
    }
   #endif
}
}
