/*
 * Checks that no value in any record field makes the output blow up. Each entry of the field table
 * becomes one parameterized test. It starts from a base record with delay, the second LFO and
 * pulse-width modulation on, and sets that one field to each end of its range and then to extreme
 * values. It plays a chord under three host-knob settings and requires finite samples with a peak
 * below 4. For fields clamped on entry, each extreme must render the same audio as the nearer end.
 * Two plain tests cover a hand-built loud record over a longer render, and out-of-range values
 * surviving a load and capture.
 */
#include <algorithm>
#include <cmath>
#include <iostream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RenderedAudio.h"

// A record from a preset file or a host state may hold any value in any field.
// With the host's knobs at either end, every field at the ends of its range and
// far beyond it must give finite output below 4 (+12 dBFS).
namespace
{
    using Preset = VelmoraPresetData;
    using velmora::test::everySampleFinite;
    using velmora::test::peakOf;
    using velmora::test::sameAudio;

    // One record field under test, reached through a pointer-to-member into VelmoraPresetData.
    // Every table entry is built by real() or whole(), so exactly one of the two pointers is set.
    struct Field
    {
        // Shown in traces and used as the generated test's name, so each must be unique and made
        // only of characters a test name allows.
        const char* name;
        // Set for float fields; setField writes through this one whenever it is non-null.
        float Preset::*real = nullptr;
        // Set for int fields; outOfRange checks this one to choose the int extremes.
        int Preset::*whole = nullptr;
        // The range every preset the plug-in makes (defaults, factory bank,
        // inspire and evolve) lies in, and the render tests' records.
        double lowest = 0.0, highest = 1.0;
        // Clamped to that range as the record enters the engine, so a value
        // beyond it plays exactly as the nearest end.
        bool clampedOnEntry = false;
    };

    // Builds a float entry. The braced list follows the member order name, real, whole, lowest,
    // highest, clampedOnEntry, so reordering the struct's members would misassign fields wherever
    // the types still convert.
    Field real (const char* name, float Preset::*field, double lowest, double highest, bool clampedOnEntry = false)
    {
        return { name, field, nullptr, lowest, highest, clampedOnEntry };
    }

    // Builds an int entry, widening its ends to double. Int entries are never clamped on entry, so
    // the sameAudio comparison never runs for them.
    Field whole (const char* name, int Preset::*field, int lowest, int highest)
    {
        return { name, nullptr, field, (double) lowest, (double) highest, false };
    }

