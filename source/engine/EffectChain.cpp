/*
 * Runs the pad's effect stages on each block: reads the macros, amounts and switches into
 * controls, turns them into bounded settings, then applies chorus, stereo delay and reverb in that
 * order. Chorus and reverb work on a two-channel scratch copy in pieces and are blended back by
 * their wet shares; the delay works in place sample by sample. Chorus and reverb run only on
 * stereo buffers.
 */
#include "PluginProcessor.h"

#include "EffectKernels.h"
#include "EffectSettings.h"

namespace
{
    // Runs a stage that works on a copy of channels 0 and 1 and is then blended
    // back. The copy lives in the scratch, so a block longer than the scratch
    // goes through in pieces; the stages are sample-sequential, so the result is
    // the same as one pass over the whole block.
    template <typename ProcessScratch>
    void processThroughScratch (juce::AudioBuffer<float>& buffer, juce::AudioBuffer<float>& scratch,
                                int pieceLength, float wetShare, ProcessScratch&& processScratch)
    {
        const int numSamples = buffer.getNumSamples();
        // Example: 1000 samples with pieces of 256 go through as 256, 256, 256 and 232.
        for (int start = 0; start < numSamples; start += pieceLength)
        {
            const int length = juce::jmin (pieceLength, numSamples - start);
            // Only channels 0 and 1 are copied, so both callers pass only buffers with at least
            // two channels.
            for (int channel = 0; channel < 2; ++channel)
                scratch.copyFrom (channel, 0, buffer, channel, start, length);

            processScratch (length);

            for (int channel = 0; channel < 2; ++channel)
                velmora::blendWet (buffer.getWritePointer (channel, start), scratch.getReadPointer (channel),
                                   length, wetShare);
        }
    }
}

void VelmoraAudioProcessor::processPadEffects (juce::AudioBuffer<float>& buffer)
{
    const int numSamples = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();
    // Unprepared, the delay lines have no storage to write to.
    if (numSamples < 1 || numChannels < 1 || effectsBlockSize < 1)
        return;

    // Reads the record clamped by syncTovrakEngineFromPad, so preset values reach the settings
    // already within engine ranges.
    const auto& preset = clampedPadPreset;
    velmora::EffectControls controls;
    controls.tovrakMode = readSwitch (ParameterIDs::tovrakMode, false);
    controls.mirrel = readParameter (ParameterIDs::mirrel, preset.mirrel);
    controls.motion = readParameter (ParameterIDs::motion, preset.motion);
    controls.width = readParameter (ParameterIDs::width, preset.width);
    controls.space = readParameter (ParameterIDs::space, preset.space);
    controls.air = readParameter (ParameterIDs::air, preset.air);
    controls.chorusAmount = readParameter (ParameterIDs::chorusAmount, preset.chorusAmount);
    controls.ensembleAmount = readParameter (ParameterIDs::ensembleAmount, preset.ensembleAmount);
    controls.dimensionAmount = readParameter (ParameterIDs::dimensionAmount, preset.dimensionAmount);
    controls.reverbAmount = readParameter (ParameterIDs::reverbAmount, preset.reverbAmount);
    controls.infinite = readSwitch (ParameterIDs::infinite, preset.infinite);
    controls.chorus = readSwitch (ParameterIDs::chorus, preset.chorus);
    controls.ensemble = readSwitch (ParameterIDs::ensemble, preset.ensemble);
    controls.dimension = readSwitch (ParameterIDs::dimension, preset.dimension);
    controls.reverb = readSwitch (ParameterIDs::reverb, preset.reverb);

    const auto settings = velmora::makeEffectSettings (controls, preset, currentSampleRate);
    const bool stereo = numChannels >= 2;
    // The chorus was prepared for pieces of effectsBlockSize samples and writes
    // past its own buffers when handed more; the scratch holds at least as many.
    const int pieceLength = juce::jmin (effectsBlockSize, effectsScratch.getNumSamples());

    const bool chorusActive = settings.chorus.isActive();
    if (chorusActive && stereo)
    {
        const auto& chorus = settings.chorus;
        chorusEffect.setRate (chorus.rate);
        chorusEffect.setDepth (chorus.depth);
        chorusEffect.setCentreDelay (chorus.centreDelayMs);
        chorusEffect.setFeedback (chorus.feedback);
        // Fully wet, so the balance with the dry signal comes only from blendWet and the chorus
        // wet share.
        chorusEffect.setMix (1.0f);

        processThroughScratch (buffer, effectsScratch, pieceLength, chorus.wetShare, [this] (int length)
        {
            // The block is cut to the two copied channels and to this piece's length, so the
            // chorus never sees more than pieceLength samples.
            auto block = juce::dsp::AudioBlock<float> (effectsScratch).getSubsetChannelBlock (0, 2)
                                                                      .getSubBlock (0, (size_t) length);
            chorusEffect.process (juce::dsp::ProcessContextReplacing<float> (block));
        });
    }

    const bool delayActive = settings.delay.isActive();
    if (delayActive)
    {
        const auto& delay = settings.delay;
        // Delay times are set each block; makeEffectSettings has already bounded them by
        // maximumDelaySamples.
        delayLineLeft.setDelay (delay.leftDelaySamples);
        delayLineRight.setDelay (delay.rightDelaySamples);

        auto* left = buffer.getWritePointer (0);
        auto* right = stereo ? buffer.getWritePointer (1) : nullptr;
        // The delay covers the whole block in one loop, without the scratch; a mono buffer uses
        // the left line only.
        for (int i = 0; i < numSamples; ++i)
        {
            left[i] = velmora::feedbackDelaySample (delayLineLeft, left[i], delay.feedback, delay.wetShare);
            if (right != nullptr)
                right[i] = velmora::feedbackDelaySample (delayLineRight, right[i], delay.feedback, delay.wetShare);
        }
    }

    // Returns for a mono block without delay, or a stereo block with no delay, no active chorus
    // and the reverb unarmed; otherwise the reverb parameters are refreshed even if the reverb is
    // then skipped.
    if (! delayActive && (! stereo || (! chorusActive && ! settings.reverb.armed)))
        return;

    reverbParameters = settings.reverb.parameters;
    reverbEffect.setParameters (reverbParameters);

    // The reverb runs only when armed with a wet share above 0.001 and only on stereo buffers.
    if (settings.reverb.isActive() && stereo)
        processThroughScratch (buffer, effectsScratch, pieceLength, settings.reverb.wetShare, [this] (int length)
        {
            reverbEffect.processStereo (effectsScratch.getWritePointer (0), effectsScratch.getWritePointer (1),
                                        length);
        });
}
