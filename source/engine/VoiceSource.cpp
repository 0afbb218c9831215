/*
 * The first stage of a voice's run, templated on the math functions and compiled once for each
 * render path. resonanceTarget forms the shared resonance each voice glides towards. renderSource
 * steps the voice sample by sample: wander, the two simple envelopes, the amplitude and filter
 * envelopes, amplitude smoothing, and the voice's own noise draws. On every fourth sample it calls
 * runControlTick, which sets the oscillator increments and leaves the filter settings in the
 * VoiceRun. After the loop, the increments kept at each tick lay out the unison phases for both
 * oscillators, and their blend goes into run.oscillators.
 */
#include <limits>

#include "FastNoise.h"
#include "HiddenLayerRuns.h"
#include "MathKernels.h"
#include "OscillatorRuns.h"
#include "PortableMath.h"
#include "VoiceRuns.h"

// The first half of a voice's run: its modulation, envelopes and control
// ticks, everything drawn from its own noise generator, the end of the voice,
// and its two oscillators.
namespace velmora
{
float resonanceTarget (const VelmoraPresetData& p, const BlockValues& block, float lfo1Value, float lfo2Value,
                       float slowModulation) noexcept
{
    float resMod = 0.0f;
    // Bit 8 of an LFO target selects resonance; bit 1 selects pitch and bit 4 cutoff in
    // runControlTick.
    if ((p.lfo1Target & 8) != 0)
        resMod += lfo1Value * p.lfo1Depth * 0.35f;
    if (p.lfo2Enabled && (p.lfo2Target & 8) != 0)
        resMod += lfo2Value * p.lfo2Depth * 0.35f;
    float r = 0.1f * slowModulation;
    if (! block.macros.tovrakMode)
        r = r + 0.06f * ((block.macros.motion - 0.5f) * 2.0f);
    r = r + resMod;
    // Maps the product's range of 0.01 to 2 onto 0 to 1: with r 0 and resonance 0.5, q is (0.5 -
    // 0.01) / 1.99, about 0.246.
    const float q = clampSafe (((r + 1.0f) * p.resonance - 0.01f) / 1.99f, 0.0f, 1.0f);
    // Continuing, 0.246 to the power 0.78 is about 0.335; with a scale of 1 and a ceiling of 0.9
    // this gives 0.335 * 0.89 + 0.01, about 0.308.
    return clampSafe (block.resonanceScale * portable::pow (q, 0.78f) * (block.resonanceCeiling - 0.01f) + 0.01f,
                      0.01f, block.resonanceCeiling);
}

namespace
{
    using Preset = VelmoraPresetData;
    using Voice = VelmoraPadVoice;