    // Each entry becomes one test instance, in table order. The ends given here are the in-range
    // values played, and they are what the clamped comparison matches extremes against.
    const Field fields[] = {
        real ("orvane", &Preset::orvane, 0, 1), real ("mirrel", &Preset::mirrel, 0, 1), real ("tone", &Preset::tone, 0, 1),
        real ("motion", &Preset::motion, 0, 1), real ("depth", &Preset::depth, 0, 1), real ("width", &Preset::width, 0, 1),
        real ("space", &Preset::space, 0, 1), real ("air", &Preset::air, 0, 1), real ("warmth", &Preset::warmth, 0, 1),
        real ("chorusAmount", &Preset::chorusAmount, 0, 1), real ("ensembleAmount", &Preset::ensembleAmount, 0, 1),
        real ("dimensionAmount", &Preset::dimensionAmount, 0, 1), real ("reverbAmount", &Preset::reverbAmount, 0, 1),
        real ("sparkleAmount", &Preset::sparkleAmount, 0, 1), real ("glowAmount", &Preset::glowAmount, 0, 1),
        whole ("waveType", &Preset::waveType, 0, 7), whole ("osc2WaveType", &Preset::osc2WaveType, 0, 4),
        whole ("osc2Coarse", &Preset::osc2Coarse, -12, 12), real ("pulseWidth", &Preset::pulseWidth, 0, 1),
        real ("osc1Fine", &Preset::osc1Fine, -2.5, 2.5), real ("osc2Fine", &Preset::osc2Fine, -5, 5),
        real ("oscMix", &Preset::oscMix, 0, 1), real ("gain", &Preset::gain, 0, 1),
        real ("attack", &Preset::attack, 0.01, 2.8), real ("decay", &Preset::decay, 0, 2.8),
        real ("sustain", &Preset::sustain, 0, 1, true), real ("release", &Preset::release, 0.02, 18),
        real ("velocityToAmp", &Preset::velocityToAmp, 0, 1), real ("velocityToFilter", &Preset::velocityToFilter, 0, 1),
        real ("cutoff", &Preset::cutoff, 20, 20000), real ("resonance", &Preset::resonance, 0, 2),
        real ("filterEnvAmount", &Preset::filterEnvAmount, 0, 0.32), real ("filterDrive", &Preset::filterDrive, 0, 0.85, true),
        real ("filterKeyTrack", &Preset::filterKeyTrack, 0, 1), whole ("filterMode", &Preset::filterMode, 0, 2),
        whole ("filterModel", &Preset::filterModel, 0, 1), whole ("filterSlope", &Preset::filterSlope, 0, 1),
        real ("glideTime", &Preset::glideTime, 0, 0),
        real ("whiteNoiseMix", &Preset::whiteNoiseMix, 0, 1, true), real ("pinkNoiseMix", &Preset::pinkNoiseMix, 0, 1, true),
        real ("noiseColor", &Preset::noiseColor, 0, 1, true), real ("noiseFilterCutoff", &Preset::noiseFilterCutoff, 20, 20000),
        whole ("unisonVoices", &Preset::unisonVoices, 1, 16), real ("unisonSpread", &Preset::unisonSpread, 0, 34),
        real ("unisonPhaseWidth", &Preset::unisonPhaseWidth, 0, 1),
        real ("chorusRate", &Preset::chorusRate, 0.03, 0.95), real ("chorusDepth", &Preset::chorusDepth, 0, 1),
        real ("chorusMix", &Preset::chorusMix, 0, 0.46, true), real ("delayTime", &Preset::delayTime, 0, 4),
        real ("delayFeedback", &Preset::delayFeedback, 0, 0.46, true), real ("delayMix", &Preset::delayMix, 0, 0.22, true),
        real ("reverbSize", &Preset::reverbSize, 0, 1), real ("reverbDamp", &Preset::reverbDamp, 0.28, 1, true),
        real ("reverbMix", &Preset::reverbMix, 0, 0.52, true), real ("lfo1Rate", &Preset::lfo1Rate, 0, 3),
        real ("lfo1Depth", &Preset::lfo1Depth, 0, 0.8), whole ("lfo1Target", &Preset::lfo1Target, 0, 15),
        real ("lfo2Rate", &Preset::lfo2Rate, 0, 0.22), real ("lfo2Depth", &Preset::lfo2Depth, 0, 0.07),
        whole ("lfo2Target", &Preset::lfo2Target, 0, 15), whole ("auraCharacter", &Preset::auraCharacter, 0, 3),
        real ("auraAmount", &Preset::auraAmount, 0, 1, true), real ("auraMorph", &Preset::auraMorph, 0, 1, true),
        real ("auraRate", &Preset::auraRate, 0.008, 0.22, true),
        real ("harmonicGlowAmount", &Preset::harmonicGlowAmount, 0, 1, true),
        real ("harmonicTilt", &Preset::harmonicTilt, 0, 1),
        real ("airTextureAmount", &Preset::airTextureAmount, 0, 1, true),
        real ("airTextureColor", &Preset::airTextureColor, 0, 1),
        real ("env2Amount", &Preset::env2Amount, 0, 1, true), real ("env2Rate", &Preset::env2Rate, 0, 1),
        real ("env3Amount", &Preset::env3Amount, 0, 1, true), real ("env3Rate", &Preset::env3Rate, 0, 1),
        real ("internalMotion1", &Preset::internalMotion1, 0, 1, true),
        real ("internalMotion2", &Preset::internalMotion2, 0, 1, true),
        real ("internalMotion3", &Preset::internalMotion3, 0, 1, true),
        real ("slowMirrelAmount", &Preset::slowMirrelAmount, 0, 1, true),
        real ("voiceVariation", &Preset::voiceVariation, 0, 1),
    };

    // A float field takes the value narrowed to float. An int field is first limited to int's
    // range in double, because converting a double outside that range to int is undefined. For
    // example, 1007 for waveType passes through unchanged, and int's own extremes, exact in
    // double, map to themselves.
    void setField (Preset& record, const Field& field, double value)
    {
        if (field.real != nullptr)
            record.*field.real = (float) value;
        else
            record.*field.whole = (int) juce::jlimit ((double) std::numeric_limits<int>::min(),
                                                      (double) std::numeric_limits<int>::max(), value);
    }

