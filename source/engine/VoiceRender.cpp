#include "PluginProcessor.h"

#include "FastMath.h"
#include "FastNoise.h"
#include "RenderKernels.h"

using velmora::clampSafe;

velmora::MacroValues VelmoraAudioProcessor::readMacroValues() const noexcept
{
    const auto& p = currentPadPreset;
    velmora::MacroValues m;
    m.orvane = readParameter (ParameterIDs::orvane, p.orvane);
    m.mirrel = readParameter (ParameterIDs::mirrel, p.mirrel);
    m.tone = readParameter (ParameterIDs::tone, p.tone);
    m.motion = readParameter (ParameterIDs::motion, p.motion);
    m.depth = readParameter (ParameterIDs::depth, p.depth);
    m.width = readParameter (ParameterIDs::width, p.width);
    m.space = readParameter (ParameterIDs::space, p.space);
    m.air = readParameter (ParameterIDs::air, p.air);
    m.warmth = readParameter (ParameterIDs::warmth, p.warmth);
    m.sparkleAmount = readParameter (ParameterIDs::sparkleAmount, p.sparkleAmount);
    m.glowAmount = readParameter (ParameterIDs::glowAmount, p.glowAmount);
    m.tovrakMode = readSwitch (ParameterIDs::tovrakMode, false);
    m.infinite = readSwitch (ParameterIDs::infinite, p.infinite);
    m.breathe = readSwitch (ParameterIDs::breathe, p.breathe);
    return m;
}

void VelmoraAudioProcessor::renderPadVoices (juce::AudioBuffer<float>& buffer)
{
    const int numChannels = buffer.getNumChannels();
    const int numSamples = buffer.getNumSamples();
    if (numChannels < 1 || numSamples < 1)
        return;

    bool anyActive = false;
    for (const auto& voice : padVoices)
        anyActive = anyActive || voice.active;
    // A silent engine leaves the buffer and every modulator exactly as they are.
    if (! anyActive && sparkleAmp <= 0.00001f)
        return;

    const auto block = velmora::computeBlockValues (readMacroValues(), currentPadPreset, currentSampleRate);

    // Asking for the write pointers also marks the buffer as holding audio.
    auto* const* channels = buffer.getArrayOfWritePointers();

    const double slowStepA = (double) block.slowRateA * velmora::twoPi / currentSampleRate;
    const double slowStepB = (double) block.slowRateB * velmora::twoPi / currentSampleRate;

    for (int j = 0; j < numSamples; ++j)
    {
        SampleFrame frame;
        frame.lfo1Value = getNextLfoSample();
        frame.lfo2Value = getNextLfo2Sample();

        slowPhaseA = velmora::advancePhase (slowPhaseA, slowStepA);
        frame.slowModulation = block.slowDepthA
                             * (float) (0.68 * std::sin (slowPhaseA) + 0.32 * std::sin (1.4 + 0.37 * slowPhaseA));
        slowPhaseB = velmora::advancePhase (slowPhaseB, slowStepB);
        frame.slowModulationB = (float) (0.72 * std::sin (slowPhaseB) + 0.28 * std::sin (1.2 + 0.41 * slowPhaseB));

        // The filter coefficients, pitch and unison increments move on every fourth sample.
        const bool controlTick = (j & 3) == 0;

        for (auto& voice : padVoices)
        {
            if (! voice.active)
                continue;

            float ampEnv = 0.0f;
            const float driven = renderVoiceSource (voice, block, frame, controlTick, ampEnv);
            renderVoiceOutput (voice, block, frame, driven, ampEnv);
        }

        renderSparkleSample (block, frame);
        writeMasterSample (block, frame, channels, numChannels, j);
    }
}