    // Pitch, unison increments, cutoff and resonance, on every fourth sample.
    // The filters themselves are set in the second half, at the same sample.
    template <typename Math>
    void runControlTick (const VoiceRunContext& c, Voice& voice, VoiceRun& run, int j, float filterEnv) noexcept
    {
        const auto& p = c.preset;
        const auto& block = c.block;
        const auto& m = block.macros;
        const auto& frame = c.frame;
        const float lfo1Value = frame.lfo1[j];
        const float lfo2Value = frame.lfo2[j];
        const float slowModulation = frame.slowModulation[j];
        const bool lfo2Acts = p.lfo2Enabled;

        // Pitch, in semitones.
        float lfoPitch = 0.0f;
        if ((p.lfo1Target & 1) != 0)
            lfoPitch += lfo1Value * p.lfo1Depth * 0.08f;
        if (lfo2Acts && (p.lfo2Target & 1) != 0)
            lfoPitch += lfo2Value * p.lfo2Depth * 0.06f;
        // The slow term and the LFOs together move pitch by at most 0.055 semitones either way.
        const float pitchMod = clampSafe ((0.055f * block.shapedMotion + 0.045f) * slowModulation + lfoPitch, -0.055f, 0.055f);

        // Unison increments.
        const float semitones = voice.detuneCents / 100.0f + block.fineSemitones + pitchMod;
        if (p.unisonVoices <= 1)
        {
            // With a single copy only slot 0 is updated: for 440 Hz at 48000 Hz and no offset, 440
            // * 2 pi / 48000 gives about 0.0576 radians per sample.
            voice.osc1Increment[0] = (double) Math::exp2 (semitones / 12.0f) * voice.frequency * twoPi / c.sampleRate;
            voice.osc2Increment[0] = voice.osc1Increment[0] * block.osc2Ratio;
        }
        else
        {
            float powers[maxCopies];
            // Only the first block.unisonCount slots are written; any later slots keep their old
            // increments.
            for (int k = 0; k < block.unisonCount; ++k)
                powers[k] = Math::exp2 ((block.unisonOffsets[(size_t) k] + semitones) / 12.0f);
            for (int k = 0; k < block.unisonCount; ++k)
            {
                const double increment = (double) powers[k] * voice.frequency * twoPi / c.sampleRate;
                voice.osc1Increment[(size_t) k] = increment;
                voice.osc2Increment[(size_t) k] = increment * block.osc2Ratio;
            }
        }

        // Cutoff target.
        const float base = block.cutoffToneFactor * p.cutoff;
        // Key tracking around middle C: with filterKeyTrack 1, note 72 doubles the cutoff and note
        // 48 halves it.
        const float keyFactor = Math::exp2 ((float) (voice.note - 60) * p.filterKeyTrack / 12.0f);
        float product = (filterEnv * p.filterEnvAmount * 4.0f + 1.0f) * (keyFactor * base) * (voice.cutoffVariation + 1.0f)
                      * ((0.18f * m.tone + 0.18f + 0.08f * m.air) * (voice.env2Level * p.env2Amount) + 1.0f);
        if (p.velocityToFilter > 0.0f)
            product = product * (p.velocityToFilter * voice.velocity * 3.0f + 1.0f);

        float cutoffMod = 0.0f;
        if ((p.lfo1Target & 4) != 0)
            cutoffMod += lfo1Value * p.lfo1Depth * 0.8f;
        if (lfo2Acts && (p.lfo2Target & 4) != 0)
            cutoffMod += lfo2Value * p.lfo2Depth * 0.8f;
        if (! m.tovrakMode)
        {
            cutoffMod += frame.slowModulationB[j] * p.internalMotion1 * 0.12f;
            cutoffMod += voice.wanderCurrent * p.slowMirrelAmount * 0.08f;
        }
        // The slow modulation's weight grows with the shaped motion, from 0.55 at 0 to 1.2 at 1.
        cutoffMod = (0.65f * block.shapedMotion + 0.55f) * slowModulation + cutoffMod;
        if (m.breathe)
            cutoffMod += 0.08f * Math::sinOfDouble (0.52 * frame.slowPhaseA[j] + (double) voice.pan);
        // Modulation scales the cutoff by (1 + cutoffMod), and the result is held to 20 to 20000
        // Hz.
        const float cutoffTarget = clampSafe ((cutoffMod + 1.0f) * product, 20.0f, 20000.0f);

        // Smoothing; the filters are set only when the values have really moved.
        voice.cutoffSmoothed = clampSafe (voice.cutoffSmoothed + (cutoffTarget - voice.cutoffSmoothed) * 0.01f, 20.0f, 20000.0f);
        const float resonanceTarget = frame.resonanceTarget[j >> 2];
        voice.resonanceSmoothed = clampSafe (voice.resonanceSmoothed + (resonanceTarget - voice.resonanceSmoothed) * 0.01f,
                                             0.01f, block.resonanceCeiling);

        const int tick = j >> 2;
        run.cutoffSet[tick] = run.resonanceSet[tick] = std::numeric_limits<float>::quiet_NaN();
        // A change must exceed 0.5 Hz to set the filters: 999.6 to 1000 leaves the slot marked as
        // unchanged, and lastCutoffSet keeps its old value.
        if (std::abs (voice.cutoffSmoothed - voice.lastCutoffSet) > 0.5f)
        {
            // The filters receive the value capped at filterCutoffCeiling, while lastCutoffSet
            // keeps the uncapped value.
            run.cutoffSet[tick] = juce::jmin (voice.cutoffSmoothed, block.filterCutoffCeiling);
            voice.lastCutoffSet = voice.cutoffSmoothed;
        }
        if (std::abs (voice.resonanceSmoothed - voice.lastResonanceSet) > 0.0025f)
        {
            run.resonanceSet[tick] = voice.resonanceSmoothed;
            voice.lastResonanceSet = voice.resonanceSmoothed;
        }
        // The smoothed values are stored at every tick, whether or not the filters were set.
        run.cutoffSmoothed[tick] = voice.cutoffSmoothed;
        run.resonanceSmoothed[tick] = voice.resonanceSmoothed;
    }