    // Values a file may hold: far beyond the range on either side.
    std::vector<double> outOfRange (const Field& field)
    {
        // Int fields get int's minimum, the top of the range plus 1000 (1007 for waveType, 1016
        // for unisonVoices), and int's maximum.
        if (field.whole != nullptr)
            return { (double) std::numeric_limits<int>::min(), field.highest + 1000.0, (double) std::numeric_limits<int>::max() };
        // Float fields get the most negative and the largest finite floats and 1.0e6. 1.0e6 lies
        // above every real field's highest end in the table, the largest being 20000, so only the
        // first value is compared with the lower end.
        return { (double) std::numeric_limits<float>::lowest(), 1.0e6, (double) std::numeric_limits<float>::max() };
    }

    // Every host parameter at one end, the synthesis mode included or not.
    struct Knobs
    {
        const char* name;
        // A normalized value, 0 or 1, given to every host parameter through setValueNotifyingHost.
        float value;
        // The final state of the tovrakMode switch, set after the knob loop so the switch doesn't
        // keep the knob value.
        bool classic;
    };
    // Three settings, so each field is played 15 times: two ends and three extremes under each.
    const Knobs knobSettings[] = { { "knobs at 0", 0.0f, false }, { "knobs at 1", 1.0f, false },
                                   { "knobs at 1, classic", 1.0f, true } };

    // Plays a loud chord, for two thirds of a second unless told otherwise;
    // the audio of every block.
    juce::AudioBuffer<float> play (const Preset& record, const Knobs& knobs, int blocks = 62)
    {
        // A fresh processor for every render, so no state carries over from one case to the next,
        // and an extreme and its end both start from the same point.
        VelmoraAudioProcessor processor;
        // The record goes in first. The knob loop that follows overwrites every host parameter, so
        // any parameter the record set ends at the knob value.
        processor.applyPresetData (record);
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (knobs.value);
        // The loop has just set tovrakMode to the knob value too, on for "knobs at 1". This call
        // decides the mode, so classic mode is on only in the third setting.
        processor.setBoolParameter ("tovrakMode", knobs.classic);
        // At the default 62 blocks of 512 samples, the render holds 31,744 samples per channel.
        return velmora::test::playChord (processor, blocks, 512);
    }

    // The record every case starts from: the default, with every effect on.
    Preset baseRecord()
    {
        // Starts from the record's default member values. Each test then changes only the field
        // under test, so a failure points at that one field.
        Preset record;
        record.delayEnabled = true;
        record.lfo2Enabled = true;
        record.pwmEnabled = true;
        record.attack = 0.05f;
        return record;
    }

    // The parameter is an index into the field table.
    class RecordRanges : public ::testing::TestWithParam<size_t> {};
}

TEST_P (RecordRanges, EveryValueGivesFiniteOutputBelowFour)
{
    const auto& field = fields[GetParam()];
    // The largest peaks over all three knob settings, kept only for the printed summary; the limit
    // of 4 is asserted for each render.
    float inRangePeak = 0.0f, outOfRangePeak = 0.0f;

    for (const auto& knobs : knobSettings)
    {
        // Holds this knob setting's renders at the lower and upper end, so each extreme is
        // compared with the end played under the same knobs.
        juce::AudioBuffer<float> atEnds[2];
        for (const int end : { 0, 1 })
        {
            // end 0 plays the lowest value and end 1 the highest; for glideTime both are 0.
            const double value = end == 0 ? field.lowest : field.highest;
            SCOPED_TRACE (testing::Message() << knobs.name << ", " << field.name << " " << value);
            auto record = baseRecord();
            setField (record, field, value);
            atEnds[end] = play (record, knobs);
            // ASSERT ends the whole test at the first non-finite render, so later knob settings
            // and extremes are not played.
            ASSERT_TRUE (everySampleFinite (atEnds[end]));
            EXPECT_LT (peakOf (atEnds[end]), 4.0f);
            inRangePeak = std::max (inRangePeak, peakOf (atEnds[end]));
        }

        for (const double value : outOfRange (field))
        {
            SCOPED_TRACE (testing::Message() << knobs.name << ", " << field.name << " " << value);
            auto record = baseRecord();
            setField (record, field, value);
            const auto audio = play (record, knobs);
            ASSERT_TRUE (everySampleFinite (audio));
            EXPECT_LT (peakOf (audio), 4.0f);
            outOfRangePeak = std::max (outOfRangePeak, peakOf (audio));

            // For a clamped field, an extreme below the lowest end must match the lower end's
            // render, and any other extreme must match the upper end's. For sustain, the most
            // negative float is compared with sustain 0, and 1.0e6 and the largest float with
            // sustain 1.
            if (field.clampedOnEntry)
                EXPECT_TRUE (sameAudio (audio, atEnds[value < field.lowest ? 0 : 1]));
        }
    }

    // Printed, not asserted: the headroom each field leaves under 4.
    std::cout << field.name << ": peak " << inRangePeak << " in range, " << outOfRangePeak << " beyond it\n";
}

