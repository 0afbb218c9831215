#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "HostHarness.h"

using namespace velmora::host;

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    const int chord[] = { 48, 55, 64, 72 };

    // One block as the host hands it over, with its MIDI.
    juce::AudioBuffer<float> play (juce::AudioPluginInstance& instance, juce::MidiBuffer midi, int length = blockSize)
    {
        juce::AudioBuffer<float> block (2, length);
        block.clear();
        instance.processBlock (block, midi);
        return block;
    }

    // Seconds of blocks without MIDI; the loudest sample of them.
    float playFor (juce::AudioPluginInstance& instance, double seconds)
    {
        float peak = 0.0f;
        for (int b = 0; b < (int) (seconds * rate / blockSize); ++b)
            peak = std::max (peak, peakOf (play (instance, {})));
        return peak;
    }
}

TEST (BypassHost, NotesLetGoWhileBypassedAreSilentWhenBypassEnds)
{
    struct Case
    {
        const char* what;
        int releaseBlockLength; // longer than announced: the long-block path
        void (*release) (juce::MidiBuffer&);
    };
    const Case cases[] = {
        { "note-offs", blockSize, [] (juce::MidiBuffer& m) { for (int n : chord) m.addEvent (juce::MidiMessage::noteOff (1, n), 0); } },
        { "all notes off", blockSize, [] (juce::MidiBuffer& m) { m.addEvent (juce::MidiMessage::allNotesOff (1), 3); } },
        { "all sound off", blockSize, [] (juce::MidiBuffer& m) { m.addEvent (juce::MidiMessage::allSoundOff (1), 7); } },
        { "velocity-0 note-ons", blockSize, [] (juce::MidiBuffer& m) { for (int n : chord) m.addEvent (juce::MidiMessage::noteOn (1, n, (juce::uint8) 0), 1); } },
        { "note-offs in a long block", 4096, [] (juce::MidiBuffer& m) { for (int n : chord) m.addEvent (juce::MidiMessage::noteOff (1, n), 100); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto instance = loadInstance (rate, blockSize);
        ASSERT_NE (instance, nullptr);
        auto* bypass = instance->getBypassParameter();
        ASSERT_NE (bypass, nullptr);

        juce::MidiBuffer on;
        for (int n : chord)
            on.addEvent (juce::MidiMessage::noteOn (1, n, (juce::uint8) 110), 0);
        play (*instance, on);
        ASSERT_GT (playFor (*instance, 2.0), 0.01f);

        // Bypassed through the host's own switch: the chord is let go and a
        // new note is struck, and nothing is heard.
        bypass->setValueNotifyingHost (1.0f);
        juce::MidiBuffer releaseAndStrike;
        c.release (releaseAndStrike);
        releaseAndStrike.addEvent (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 110), 0);
        EXPECT_EQ (peakOf (play (*instance, releaseAndStrike, c.releaseBlockLength)), 0.0f);
        EXPECT_EQ (playFor (*instance, 0.25), 0.0f);

        // Back from bypass, whatever still rings has let go and fades with
        // the release; then nothing sounds.
        bypass->setValueNotifyingHost (0.0f);
        const float tail = playFor (*instance, 12.0);
        EXPECT_TRUE (std::isfinite (tail));
        EXPECT_LT (playFor (*instance, 1.0), 1.0e-4f);

        instance->releaseResources();
    }
}