    template <typename Math>
    void renderSource (const VoiceRunContext& c, Voice& voice, VoiceRun& run) noexcept
    {
        const auto& p = c.preset;
        const auto& block = c.block;
        const auto& m = block.macros;
        auto& frame = c.frame;

        const LayerMacros layerMacros { m.orvane, m.mirrel, m.tone, m.air, m.glowAmount, m.motion, block.airSquared };
        const AirTextureSettings airTexture (p, layerMacros);
        // Whether texture noise is drawn changes how many values leave noiseSeed in each sample,
        // and so every later draw.
        const bool airTextureDraws = block.airTextureOn && airTexture.audible;

        // The increments in force at each tick are kept, so the phase layout after the loop
        // advances each copy at the rate set at its tick.
        Increments increments1[ticksPerRun], increments2[ticksPerRun];
        run.length = frame.length;
        run.ends = false;

        for (int j = 0; j < frame.length; ++j)
        {
            if (block.wanderOn)
            {
                // A new wander target is drawn from the voice's noise only once the current value
                // is within 0.015 of the old target.
                if (std::abs (voice.wanderTarget - voice.wanderCurrent) < 0.015f)
                    voice.wanderTarget = nextFastNoise (voice.noiseSeed);
                voice.wanderCurrent = voice.wanderCurrent + block.wanderRate * (voice.wanderTarget - voice.wanderCurrent);
            }

            if (voice.keyHeld)
            {
                voice.env2Level = voice.env2Level + (1.0f - voice.env2Level) * block.env2Attack;
                voice.env3Level = voice.env3Level + (1.0f - voice.env3Level) * block.env3Attack;
            }
            else
            {
                voice.env2Level = voice.env2Level + (0.0f - voice.env2Level) * block.env2Release;
                voice.env3Level = voice.env3Level + (0.0f - voice.env3Level) * block.env3Release;
            }

            const float ampEnv = voice.ampEnvelope.getNextSample();
            const float filterEnv = voice.filterEnvelope.getNextSample();

            // Runs after this sample's envelopes, so the tick reads the current filter envelope
            // and env2Level.
            if ((j & 3) == 0)
            {
                runControlTick<Math> (c, voice, run, j, filterEnv);
                increments1[j >> 2] = voice.osc1Increment;
                increments2[j >> 2] = voice.osc2Increment;
            }

            // Amplitude: the envelope, faded in and out by two slow smoothers.
            voice.alive = clampSafe (voice.alive + (voice.aliveTarget - voice.alive) * 0.0008f, 0.0f, 1.0f);
            // With velocityToAmp 0 velocity is ignored; with 1 the level is scaled by velocity
            // alone.
            const float target = ampEnv * voice.alive * (voice.velocity * p.velocityToAmp + (1.0f - p.velocityToAmp));
            voice.ampLevel = clampSafe (voice.ampLevel + (target - voice.ampLevel) * 0.002f, 0.0f, 1.0f);
            // The flags are shared by all voices: once a voice sets a sample's flag, the later
            // voices leave it alone.
            if (! frame.anySounding[j])
                frame.anySounding[j] = voice.ampLevel > 0.0008f || voice.ampEnvelope.isActive();

            // The voice's own noise, drawn after the wander in every sample.
            if (block.airNoiseOn)
                voice.airNoise = 0.9965f * voice.airNoise + 0.0035f * nextFastNoise (voice.noiseSeed);
            if (airTextureDraws)
                stepAirTextureNoise (voice, airTexture, m.motion);

            run.ampEnv[j] = ampEnv;
            run.ampLevel[j] = voice.ampLevel;
            run.env2Level[j] = voice.env2Level;
            run.env3Level[j] = voice.env3Level;
            run.wander[j] = voice.wanderCurrent;
            run.airNoise[j] = voice.airNoise;
            run.airTextureState[j] = voice.airTextureState2;

            // The voice ends once both envelopes are done and its level has faded
            // out; the second half resets it after this sample.
            if (! voice.ampEnvelope.isActive() && ! voice.filterEnvelope.isActive())
            {
                voice.aliveTarget = 0.0f;
                if (std::abs (voice.ampLevel) < 0.0005f)
                {
                    run.length = j + 1;
                    run.ends = true;
                    break;
                }
            }
            voice.age += 1.0 / c.sampleRate;
        }

        // The oscillators, both pulse shapes pulling the one glided width.
        const int count = unisonCount (p);
        const bool firstPulse = p.waveType == 4;
        const bool secondPulse = p.osc2WaveType == 4;
        CopyValues widths1, widths2;
        // The widths are glided only when one of the two oscillators uses wave type 4.
        if (firstPulse || secondPulse)
        {
            float targets[runLength];
            for (int j = 0; j < run.length; ++j)
                targets[j] = pulseWidthTarget (p, frame.lfo1[j], frame.lfo2[j]);
            glidePulseWidths (voice.pulseWidthSmoothed, targets, firstPulse, secondPulse, count, run.length, widths1, widths2);
        }

        CopyPhases phases1, phases2;
        // Uses run.length, so a voice that ended mid-run gets phases only up to its last sample.
        layOutCopyPhases (voice.osc1Phase, voice.osc2Phase, increments1, increments2, count, run.length, phases1, phases2);

        const PadShapeSettings settings { block.brightness, block.softness, block.orvaneAmount };
        float osc1[runLength], osc2[runLength];
        renderOscillatorRun<Math> (p.waveType, m.tovrakMode, settings, phases1, widths1, count, run.length, osc1);
        renderOscillatorRun<Math> (p.osc2WaveType, m.tovrakMode, settings, phases2, widths2, count, run.length, osc2);
        for (int j = 0; j < run.length; ++j)
            run.oscillators[j] = ((1.0f - block.oscBlend) * osc1[j] + block.oscBlend * osc2[j]) * 0.85f;
    }
}

namespace paths
{
    VELMORA_STAGE void renderVoiceSource128 (const VoiceRunContext& c, VelmoraPadVoice& voice, VoiceRun& run)
    {
        // The 128-bit path, built with the default target and the fast functions.
        renderSource<FastMath> (c, voice, run);
    }

    VELMORA_STAGE void renderVoiceSourceReference (const VoiceRunContext& c, VelmoraPadVoice& voice, VoiceRun& run)
    {
        // The same stage built with the reference functions.
        renderSource<ReferenceMath> (c, voice, run);
    }

   #if VELMORA_WIDE_VECTORS
    // The wider paths run the same source and differ only in their target attributes; they exist
    // only where VELMORA_WIDE_VECTORS is set.
    VELMORA_STAGE_256 void renderVoiceSource256 (const VoiceRunContext& c, VelmoraPadVoice& voice, VoiceRun& run)
    {
        renderSource<FastMath> (c, voice, run);
    }

    VELMORA_STAGE_512 void renderVoiceSource512 (const VoiceRunContext& c, VelmoraPadVoice& voice, VoiceRun& run)
    {
        renderSource<FastMath> (c, voice, run);
    }
   #endif
}
}
