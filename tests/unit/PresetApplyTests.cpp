/*
 * Checks what happens when a preset record is applied, loaded from the factory list or captured
 * back. Seam reaches into the processor for its current record, random generator, smoothed gain
 * and voices. fieldText renders any record field as text, so whole records can be compared field
 * by field. HostEvents turns listener callbacks into strings so the order of gestures compares as
 * one list. drawSequence samples a generator to compare seeding, and someRecord builds a
 * non-factory record from seed 777.
 */
#include <gtest/gtest.h>

#include "PresetFieldText.h"
#include "TestAccess.h"

using PresetData = VelmoraAudioProcessor::PresetData;
using velmora::test::fieldText;

namespace
{
    // The 21 record fields that are also parameters, in the order a preset
    // change must report them: 15 floats, then 6 switches.
    const ParameterIDs::Index presetParameters[] = {
        ParameterIDs::orvane, ParameterIDs::mirrel, ParameterIDs::tone, ParameterIDs::motion,
        ParameterIDs::depth, ParameterIDs::width, ParameterIDs::space, ParameterIDs::air, ParameterIDs::warmth,
        ParameterIDs::chorusAmount, ParameterIDs::ensembleAmount, ParameterIDs::dimensionAmount,
        ParameterIDs::reverbAmount, ParameterIDs::sparkleAmount, ParameterIDs::glowAmount,
        ParameterIDs::infinite, ParameterIDs::breathe, ParameterIDs::chorus, ParameterIDs::ensemble,
        ParameterIDs::dimension, ParameterIDs::reverb,
    };

    // Linear search over presetParameters by name. The capture check uses it to skip fields whose
    // value comes from a parameter rather than from the record.
    bool isPresetParameter (const std::string& field)
    {
        for (auto id : presetParameters)
            if (field == ParameterIDs::names[id])
                return true;
        return false;
    }

    // What the host hears about: every gesture and value change, by index.
    struct HostEvents : juce::AudioProcessorListener
    {
        // Entries read like "begin orvane", "set orvane", "end orvane", so a whole run compares in
        // one EXPECT_EQ.
        std::vector<std::string> events;

        // The value is ignored: only which parameter changed, and in what order, is checked.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
        {
            events.push_back ("set " + std::string (ParameterIDs::names[index]));
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
        {
            events.push_back ("begin " + std::string (ParameterIDs::names[index]));
        }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
        {
            events.push_back ("end " + std::string (ParameterIDs::names[index]));
        }
    };

    // Takes the generator by reference, so each call advances it; the default of 67 draws is what
    // the seeding checks compare.
    std::vector<int> drawSequence (juce::Random& random, int count = 67)
    {
        std::vector<int> values;
        for (int i = 0; i < count; ++i)
            values.push_back (random.nextInt());
        return values;
    }

