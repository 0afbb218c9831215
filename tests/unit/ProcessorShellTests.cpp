/*
 * Tests of VelmoraAudioProcessor as a host sees it: name and capabilities, a single fixed program,
 * one output bus, which layouts it accepts, how prepareToPlay falls back on a bad rate or block
 * size, and that blocks with no notes are silent while the MIDI passes through unchanged. Seam
 * reaches into the processor's sample rate and scratch buffer, and allZero checks a buffer is
 * exact silence.
 */
#include <gtest/gtest.h>

#include "RenderedAudio.h"

using velmora::test::allZero;

TEST (ProcessorShell, IdentityAndPrograms)
{
    VelmoraAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Velmora");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_TRUE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());

    // One program, with a name: the VST3 rules refuse an unnamed one.
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    // Any index other than 0 gives an empty name instead of failing.
    for (int index : { -1, 1, 99 })
        EXPECT_EQ (processor.getProgramName (index), "");

    // Choosing a program that does not exist, or renaming program 0, changes nothing: the current
    // program stays 0 and its name stays "Default".
    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
}

TEST (ProcessorShell, BusesAreOneStereoOutputAndNoInput)
{
    VelmoraAudioProcessor processor;
    EXPECT_EQ (processor.getBusCount (true), 0);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_TRUE (processor.getBus (false, 0)->isEnabledByDefault());
    EXPECT_EQ (processor.getBus (false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
}

TEST (ProcessorShell, AcceptsOnlyMonoOrStereoOutput)
{
    struct Case { juce::AudioChannelSet output; bool hasOutputBus; bool supported; };
    // Only a mono or stereo output is accepted; 5.1 and no output bus at all are refused. Each
    // case is tried with and without a stereo input, and that input does not change the answer.
    const Case cases[] = {
        { juce::AudioChannelSet::mono(), true, true },
        { juce::AudioChannelSet::stereo(), true, true },
        { juce::AudioChannelSet::create5point1(), true, false },
        { juce::AudioChannelSet::disabled(), false, false },
    };

    VelmoraAudioProcessor processor;
    for (const auto& c : cases)
        for (bool withInput : { false, true })
        {
            juce::AudioProcessor::BusesLayout layout;
            if (c.hasOutputBus)
                layout.outputBuses.add (c.output);
            if (withInput)
                layout.inputBuses.add (juce::AudioChannelSet::stereo());
            EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.supported)
                << c.output.getDescription() << (withInput ? " with input" : "");
        }
}

TEST (ProcessorShell, PrepareWithNoRateOrBlockFallsBackSafely)
{
    VelmoraAudioProcessor processor;
    // A rate of zero falls back to 44100, and the scratch buffer takes two channels at the
    // announced block size.
    processor.prepareToPlay (0.0, 512);
    EXPECT_EQ (Seam::sampleRate (processor), 44100.0);
    EXPECT_EQ (Seam::scratch (processor).getNumChannels(), 2);
    EXPECT_EQ (Seam::scratch (processor).getNumSamples(), 512);

    // A host announcing no block size still gets a usable engine.
    processor.prepareToPlay (-5.0, 0);
    EXPECT_EQ (Seam::sampleRate (processor), 44100.0);
    EXPECT_GE (Seam::scratch (processor).getNumSamples(), 1);

    juce::AudioBuffer<float> block (2, 64);
    juce::MidiBuffer midi;
    processor.processBlock (block, midi);
    EXPECT_TRUE (allZero (block));
}

TEST (ProcessorShell, BlocksWithoutNotesAreExactSilenceAndEchoMidi)
{
    VelmoraAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    juce::MidiBuffer midi;
    // A controller event on channel 3 at sample 5 and a pitch-wheel event at sample 17; the same
    // buffer goes through all eight blocks, so any change would add up.
    midi.addEvent (juce::MidiMessage::controllerEvent (3, 7, 99), 5);
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 9000), 17);
    const juce::MidiBuffer original (midi);

    for (int block = 0; block < 8; ++block)
    {
        juce::AudioBuffer<float> buffer (2, 256);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
                buffer.setSample (c, i, 0.5f); // whatever the host left there
        processor.processBlock (buffer, midi);
        EXPECT_TRUE (allZero (buffer));
    }

    // The events must keep their count, order, sample positions and exact bytes; a moves through
    // midi in step with the loop over original.
    ASSERT_EQ (midi.getNumEvents(), original.getNumEvents());
    auto a = midi.begin();
    for (const auto expected : original)
    {
        const auto actual = *a++;
        EXPECT_EQ (actual.samplePosition, expected.samplePosition);
        ASSERT_EQ (actual.numBytes, expected.numBytes);
        EXPECT_EQ (std::memcmp (actual.data, expected.data, (size_t) expected.numBytes), 0);
    }
}
