/*
 * Checks how the processor handles blocks longer than the size it was prepared with, as when a
 * host hands over more samples than the wrapper's announced scratch holds. Each test fills host
 * memory with a sentinel and wraps it in an AudioBuffer. The checks are that the processor leaves
 * that memory alone and redirects the buffer to its own storage, that it sounds the same as when
 * prepared for the full length, and that it allocates only when a block exceeds the room it
 * already holds.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "RenderedAudio.h"

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int announced = 256;
    // Sentinel in host memory; any sample that no longer equals it was written by the processor.
    constexpr float untouched = 12345.0f;

    // Prepared the way the VST3 wrapper prepares: the block size it announces
    // is the size of the channel scratch its buffers point into.
    void prepareAsTheWrapperDoes (VelmoraAudioProcessor& processor, int blockSize)
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        Seam::pinNoise (processor);
    }

    juce::MidiBuffer chord()
    {
        juce::MidiBuffer midi;
        for (int note : { 48, 55, 64, 72 })
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 110), 0);
        return midi;
    }

    // Host memory for one block, filled with a value the processor never writes.
    struct HostChannels
    {
        explicit HostChannels (int length) : left ((size_t) length, untouched), right ((size_t) length, untouched) {}

        bool leftAlone() const
        {
            for (const auto* channel : { &left, &right })
                for (const float x : *channel)
                    if (x != untouched)
                        return false;
            return true;
        }

        std::vector<float> left, right;
        // Initialised after left and right only because they are declared first; the pointers
        // refer into these vectors, so a HostChannels must stay where it was built.
        float* pointers[2] { left.data(), right.data() };
    };
}

TEST (LongBlocks, BlocksLongerThanAnnouncedComeFromTheProcessorsOwnStorage)
{
    struct Case { int length; bool bypassed; };
    const Case cases[] = {
        { announced + 1, false }, { 4096, false }, { 8192, false }, { 20000, false },
        { 4096, true }, { 20000, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.length << (c.bypassed ? " bypassed" : ""));
        VelmoraAudioProcessor processor;
        prepareAsTheWrapperDoes (processor, announced);

        HostChannels host (c.length);
        juce::AudioBuffer<float> buffer (host.pointers, 2, c.length);
        auto midi = chord();
        if (c.bypassed)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);

        // Nothing written where the host's scratch would end, and the buffer
        // the host copies from holds the whole block.
        EXPECT_TRUE (host.leftAlone());
        ASSERT_EQ (buffer.getNumSamples(), c.length);
        ASSERT_EQ (buffer.getNumChannels(), 2);
        // The processor re-points the passed buffer at its own storage, so its read pointer must
        // no longer be the host's.
        EXPECT_NE (buffer.getReadPointer (0), host.left.data());

        juce::AudioBuffer<float> rendered;
        rendered.makeCopyOf (buffer);
        EXPECT_TRUE (velmora::test::everySampleFinite (rendered));
        // Bypassed long blocks come out silent; processed ones carry the chord.
        if (c.bypassed)
            EXPECT_EQ (velmora::test::peakOf (rendered), 0.0f);
        else
            EXPECT_GT (velmora::test::peakOf (rendered), 0.0f);
    }
}

TEST (LongBlocks, ALongBlockSoundsAsIfItHadBeenAnnounced)
{
    constexpr int length = 6000;
    std::vector<juce::AudioBuffer<float>> heard;
    for (const int preparedFor : { announced, length })
    {
        VelmoraAudioProcessor processor;
        prepareAsTheWrapperDoes (processor, preparedFor);
        juce::MidiBuffer none;
        auto midi = chord();

        juce::AudioBuffer<float> all (2, 3 * length);
        for (int b = 0; b < 3; ++b)
        {
            HostChannels host (length);
            juce::AudioBuffer<float> buffer (host.pointers, 2, length);
            // The chord goes only into the first block, so the later two compare the tail under
            // both preparations.
            processor.processBlock (buffer, b == 0 ? midi : none);
            for (int channel = 0; channel < 2; ++channel)
                all.copyFrom (channel, b * length, buffer, channel, 0, length);
        }
        heard.push_back (all);
    }

    // Guards against the comparison passing only because both renders are silent.
    EXPECT_GT (velmora::test::peakOf (heard[0]), 1.0e-3f);
    EXPECT_TRUE (velmora::test::sameAudio (heard[0], heard[1]));
}

TEST (LongBlocks, OnlyBlocksBeyondThePreparedRoomAllocate)
{
    VelmoraAudioProcessor processor;
    prepareAsTheWrapperDoes (processor, announced);
    juce::MidiBuffer none;

    const auto allocationsFor = [&] (int length)
    {
        HostChannels host (length);
        juce::AudioBuffer<float> buffer (host.pointers, 2, length);
        // Host memory and MIDI are built before the counter exists, so only allocations inside the
        // two process calls are counted.
        auto midi = chord();
        velmora::test::AllocationCounter counter;
        processor.processBlock (buffer, midi);
        processor.processBlockBypassed (buffer, none);
        return counter.count();
    };

    EXPECT_EQ (allocationsFor (announced), 0u);
    EXPECT_EQ (allocationsFor (4 * announced), 0u);
    EXPECT_EQ (allocationsFor (8192), 0u);

    // Far beyond: the storage grows once and is kept.
    EXPECT_GT (allocationsFor (20000), 0u);
    // A second 20000-sample block, and then a smaller one, reuse the grown storage without
    // allocating again.
    EXPECT_EQ (allocationsFor (20000), 0u);
    EXPECT_EQ (allocationsFor (8192), 0u);
}
