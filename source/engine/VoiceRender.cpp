/*
 * Renders the pad voices of one audio block into the processor's buffer. renderPadVoices reads the
 * macros once through readMacroValues, turns them into block values, then walks the block in runs
 * of velmora::runLength samples. In each run renderModulatorRun fills the shared frame, the source
 * stage runs for each active voice, then the shared noise is drawn, then the output stage runs for
 * each sounding voice, and sparkle and the master mix follow sample by sample. slowPhaseA and
 * slowPhaseB live in the processor and carry from run to run and from block to block.
 */
#include "PluginProcessor.h"

#include "EngineMath.h"
#include "PortableMath.h"

velmora::MacroValues VelmoraAudioProcessor::readMacroValues() const noexcept
{
    // Each macro takes the clamped preset's matching value as its second argument; tovrakMode
    // passes false instead.
    const auto& p = clampedPadPreset;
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
    // An empty buffer is left untouched and no modulator advances.
    if (numChannels < 1 || numSamples < 1)
        return;

    bool anyActive = false;
    for (const auto& voice : padVoices)
        anyActive = anyActive || voice.active;
    // A silent engine leaves the buffer and every modulator exactly as they are.
    if (! anyActive && sparkleAmp <= 0.00001f)
        return;

    // Formed once per block and shared by every run and every voice in it.
    const auto block = velmora::computeBlockValues (readMacroValues(), clampedPadPreset, currentSampleRate);

    // Asking for the write pointers also marks the buffer as holding audio.
    auto* const* channels = buffer.getArrayOfWritePointers();

    // The frame is reused from run to run; the context holds references, so each stage sees the
    // frame's length and contents as they change.
    auto& frame = frameRun;
    const velmora::VoiceRunContext context { clampedPadPreset, block, frame, currentSampleRate };

    for (int start = 0; start < numSamples; start += velmora::runLength)
    {
        // The last run takes what is left: a 100-sample block gives runs of 32, 32, 32 and 4.
        frame.length = juce::jmin (velmora::runLength, numSamples - start);
        // Must come before any voice: it fills the modulator values the voices read and clears the
        // stereo sums and anySounding flags they build up.
        renderModulatorRun (block);

        // Only voices active as the run starts sound in it; a voice that dies
        // out stops at its last sample.
        std::array<int, numVoices> sounding {};
        // Indices are kept in ascending voice order, so the shared noise is drawn in the same
        // order every time.
        int numSounding = 0;
        for (int v = 0; v < numVoices; ++v)
            if (padVoices[(size_t) v].active)
            {
                sounding[(size_t) numSounding++] = v;
                renderPath->renderVoiceSource (context, padVoices[(size_t) v], voiceRuns[(size_t) v]);
            }

        // Drawn only after every source stage and before any output stage, so each output stage
        // finds its noise for the whole run already drawn.
        drawSharedNoise (block, sounding, numSounding);

        for (int i = 0; i < numSounding; ++i)
        {
            const auto v = (size_t) sounding[(size_t) i];
            renderPath->renderVoiceOutput (context, padVoices[v], voiceRuns[v]);
        }

        for (int j = 0; j < frame.length; ++j)
        {
            // Sparkle is rendered for a sample before that sample is written, at block position
            // start + j.
            renderSparkleSample (block, j);
            writeMasterSample (block, j, channels, numChannels, start + j);
        }
    }
}

void VelmoraAudioProcessor::renderModulatorRun (const velmora::BlockValues& block)
{
    namespace portable = velmora::portable;
    auto& frame = frameRun;
    // Radians per sample: at 0.1 Hz and 48000 Hz the step is 0.1 * 2 pi / 48000, about 1.309e-5.
    const double slowStepA = (double) block.slowRateA * velmora::twoPi / currentSampleRate;
    const double slowStepB = (double) block.slowRateB * velmora::twoPi / currentSampleRate;

    for (int j = 0; j < frame.length; ++j)
    {
        frame.lfo1[j] = getNextLfoSample();
        frame.lfo2[j] = getNextLfo2Sample();

        slowPhaseA = velmora::advancePhase (slowPhaseA, slowStepA);
        frame.slowPhaseA[j] = slowPhaseA;
        // The weights 0.68 and 0.32 sum to 1, so the value stays within plus or minus slowDepthA.
        frame.slowModulation[j] = block.slowDepthA
                                * (float) (0.68 * portable::sin (slowPhaseA) + 0.32 * portable::sin (1.4 + 0.37 * slowPhaseA));
        slowPhaseB = velmora::advancePhase (slowPhaseB, slowStepB);
        // Left unscaled: the weights 0.72 and 0.28 keep it within plus or minus 1.
        frame.slowModulationB[j] = (float) (0.72 * portable::sin (slowPhaseB) + 0.28 * portable::sin (1.2 + 0.41 * slowPhaseB));
        // Only samples 0, 4, ..., 28 are control ticks; j >> 2 maps them onto slots 0 to 7, one
        // slot for each of the ticksPerRun.
        if ((j & 3) == 0)
            frame.resonanceTarget[j >> 2] = velmora::resonanceTarget (clampedPadPreset, block, frame.lfo1[j], frame.lfo2[j],
                                                                       frame.slowModulation[j]);

        frame.left[j] = frame.right[j] = 0.0f;
        frame.anySounding[j] = false;
    }
}
