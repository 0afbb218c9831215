/*
 * Drives a loaded instance with six scripted blocks of MIDI and then silent blocks, at three
 * sample rates, checking after each processBlock that the buffer's note events come back exactly
 * as sent and that every output sample is finite. noteEvents reduces a buffer to comparable note
 * records, and performance builds the scripted blocks.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "HostHarness.h"

using namespace velmora::host;

namespace
{
    struct NoteEvent
    {
        int position;
        bool on;
        int channel, note, velocity;
        bool operator== (const NoteEvent& other) const
        {
            return position == other.position && on == other.on && channel == other.channel
                && note == other.note && velocity == other.velocity;
        }
    };

    std::vector<NoteEvent> noteEvents (const juce::MidiBuffer& midi)
    {
        std::vector<NoteEvent> events;
        // Controllers, pitch wheel and the all-notes/all-sound messages are skipped, so only note
        // events are compared.
        for (const auto metadata : midi)
        {
            const auto m = metadata.getMessage();
            // Under JUCE's defaults a velocity-0 note-on counts as a note-off here and is recorded
            // with on false.
            if (m.isNoteOnOrOff())
                events.push_back ({ metadata.samplePosition, m.isNoteOn(), m.getChannel(), m.getNoteNumber(),
                                    (int) m.getVelocity() });
        }
        return events;
    }

    // Blocks of MIDI a player might send: a chord bigger than the sixteen
    // voices, controllers, a repeated note, velocity-0 note-offs and a panic.
    std::vector<juce::MidiBuffer> performance (int blockSize)
    {
        std::vector<juce::MidiBuffer> blocks (6);

        // Notes 36, 39 … 93 on channels 1 to 16 and again 1 to 4, velocities 40 to 116, scattered
        // in time: i = 19 lands at 133 % 128 = 5.
        for (int i = 0; i < 20; ++i)
            blocks[0].addEvent (juce::MidiMessage::noteOn (1 + i % 16, 36 + 3 * i, (juce::uint8) (40 + 4 * i)),
                                (i * 7) % blockSize);
        // At the block's last sample, so an event at the end of the buffer is covered.
        blocks[0].addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127), blockSize - 1);

        blocks[1].addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 3);
        blocks[1].addEvent (juce::MidiMessage::pitchWheel (1, 0), 5);
        // Releases the channel-1 note 60 from the first block.
        blocks[1].addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 0), 9);

        // Channel 2, note 39 is the chord's second note (i = 1).
        blocks[2].addEvent (juce::MidiMessage::noteOff (2, 39), 0);
        // The lowest and highest note numbers, paired with the lowest and highest velocities.
        blocks[2].addEvent (juce::MidiMessage::noteOn (16, 127, (juce::uint8) 1), 1);
        blocks[2].addEvent (juce::MidiMessage::noteOn (16, 0, (juce::uint8) 127), 2);

        blocks[4].addEvent (juce::MidiMessage::allNotesOff (1), 0);
        blocks[5].addEvent (juce::MidiMessage::allSoundOff (1), 0);
        return blocks;
    }
}

TEST (VoiceHost, NotesPlayWithoutHarmAndAreEchoed)
{
    for (const double rate : { 22050.0, 44100.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        const int blockSize = 128;
        auto instance = loadInstance (rate, blockSize);
        ASSERT_NE (instance, nullptr);

        auto blocks = performance (blockSize);
        for (int round = 0; round < 40; ++round)
        {
            juce::MidiBuffer midi;
            // Rounds 6 to 39 get an empty buffer, so the voices play out for 34 more blocks.
            if (round < (int) blocks.size())
                midi = blocks[(size_t) round];
            const auto sent = noteEvents (midi);

            juce::AudioBuffer<float> audio (2, blockSize);
            instance->processBlock (audio, midi);

            EXPECT_EQ (noteEvents (midi), sent) << "block " << round;
            for (int c = 0; c < audio.getNumChannels(); ++c)
                for (int i = 0; i < audio.getNumSamples(); ++i)
                    ASSERT_TRUE (std::isfinite (audio.getSample (c, i))) << "block " << round;
        }

        instance->releaseResources();
    }
}
