#include <gtest/gtest.h>

#include "HostHarness.h"

using namespace velmora::host;

TEST (HostShell, DescriptionIsWhatAHostLists)
{
    const auto description = describeBundle();
    EXPECT_EQ (description.name, "Velmora");
    EXPECT_EQ (description.manufacturerName, "Tessavane");
    EXPECT_EQ (description.category, "Instrument|Synth");
    EXPECT_EQ (description.version, "1.0.4");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 0);
    EXPECT_EQ (description.numOutputChannels, 2);
}

TEST (HostShell, BusesAndMidi)
{
    auto instance = loadInstance();
    ASSERT_NE (instance, nullptr);

    EXPECT_EQ (instance->getBusCount (true), 0);
    ASSERT_EQ (instance->getBusCount (false), 1);
    EXPECT_EQ (instance->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (instance->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_TRUE (instance->producesMidi());
    // JUCE's VST3 wrapper publishes a program list only for more than one
    // program, so the host sees none for the processor's single unnamed one.
    EXPECT_LE (instance->getNumPrograms(), 1);
}

TEST (HostShell, ParametersInOrderThenBypass)
{
    auto instance = loadInstance();
    ASSERT_NE (instance, nullptr);

    const char* expectedNames[] = {
        "Orvane", "Mirrel", "Tone", "Motion", "Depth", "Width", "Space", "Air", "Warmth", "Output",
        "Chorus Amount", "Ensemble Amount", "Dimension Amount", "Reverb Amount", "Sparkle Amount",
        "Glow Amount", "Infinite", "Breathe", "Chorus", "Ensemble", "Dimension", "Reverb", "Tovrak Mode"
    };

    // The wrapper adds hidden MIDI controller parameters after these: the
    // total count is the wrapper's business.
    const auto& parameters = instance->getParameters();
    ASSERT_GE (parameters.size(), 24);
    for (int i = 0; i < 23; ++i)
        EXPECT_EQ (parameters[i]->getName (100), expectedNames[i]) << "parameter " << i;

    auto* bypass = instance->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass->getParameterIndex(), 23);
    EXPECT_EQ (parameters[23], bypass);
}

TEST (HostShell, PreparesAtCommonRatesAndEchoesMidi)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        auto instance = loadInstance (rate, 256);
        ASSERT_NE (instance, nullptr);

        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        midi.addEvent (juce::MidiMessage::noteOff (1, 60), 100);

        juce::AudioBuffer<float> block (2, 256);
        instance->processBlock (block, midi);

        int events = 0;
        for (const auto metadata : midi)
        {
            const auto message = metadata.getMessage();
            EXPECT_TRUE (message.isNoteOnOrOff());
            EXPECT_EQ (message.getNoteNumber(), 60);
            ++events;
        }
        EXPECT_EQ (events, 2);

        for (int c = 0; c < block.getNumChannels(); ++c)
            for (int i = 0; i < block.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (block.getSample (c, i)));

        instance->releaseResources();
    }
}

TEST (HostShell, StateRoundTripsIntoASecondInstance)
{
    auto first = loadInstance();
    ASSERT_NE (first, nullptr);
    auto& parameters = first->getParameters();
    parameters[6]->setValueNotifyingHost (0.125f); // Space
    parameters[9]->setValueNotifyingHost (0.5f);   // Output
    parameters[22]->setValueNotifyingHost (1.0f);  // Tovrak Mode

    juce::MemoryBlock state;
    first->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto second = loadInstance();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (state.getData(), (int) state.getSize());

    for (int i = 0; i < 23; ++i)
        EXPECT_NEAR (second->getParameters()[i]->getValue(), parameters[i]->getValue(), 1.0e-6f) << "parameter " << i;
}