    // The record is made on a throwaway processor, so the processor under test is not touched
    // while it is built.
    PresetData someRecord()
    {
        VelmoraAudioProcessor source;
        auto record = source.makeInspiredFactoryPreset (777, "Test Pad", "Test Category");
        return record;
    }
}

TEST (PresetApply, StartsOnFactoryPresetZero)
{
    VelmoraAudioProcessor processor;
    EXPECT_EQ (processor.getCurrentFactoryPresetIndex(), 0);
    EXPECT_TRUE (processor.isCurrentPresetFactory());
    EXPECT_EQ (processor.getCurrentPresetName(), "Ethereal Horizons");
    EXPECT_EQ (processor.getCurrentPresetCategory(), "All Pads");

    // Preset 0's record must equal the inspired preset built from seed 10735617 with the same name
    // and category, compared field by field.
    const auto expected = processor.makeInspiredFactoryPreset (10735617, "Ethereal Horizons", "All Pads");
    for (const auto& field : velmora::test::presetFieldNames())
        EXPECT_EQ (fieldText (Seam::preset (processor), field), fieldText (expected, field)) << field;

    // Factory preset 0's macros, as the parameters' 0.001 grid holds them.
    struct Case { ParameterIDs::Index id; float value; };
    const Case parameters[] = {
        { ParameterIDs::orvane, 0.692f }, { ParameterIDs::mirrel, 0.429f }, { ParameterIDs::tone, 0.736f },
        { ParameterIDs::motion, 0.493f }, { ParameterIDs::depth, 0.9f }, { ParameterIDs::width, 0.873f },
        { ParameterIDs::space, 0.642f }, { ParameterIDs::air, 0.698f }, { ParameterIDs::warmth, 0.522f },
        { ParameterIDs::chorusAmount, 0.941f }, { ParameterIDs::ensembleAmount, 0.621f },
        { ParameterIDs::dimensionAmount, 0.485f }, { ParameterIDs::reverbAmount, 0.746f },
        { ParameterIDs::sparkleAmount, 0.486f }, { ParameterIDs::glowAmount, 0.506f },
        { ParameterIDs::infinite, 0.0f }, { ParameterIDs::breathe, 0.0f }, { ParameterIDs::chorus, 1.0f },
        { ParameterIDs::ensemble, 1.0f }, { ParameterIDs::dimension, 1.0f }, { ParameterIDs::reverb, 1.0f },
        // Never set by a preset: still the layout default.
        { ParameterIDs::tovrakMode, 0.0f },
    };
    // The -1 fallback lies outside every expected value, so a missing ID fails.
    for (const auto& c : parameters)
        EXPECT_NEAR (processor.getFloatParameter (ParameterIDs::names[c.id], -1.0f), c.value, 1.0e-6f)
            << ParameterIDs::names[c.id];
    // Output keeps its layout default exactly, since preset loading does not set it.
    EXPECT_EQ (processor.getFloatParameter ("output", -1.0f),
               processor.getParameters()[ParameterIDs::output]->getDefaultValue());

    juce::Random fromSeed (10735617);
    // Loading reseeded the generator from the preset seed, so its next 67 draws match a fresh
    // generator built from 10735617.
    EXPECT_EQ (drawSequence (Seam::random (processor)), drawSequence (fromSeed));
    // Compared exactly: right after construction the smoothed gain already equals the record's
    // gain.
    EXPECT_EQ (Seam::smoothedGain (processor), expected.gain);
}

TEST (PresetApply, SendsTwentyOneGesturesInOrderAndLeavesLevelAndModeAlone)
{
    VelmoraAudioProcessor processor;
    // Level and mode are moved off their defaults before listening starts, so the checks below
    // show the apply kept them.
    processor.setFloatParameter ("output", 0.3f);
    processor.setBoolParameter ("tovrakMode", true);

    HostEvents host;
    processor.addListener (&host);
    processor.applyPresetData (someRecord());
    processor.removeListener (&host);

    std::vector<std::string> expected;
    for (auto id : presetParameters)
        for (const char* step : { "begin ", "set ", "end " })
            expected.push_back (step + std::string (ParameterIDs::names[id]));
    // 21 parameters times begin, set and end gives 63 events. Each parameter's three events are
    // contiguous and follow presetParameters order, and output and tovrakMode never appear.
    EXPECT_EQ (host.events, expected);

    EXPECT_NEAR (processor.getFloatParameter ("output", -1.0f), 0.3f, 1.0e-6f);
    EXPECT_TRUE (processor.getBoolParameter ("tovrakMode", false));
}

TEST (PresetApply, ParametersAreClampedWhileTheRecordKeepsItsValues)
{
    // Member pointers let one table name both the record field to write and the parameter to read
    // back.
    struct Case { float PresetData::*field; ParameterIDs::Index id; float value; float parameter; };
    const Case cases[] = {
        { &PresetData::orvane, ParameterIDs::orvane, 1.7f, 1.0f },
        { &PresetData::reverbAmount, ParameterIDs::reverbAmount, -0.2f, 0.0f },
        { &PresetData::space, ParameterIDs::space, 0.3504f, 0.35f },
        { &PresetData::warmth, ParameterIDs::warmth, 0.9996f, 1.0f },
        { &PresetData::glowAmount, ParameterIDs::glowAmount, 0.0004f, 0.0f },
    };

    // A default record with five fields pushed out of range or off the grid.
    PresetData record;
    for (const auto& c : cases)
        record.*(c.field) = c.value;

    VelmoraAudioProcessor processor;
    processor.applyPresetData (record);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (ParameterIDs::names[c.id]);
        // Parameters are clamped and snapped: 1.7 to 1, -0.2 to 0, 0.3504 to 0.35, 0.9996 to 1 and
        // 0.0004 to 0.
        EXPECT_NEAR (processor.getFloatParameter (ParameterIDs::names[c.id], -1.0f), c.parameter, 1.0e-6f);
        // The stored record keeps each value exactly as written, unclamped.
        EXPECT_EQ (Seam::preset (processor).*(c.field), c.value);
    }
}

TEST (PresetApply, TheSameRecordGivesTheSameNoteRandomnessEveryTime)
{
    VelmoraAudioProcessor processor;
    const auto record = someRecord();

    processor.applyPresetData (record);
    const auto first = drawSequence (Seam::random (processor));

    // Another preset plus 500 draws move the generator far from its seeded state before the record
    // is applied again.
    processor.loadFactoryPreset (3);
    drawSequence (Seam::random (processor), 500); // notes played in between

    processor.applyPresetData (record);
    const auto second = drawSequence (Seam::random (processor));

    juce::Random fromSeed (record.seed);
    // Both runs match a fresh generator from record.seed, so each apply reseeds rather than
    // continuing the old sequence.
    EXPECT_EQ (first, drawSequence (fromSeed));
    EXPECT_EQ (first, second);

    auto other = record;
    other.seed = record.seed + 1;
    processor.applyPresetData (other);
    // Changing only the seed changes the draws.
    EXPECT_NE (drawSequence (Seam::random (processor)), first);
}