float VelmoraAudioProcessor::renderVoiceSource (PadVoice& voice, const velmora::BlockValues& block,
                                                const SampleFrame& frame, bool controlTick, float& ampEnv)
{
    const auto& m = block.macros;

    if (block.wanderOn)
    {
        if (std::abs (voice.wanderTarget - voice.wanderCurrent) < 0.015f)
            voice.wanderTarget = velmora::nextFastNoise (voice.noiseSeed);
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

    ampEnv = voice.ampEnvelope.getNextSample();
    const float filterEnv = voice.filterEnvelope.getNextSample();

    if (controlTick)
        runVoiceControlTick (voice, block, frame, filterEnv);

    float osc1, osc2;
    if (m.tovrakMode)
    {
        osc1 = renderClassicTovrakOscillator (voice, false, frame.lfo1Value, frame.lfo2Value);
        osc2 = renderClassicTovrakOscillator (voice, true, frame.lfo1Value, frame.lfo2Value);
    }
    else
    {
        osc1 = renderTovrakOscillator (voice, false, frame.lfo1Value, frame.lfo2Value,
                                       block.brightness, block.softness, block.orvaneAmount);
        osc2 = renderTovrakOscillator (voice, true, frame.lfo1Value, frame.lfo2Value,
                                       block.brightness, block.softness, block.orvaneAmount);
    }
    const float oscOut = ((1.0f - block.oscBlend) * osc1 + block.oscBlend * osc2) * 0.85f;

    const float noise = block.noiseOn ? 0.09f * getNextTovrakNoiseSample() : 0.0f;

    float breath = 0.0f;
    if (! m.tovrakMode && block.breathOn)
    {
        const float white = getNextWhiteNoiseSample();
        const float pink = clampSafe (getNextPinkNoiseSample(), -1.0f, 1.0f);
        breath = (0.56f * white + 0.44f * pink) * block.breathLevel * block.breathMotion;
    }

    const float pre = ((noise + oscOut) + breath) * 0.75f;
    return pre + block.driveMix * (velmora::fastmath::tanh (block.driveGain * pre) * block.driveNorm - pre);
}

void VelmoraAudioProcessor::runVoiceControlTick (PadVoice& voice, const velmora::BlockValues& block,
                                                 const SampleFrame& frame, float filterEnv)
{
    const auto& p = currentPadPreset;
    const auto& m = block.macros;
    const bool lfo2Acts = p.lfo2Enabled;

    // Pitch, in semitones.
    float lfoPitch = 0.0f;
    if ((p.lfo1Target & 1) != 0)
        lfoPitch += frame.lfo1Value * p.lfo1Depth * 0.08f;
    if (lfo2Acts && (p.lfo2Target & 1) != 0)
        lfoPitch += frame.lfo2Value * p.lfo2Depth * 0.06f;
    const float pitchMod = clampSafe ((0.055f * block.shapedMotion + 0.045f) * frame.slowModulation + lfoPitch,
                                      -0.055f, 0.055f);

    // Unison increments.
    const float semitones = voice.detuneCents / 100.0f + block.fineSemitones + pitchMod;
    if (p.unisonVoices <= 1)
    {
        voice.osc1Increment[0] = (double) std::exp2 (semitones / 12.0f) * voice.frequency * velmora::twoPi / currentSampleRate;
        voice.osc2Increment[0] = voice.osc1Increment[0] * block.osc2Ratio;
    }
    else
    {
        for (int k = 0; k < block.unisonCount; ++k)
        {
            const float power = std::exp2 ((block.unisonOffsets[(size_t) k] + semitones) / 12.0f);
            const double increment = (double) power * voice.frequency * velmora::twoPi / currentSampleRate;
            voice.osc1Increment[(size_t) k] = increment;
            voice.osc2Increment[(size_t) k] = increment * block.osc2Ratio;
        }
    }

    // Cutoff target.
    const float base = block.cutoffToneFactor * p.cutoff;
    const float keyFactor = std::exp2 ((float) (voice.note - 60) * p.filterKeyTrack / 12.0f);
    float product = (filterEnv * p.filterEnvAmount * 4.0f + 1.0f) * (keyFactor * base) * (voice.cutoffVariation + 1.0f)
                  * ((0.18f * m.tone + 0.18f + 0.08f * m.air) * (voice.env2Level * p.env2Amount) + 1.0f);
    if (p.velocityToFilter > 0.0f)
        product = product * (p.velocityToFilter * voice.velocity * 3.0f + 1.0f);

    float cutoffMod = 0.0f;
    if ((p.lfo1Target & 4) != 0)
        cutoffMod += frame.lfo1Value * p.lfo1Depth * 0.8f;
    if (lfo2Acts && (p.lfo2Target & 4) != 0)
        cutoffMod += frame.lfo2Value * p.lfo2Depth * 0.8f;
    if (! m.tovrakMode)
    {
        cutoffMod += frame.slowModulationB * p.internalMotion1 * 0.12f;
        cutoffMod += voice.wanderCurrent * p.slowMirrelAmount * 0.08f;
    }
    cutoffMod = (0.65f * block.shapedMotion + 0.55f) * frame.slowModulation + cutoffMod;
    if (m.breathe)
        cutoffMod += 0.08f * velmora::fastmath::sinToFloat (0.52 * slowPhaseA + (double) voice.pan);
    const float cutoffTarget = clampSafe ((cutoffMod + 1.0f) * product, 20.0f, 20000.0f);

    // Resonance target.
    float resMod = 0.0f;
    if ((p.lfo1Target & 8) != 0)
        resMod += frame.lfo1Value * p.lfo1Depth * 0.35f;
    if (lfo2Acts && (p.lfo2Target & 8) != 0)
        resMod += frame.lfo2Value * p.lfo2Depth * 0.35f;
    float r = 0.1f * frame.slowModulation;
    if (! m.tovrakMode)
        r = r + 0.06f * ((m.motion - 0.5f) * 2.0f);
    r = r + resMod;
    const float q = clampSafe (((r + 1.0f) * p.resonance - 0.01f) / 1.99f, 0.0f, 1.0f);
    const float resonanceTarget = clampSafe (block.resonanceScale * std::pow (q, 0.78f) * (block.resonanceCeiling - 0.01f) + 0.01f,
                                             0.01f, block.resonanceCeiling);

    // Smoothing, and the filters only when the values have really moved.
    voice.cutoffSmoothed = clampSafe (voice.cutoffSmoothed + (cutoffTarget - voice.cutoffSmoothed) * 0.01f, 20.0f, 20000.0f);
    voice.resonanceSmoothed = clampSafe (voice.resonanceSmoothed + (resonanceTarget - voice.resonanceSmoothed) * 0.01f,
                                         0.01f, block.resonanceCeiling);

    if (std::abs (voice.cutoffSmoothed - voice.lastCutoffSet) > 0.5f)
    {
        const float cutoff = juce::jmin (voice.cutoffSmoothed, block.filterCutoffCeiling);
        voice.filterA.setCutoffFrequency (cutoff);
        voice.filterB.setCutoffFrequency (cutoff);
        voice.lastCutoffSet = voice.cutoffSmoothed;
    }
    if (std::abs (voice.resonanceSmoothed - voice.lastResonanceSet) > 0.0025f)
    {
        voice.filterA.setResonance (voice.resonanceSmoothed);
        voice.filterB.setResonance (voice.resonanceSmoothed);
        voice.lastResonanceSet = voice.resonanceSmoothed;
    }
}
