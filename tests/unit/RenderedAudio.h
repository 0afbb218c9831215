/*
 * Renders a fixed chord through the processor and reads the result back, so tests can compare
 * renders bit for bit and check for non-finite, silent or loud output. playChord prepares the
 * processor and pins its noise before rendering. It sends the note-ons only in the first block and
 * collects every block into one buffer. The other helpers only read buffers. sameAudio compares
 * raw bytes, so identical NaN bits match and +0 and -0 differ.
 */
#pragma once

#include <cmath>
#include <cstring>

#include "TestAccess.h"

namespace velmora::test
{
    // Prepares the processor, pins its noise sources and holds a chord for
    // `blocks` blocks: equal records then give bit-identical audio. Returns
    // everything rendered.
    inline juce::AudioBuffer<float> playChord (VelmoraAudioProcessor& processor, int blocks = 40, int blockSize = 512)
    {
        // The sample rate is fixed at 48000, so calls with equal arguments render at the same rate
        // and length.
        processor.prepareToPlay (48000.0, blockSize);
        Seam::pinNoise (processor);

        juce::MidiBuffer midi;
        // There are four notes at velocity 110 on channel 1, all at sample 0 of the first block.
        for (int note : { 48, 55, 64, 72 })
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 110), 0);

        // For example, 40 blocks of 512 give 20480 samples per channel.
        juce::AudioBuffer<float> all (2, blocks * blockSize);
        juce::AudioBuffer<float> block (2, blockSize);
        for (int b = 0; b < blocks; ++b)
        {
            // block is reused and never cleared, so whatever the processor leaves in it is the
            // next call's input.
            processor.processBlock (block, midi);
            // Clearing after the first block means the note-ons are sent once, and later blocks
            // hold the chord with no events.
            midi.clear();
            for (int c = 0; c < 2; ++c)
                all.copyFrom (c, b * blockSize, block, c, 0, blockSize);
        }
        return all;
    }

    inline bool everySampleFinite (const juce::AudioBuffer<float>& audio)
    {
        for (int c = 0; c < audio.getNumChannels(); ++c)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                if (! std::isfinite (audio.getSample (c, i)))
                    return false;
        return true;
    }

    inline bool sameAudio (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        // Buffers of different shape never count as the same.
        if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
            return false;
        for (int c = 0; c < a.getNumChannels(); ++c)
            if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (float) * (size_t) a.getNumSamples()) != 0)
                return false;
        return true;
    }

    // -0.0f compares equal to 0.0f here, so negative zeros count as silence, unlike in sameAudio.
    inline bool allZero (const juce::AudioBuffer<float>& audio)
    {
        for (int c = 0; c < audio.getNumChannels(); ++c)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                if (audio.getSample (c, i) != 0.0f)
                    return false;
        return true;
    }

    // Largest magnitude; only meaningful for finite audio.
    inline float peakOf (const juce::AudioBuffer<float>& audio)
    {
        return audio.getMagnitude (0, audio.getNumSamples());
    }
}