TEST (PresetApply, ANoteAfterTheSameRecordGetsTheSameVoiceVariation)
{
    VelmoraAudioProcessor processor;
    // processBlock needs the sample rate and block size set first.
    processor.prepareToPlay (48000.0, 256);

    // Plays note 60 at velocity 100 at sample 0 of one 256-sample block and returns voice 0's
    // seven per-voice variation values.
    auto playNote = [&processor]
    {
        juce::AudioBuffer<float> block (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        processor.processBlock (block, midi);

        const auto& voice = Seam::voices (processor)[0];
        EXPECT_TRUE (voice.active);
        return std::vector<float> { voice.detuneCents, voice.panSpread, voice.cutoffVariation, voice.attackScale,
                                    voice.releaseScale, voice.auraVariation, voice.auraRateVariation };
    };

    const auto record = someRecord();
    processor.applyPresetData (record);
    const auto first = playNote();
    playNote(); // a second note moves the generator on

    processor.applyPresetData (record);
    // Reapplying the record reseeds the generator, so the next note gets the first note's values
    // again despite the note in between.
    EXPECT_EQ (playNote(), first);

    auto reseeded = record;
    reseeded.seed += 1;
    processor.applyPresetData (reseeded);
    EXPECT_NE (playNote(), first);
}

TEST (PresetApply, AppliedRecordBecomesCurrentWithItsOwnBookkeeping)
{
    VelmoraAudioProcessor processor;
    const auto record = someRecord();
    processor.applyPresetData (record);

    // -1 marks a current preset that does not come from the factory list.
    EXPECT_EQ (processor.getCurrentFactoryPresetIndex(), -1);
    EXPECT_FALSE (processor.isCurrentPresetFactory());
    EXPECT_EQ (processor.getCurrentPresetName(), "Test Pad");
    EXPECT_EQ (processor.getCurrentPresetCategory(), "Test Category");
    EXPECT_EQ (Seam::smoothedGain (processor), record.gain);
    for (const auto& field : velmora::test::presetFieldNames())
        EXPECT_EQ (fieldText (Seam::preset (processor), field), fieldText (record, field)) << field;

    // Loading a factory preset replaces all of this bookkeeping, including the record's seed.
    processor.loadFactoryPreset (5);
    EXPECT_EQ (processor.getCurrentFactoryPresetIndex(), 5);
    EXPECT_TRUE (processor.isCurrentPresetFactory());
    EXPECT_EQ (processor.getCurrentPresetName(), "Moon Wash");
    EXPECT_EQ (processor.getCurrentPresetCategory(), "Air Pads");
    EXPECT_EQ (Seam::preset (processor).seed, 10735622);
}

TEST (PresetApply, CaptureReturnsTheParametersOverTheEngineSettings)
{
    VelmoraAudioProcessor processor;
    const auto record = someRecord();
    processor.applyPresetData (record);

    const PresetData defaults;
    // Each field has one of three sources. Name and category fall back to the record defaults, and
    // fields that are not parameters come from the applied record. The 21 parameter fields must
    // equal the live parameter values.
    auto checkCapture = [&] (const PresetData& captured)
    {
        for (const auto& field : velmora::test::presetFieldNames())
        {
            SCOPED_TRACE (field);
            if (field == "name" || field == "category")
            {
                EXPECT_EQ (fieldText (captured, field), fieldText (defaults, field));
            }
            else if (! isPresetParameter (field))
            {
                EXPECT_EQ (fieldText (captured, field), fieldText (record, field));
            }
        }

        const float floats[] = { captured.orvane, captured.mirrel, captured.tone, captured.motion, captured.depth,
                                 captured.width, captured.space, captured.air, captured.warmth,
                                 captured.chorusAmount, captured.ensembleAmount, captured.dimensionAmount,
                                 captured.reverbAmount, captured.sparkleAmount, captured.glowAmount };
        const bool switches[] = { captured.infinite, captured.breathe, captured.chorus,
                                  captured.ensemble, captured.dimension, captured.reverb };
        // presetParameters lists the 15 floats first, so index i lines up with floats[i], and the
        // switches start at 15.
        for (size_t i = 0; i < std::size (floats); ++i)
            EXPECT_EQ (floats[i], processor.getFloatParameter (ParameterIDs::names[presetParameters[i]], -1.0f));
        for (size_t i = 0; i < std::size (switches); ++i)
            EXPECT_EQ (switches[i], processor.getBoolParameter (ParameterIDs::names[presetParameters[15 + i]], ! switches[i]));
    };

    const auto captured = processor.captureCurrentPresetData();
    checkCapture (captured);
    // The grid value, not the record's own: the engine plays the parameter.
    EXPECT_NE (captured.orvane, record.orvane);
    // The two differ only by snapping, at most half a 0.001 step.
    EXPECT_NEAR (captured.orvane, record.orvane, 0.0005f);

    // Moving parameters after the apply shows that capture reads them live, while the other fields
    // stay the record's.
    processor.setFloatParameter ("mirrel", 0.123f);
    processor.setBoolParameter ("breathe", ! record.breathe);
    const auto moved = processor.captureCurrentPresetData();
    checkCapture (moved);
    EXPECT_NEAR (moved.mirrel, 0.123f, 1.0e-6f);
    EXPECT_EQ (moved.breathe, ! record.breathe);
}
