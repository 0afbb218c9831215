/*
 * Checks the built bundle as a host sees it: its description, its buses and MIDI flags, and the
 * program list it publishes through the VST3 unit interface. It also checks the parameter order
 * with bypass last, one processed block at three sample rates, and saved state restored into a
 * second instance. Each test loads its own instance through the harness, so no state carries over
 * between tests.
 */
#include <gtest/gtest.h>

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

#include "HostHarness.h"

using namespace velmora::host;

namespace
{
    // The program lists the module publishes, read through its VST3 unit
    // interface as a host or the SDK's validator reads them.
    struct ProgramLists : juce::ExtensionsVisitor
    {
        struct List
        {
            juce::String name;
            juce::StringArray programNames;
        };

        // getExtensions calls this only for a VST3 instance; `reached` tells the test whether the
        // unit interface was actually read.
        void visitVST3Client (const VST3Client& client) override
        {
            auto* component = client.getIComponentPtr();
            Steinberg::Vst::IUnitInfo* units = nullptr;
            // A successful queryInterface hands back a counted reference, released once the lists
            // are read. On any early return `reached` stays false.
            if (component == nullptr
                || component->queryInterface (Steinberg::Vst::IUnitInfo::iid, reinterpret_cast<void**> (&units)) != Steinberg::kResultOk
                || units == nullptr)
                return;

            // String128 is a fixed array of UTF-16 code units ending in a zero, read here up to
            // that zero.
            const auto text = [] (const Steinberg::Vst::String128 chars)
            {
                return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (chars)));
            };

            for (Steinberg::int32 i = 0; i < units->getProgramListCount(); ++i)
            {
                Steinberg::Vst::ProgramListInfo info {};
                // Lists whose info cannot be read are skipped, so `lists` may hold fewer entries
                // than getProgramListCount reports.
                if (units->getProgramListInfo (i, info) != Steinberg::kResultOk)
                    continue;

                List list { text (info.name), {} };
                for (Steinberg::int32 p = 0; p < info.programCount; ++p)
                {
                    Steinberg::Vst::String128 name {};
                    // A refused name still takes a slot, so the list keeps one entry per program
                    // and a failing comparison shows which one was refused.
                    list.programNames.add (units->getProgramName (info.id, p, name) == Steinberg::kResultOk ? text (name)
                                                                                                                 : "<refused>");
                }
                lists.push_back (list);
            }

            units->release();
            reached = true;
        }

        bool reached = false;
        std::vector<List> lists;
    };
}

TEST (HostShell, DescriptionIsWhatAHostLists)
{
    // The fields a host's plug-in list shows; an instrument with no audio input and a stereo
    // output.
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

    // One output bus and no input bus at all, rather than an empty input bus.
    EXPECT_EQ (instance->getBusCount (true), 0);
    ASSERT_EQ (instance->getBusCount (false), 1);
    EXPECT_EQ (instance->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (instance->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_TRUE (instance->producesMidi());
}

TEST (HostShell, TheOneProgramHasAName)
{
    auto instance = loadInstance();
    ASSERT_NE (instance, nullptr);

    // The wrapper publishes a list for any number of programs; the VST3
    // rules refuse a program without a name.
    ProgramLists programs;
    instance->getExtensions (programs);
    ASSERT_TRUE (programs.reached);
    // Exactly one program list, whose only program is named "Default".
    ASSERT_EQ (programs.lists.size(), 1u);
    EXPECT_EQ (programs.lists[0].programNames, juce::StringArray ("Default"));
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
    // The 23 named parameters plus bypass need at least 24 slots; only those are checked.
    ASSERT_GE (parameters.size(), 24);
    for (int i = 0; i < 23; ++i)
        EXPECT_EQ (parameters[i]->getName (100), expectedNames[i]) << "parameter " << i;

    auto* bypass = instance->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    // Bypass directly follows the named parameters, at index 23, and is the same object as that
    // list entry.
    EXPECT_EQ (bypass->getParameterIndex(), 23);
    EXPECT_EQ (parameters[23], bypass);
}

TEST (HostShell, PreparesAtCommonRatesAndEchoesMidi)
{
    // A fresh instance for each rate, prepared with 256-sample blocks.
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        auto instance = loadInstance (rate, 256);
        ASSERT_NE (instance, nullptr);

        juce::MidiBuffer midi;
        // Note-on at sample 0 and note-off at sample 100, both inside the 256-sample block.
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        midi.addEvent (juce::MidiMessage::noteOff (1, 60), 100);

        juce::AudioBuffer<float> block (2, 256);
        // The MidiBuffer is passed by reference and holds the plug-in's MIDI output afterwards, so
        // the loop below counts what came back.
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

        // ASSERT stops at the first non-finite sample, so one bad block reports once rather than
        // 512 times.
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
    // Normalised values; the indices match expectedNames, so 6 is Space, 9 Output and 22 Tovrak
    // Mode.
    parameters[6]->setValueNotifyingHost (0.125f); // Space
    parameters[9]->setValueNotifyingHost (0.5f);   // Output
    parameters[22]->setValueNotifyingHost (1.0f);  // Tovrak Mode

    juce::MemoryBlock state;
    first->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto second = loadInstance();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (state.getData(), (int) state.getSize());

    // All 23 named parameters are compared, so untouched ones must also come back at their
    // defaults; bypass and the wrapper's hidden parameters are not compared.
    for (int i = 0; i < 23; ++i)
        EXPECT_NEAR (second->getParameters()[i]->getValue(), parameters[i]->getValue(), 1.0e-6f) << "parameter " << i;
}