// Range excludes its end, so the parameters run from 0 to one less than the table's size; each
// instance is named after its field.
INSTANTIATE_TEST_SUITE_P (EveryField, RecordRanges, ::testing::Range ((size_t) 0, std::size (fields)),
                          [] (const auto& info) { return std::string (fields[info.param].name); });

TEST (RecordRanges, TheLoudestRecordsInRangeStayBelowFour)
{
    // The loudest found by a random search over the ranges' ends: one unison
    // copy of pulses into the ladder, full noise and every layer, level and
    // share at its top. With every knob at its top it rings up past 4 in the
    // reverb within a few seconds.
    auto loud = baseRecord();
    loud.unisonVoices = 1;
    loud.waveType = 1;
    loud.osc2WaveType = 4;
    loud.pulseWidth = loud.oscMix = loud.unisonPhaseWidth = 1.0f;
    loud.filterModel = loud.filterMode = 1;
    loud.cutoff = 4663.0f;
    loud.resonance = 0.0f;
    loud.filterDrive = 0.85f;
    loud.gain = loud.sustain = loud.velocityToAmp = loud.velocityToFilter = 1.0f;
    // Soft clipping is off for this record, so the bound must hold without it.
    loud.softClipEnabled = false;
    loud.attack = 0.083f;
    loud.whiteNoiseMix = loud.pinkNoiseMix = loud.noiseColor = 1.0f;
    loud.auraAmount = loud.auraMorph = loud.env3Amount = loud.env2Rate = loud.env3Rate = 1.0f;
    loud.internalMotion1 = loud.internalMotion3 = loud.airTextureColor = 1.0f;
    loud.internalMotion2 = loud.env2Amount = loud.harmonicTilt = loud.voiceVariation = 0.0f;
    loud.harmonicGlowAmount = 0.73f;
    loud.slowMirrelAmount = 0.8f;
    loud.auraCharacter = 3;
    loud.lfo1Target = 12;
    loud.lfo1Depth = 0.675f;
    loud.lfo2Target = 6;
    // With delay off and chorus mix at 0, those two effects drop out of this record.
    loud.delayEnabled = false;
    loud.chorusMix = 0.0f;
    // Reverb size and damping at 1 and reverb mix at 0.52 are each the top of their table ranges.
    loud.reverbSize = loud.reverbDamp = 1.0f;
    loud.reverbMix = 0.52f;

    // Each knob setting, classic mode included, gets its own processor through play.
    for (const auto& knobs : knobSettings)
    {
        SCOPED_TRACE (knobs.name);
        // 250 blocks of 512 is 128,000 samples, about four times the per-field render, giving the
        // reverb time to build up.
        const auto audio = play (loud, knobs, 250);
        ASSERT_TRUE (everySampleFinite (audio));
        EXPECT_LT (peakOf (audio), 4.0f);
        std::cout << "loudest record, " << knobs.name << ": peak " << peakOf (audio) << "\n";
    }
}

// Loading a record and capturing it back must return out-of-range values unchanged: the clamping
// of clamped fields applies to what is played, not to the stored record.
TEST (RecordRanges, TheRecordKeepsWhatItWasGiven)
{
    auto record = baseRecord();
    // Sustain, internalMotion1 and auraAmount are all clamped on entry in the table. Each value
    // here lies far outside its 0 to 1 range: above it for the first two, below it for the third.
    record.sustain = 100.0f;
    record.internalMotion1 = 1.0e6f;
    record.auraAmount = -1.0e6f;

    VelmoraAudioProcessor processor;
    processor.applyPresetData (record);
    const auto kept = processor.captureCurrentPresetData();
    // Exact equality holds because each captured float is compared with the same float literal
    // that was stored.
    EXPECT_EQ (kept.sustain, 100.0f);
    EXPECT_EQ (kept.internalMotion1, 1.0e6f);
    EXPECT_EQ (kept.auraAmount, -1.0e6f);
}
