/*
 * Drives instances through the harness's render helper and checks that their output stays finite
 * and bounded. The cases are a single note at 48 kHz, one block eight times the announced size
 * (played and bypassed), and sample rates from 1 Hz to 8000 Hz. Each case loads its own instance
 * and calls releaseResources when done.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "HostHarness.h"

using namespace velmora::host;

TEST (HostRender, ANoteThroughTheModuleIsHeard)
{
    auto instance = loadInstance (48000.0, 512);
    ASSERT_NE (instance, nullptr);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 110), 0);
    // 190 blocks of 512 samples at 48000 Hz is 97280 samples, a little over 2 s.
    const auto audio = render (*instance, 190, 512, midi); // about 2 s

    float peak = 0.0f;
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const float x = audio.getSample (c, i);
            // ASSERT stops at the first non-finite sample, so the message names that one sample
            // instead of thousands.
            ASSERT_TRUE (std::isfinite (x)) << "channel " << c << " sample " << i;
            peak = std::max (peak, std::abs (x));
        }
    // The note must be heard (peak above 0.001) yet stay under 4, about 12 dB over full scale.
    EXPECT_GT (peak, 0.001f);
    EXPECT_LT (peak, 4.0f);

    instance->releaseResources();
}

TEST (HostRender, ABlockLongerThanAnnouncedIsPlayedAndLeavesTheHostIntact)
{
    // Announced 512; one block of 4096, as some hosts send despite the VST3
    // contract, then blocks as announced.
    for (const bool bypassed : { false, true })
    {
        SCOPED_TRACE (bypassed ? "bypassed" : "playing");
        auto instance = loadInstance (48000.0, 512);
        ASSERT_NE (instance, nullptr);

        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 110), 0);
        // 4096 is eight times the announced 512; every input sample is 0.5, so the input is far
        // from silence.
        juce::AudioBuffer<float> longBlock (2, 4096);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (longBlock.getWritePointer (c), 0.5f, 4096);

        if (bypassed)
            instance->processBlockBypassed (longBlock, midi);
        else
            instance->processBlock (longBlock, midi);

        float peak = 0.0f;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < longBlock.getNumSamples(); ++i)
            {
                const float x = longBlock.getSample (c, i);
                ASSERT_TRUE (std::isfinite (x)) << "channel " << c << " sample " << i;
                peak = std::max (peak, std::abs (x));
            }
        // The input was 0.5 throughout: bypassed, the block must come out exactly silent, so the
        // input is not passed through; playing, the note must be heard, and in both cases the peak
        // stays below 1.
        EXPECT_LT (peak, 1.0f);
        if (bypassed)
            EXPECT_EQ (peak, 0.0f);
        else
            EXPECT_GT (peak, 1.0e-4f);

        // Forty blocks of the announced size follow, so any non-finite state left behind by the
        // long block shows up here.
        const auto after = render (*instance, 40, 512);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < after.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (after.getSample (c, i)));
        instance->releaseResources();
    }
}

TEST (HostRender, AnyPositiveSampleRateIsSafe)
{
    // Below 8000 Hz the module plays nothing; prepared again at a usual rate it plays.
    for (const double rate : { 1.0, 100.0, 195.0, 7999.0, 8000.0 })
    {
        SCOPED_TRACE (rate);
        auto instance = loadInstance (rate, 512);
        ASSERT_NE (instance, nullptr);

        juce::MidiBuffer chord;
        for (int note : { 36, 60, 84, 108 })
            chord.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 127), 0);

        const float peak = peakOf (render (*instance, 60, 512, chord));
        // Below 8000 Hz the chord must be silent; the same instance, prepared again at 48000 Hz,
        // must then play within the usual bounds. At exactly 8000 Hz it plays at once.
        if (rate < 8000.0)
        {
            EXPECT_EQ (peak, 0.0f);
            instance->releaseResources();
            // The rate details are set before prepareToPlay, so the rate the processor reports
            // matches the one it is prepared with.
            instance->setRateAndBufferSizeDetails (48000.0, 512);
            instance->prepareToPlay (48000.0, 512);
            const float after = peakOf (render (*instance, 190, 512, chord));
            EXPECT_GT (after, 0.001f);
            EXPECT_LT (after, 4.0f);
        }
        else
        {
            EXPECT_GT (peak, 0.001f);
            EXPECT_LT (peak, 4.0f);
        }
        instance->releaseResources();
    }
}
