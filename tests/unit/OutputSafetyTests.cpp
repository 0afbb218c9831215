/*
 * Checks that the processor's output stays finite and bounded, covering four areas: the block-wide
 * finite test, gain clamping read from the record, silencing and recovery after a non-number
 * enters lasting engine state, and the soft peak limiter. The access specialisation below reaches
 * into the processor and its voices to plant a NaN or infinity in one state at a time. The
 * recovery test applies one of these after a normal chord has played, then renders blocks until
 * one comes out silent.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "RenderedAudio.h"
#include "EngineMath.h"
#include "PeakLimit.h"

// Empty tag that selects this file's specialisation of the test access template.
struct OutputSafetyTag {};

// Ways a non-number could get into the engine's lasting state.
template <>
struct VelmoraTestAccess<OutputSafetyTag>
{
    using P = VelmoraAudioProcessor;
    static constexpr float nan = std::numeric_limits<float>::quiet_NaN();

    static void poisonMasterGain (P& p) { p.smoothedGain = nan; }
    // Pushing infinity and then popping one sample leaves the value stored inside the left delay
    // buffer rather than at the output.
    static void poisonDelay (P& p)
    {
        p.delayLineLeft.pushSample (0, std::numeric_limits<float>::infinity());
        p.delayLineLeft.popSample (0);
    }
    static void poisonReverb (P& p)
    {
        // One NaN stereo sample run through the reverb leaves it in the reverb's internal state.
        float left = nan, right = nan;
        p.reverbEffect.processStereo (&left, &right, 1);
    }

    // Inside the voices: their lasting states, in front of the saturators.
    template <typename Poison>
    static void poisonEveryVoice (P& p, Poison&& poison)
    {
        for (auto& voice : p.padVoices)
            if (voice.active)
                poison (voice);
    }
    static void poisonVoiceFilters (P& p)
    {
        poisonEveryVoice (p, [] (VelmoraPadVoice& v) { v.filterA.processSample (0, nan); v.filterB.processSample (0, nan); });
    }
    static void poisonLadder (P& p) { poisonEveryVoice (p, [] (VelmoraPadVoice& v) { v.ladderStage4 = nan; }); }
    static void poisonDcBlocker (P& p) { poisonEveryVoice (p, [] (VelmoraPadVoice& v) { v.dcY1 = nan; }); }
    static void poisonAirNoise (P& p) { poisonEveryVoice (p, [] (VelmoraPadVoice& v) { v.airNoise = nan; }); }
    static void poisonEnvelopeFollower (P& p) { poisonEveryVoice (p, [] (VelmoraPadVoice& v) { v.env3Level = nan; }); }
    static void poisonNoiseFilter (P& p) { p.noiseFilter.processSample (0, nan); }
    static void poisonPinkNoise (P& p) { p.pinkB1 = nan; }
    static void poisonChorus (P& p)
    {
        // A one-sample stereo block of NaN, processed in place by the chorus.
        juce::AudioBuffer<float> block (2, 1);
        block.setSample (0, 0, nan);
        block.setSample (1, 0, nan);
        juce::dsp::AudioBlock<float> audio (block);
        p.chorusEffect.process (juce::dsp::ProcessContextReplacing<float> (audio));
    }
};

namespace
{
    using Inject = VelmoraTestAccess<OutputSafetyTag>;
    using velmora::test::allZero;
    using velmora::test::everySampleFinite;
    using velmora::test::peakOf;
    using velmora::test::playChord;
    using velmora::test::sameAudio;

    VelmoraPresetData withGain (float gain)
    {
        VelmoraPresetData record;
        record.gain = gain;
        return record;
    }

    // Uses a new processor on each call, so every rendering starts from the same fresh state and
    // results can be compared sample for sample.
    juce::AudioBuffer<float> playRecord (const VelmoraPresetData& record)
    {
        VelmoraAudioProcessor processor;
        processor.applyPresetData (record);
        return playChord (processor);
    }
}

TEST (OutputSafety, FiniteTestSeesEveryNonNumber)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { float value; bool finite; };
    const Case cases[] = {
        { 0.0f, true }, { -0.0f, true }, { std::numeric_limits<float>::denorm_min(), true },
        { std::numeric_limits<float>::max(), true }, { std::numeric_limits<float>::lowest(), true },
        { inf, false }, { -inf, false }, { std::numeric_limits<float>::quiet_NaN(), false },
        { -std::numeric_limits<float>::quiet_NaN(), false }, { std::numeric_limits<float>::signaling_NaN(), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        // Anywhere in a block, whatever the vector width.
        for (const int position : { 0, 5, 31, 32, 63 })
        {
            std::vector<float> block (64, 0.25f);
            block[(size_t) position] = c.value;
            EXPECT_EQ (velmora::allFinite (block.data(), (int) block.size()), c.finite);
        }
    }
}

TEST (OutputSafety, RecordGainIsClampedWhereItIsUsedAndKeptInTheRecord)
{
    // This is the reference at gain 1, which must be finite and audible for the comparisons below
    // to mean anything.
    const auto atFullGain = playRecord (withGain (1.0f));
    ASSERT_TRUE (everySampleFinite (atFullGain));
    ASSERT_GT (peakOf (atFullGain), 1.0e-3f);

    // Gains above 1, even the largest float, render identically to gain 1.
    for (const float gain : { 1.5f, 1000.0f, 1.0e30f, std::numeric_limits<float>::max() })
    {
        SCOPED_TRACE (gain);
        EXPECT_TRUE (sameAudio (playRecord (withGain (gain)), atFullGain));
    }

    // Zero and negative gains, down to the lowest float, give complete silence.
    for (const float gain : { 0.0f, -1.0f, std::numeric_limits<float>::lowest() })
    {
        SCOPED_TRACE (gain);
        EXPECT_TRUE (allZero (playRecord (withGain (gain))));
    }

    // A level inside the range is kept.
    const auto atHalf = playRecord (withGain (0.5f));
    EXPECT_NEAR (peakOf (atHalf) / peakOf (atFullGain), 0.5f, 0.1f);

    VelmoraAudioProcessor processor;
    processor.applyPresetData (withGain (1.0e30f));
    // The clamp applies only when rendering: the record read back still holds 1e30.
    EXPECT_EQ (processor.captureCurrentPresetData().gain, 1.0e30f);
}

TEST (OutputSafety, ANonNumberInTheEngineSilencesOneBlockAndTheEngineRecovers)
{
    // Only the ladder case switches the record to filterModel 1; every other case uses model 0.
    struct Case { const char* what; void (*inject) (VelmoraAudioProcessor&); bool ladder = false; };
    const Case cases[] = {
        { "master gain", Inject::poisonMasterGain },
        { "delay line", Inject::poisonDelay },
        { "reverb", Inject::poisonReverb },
        { "chorus", Inject::poisonChorus },
        { "voice filters", Inject::poisonVoiceFilters },
        { "ladder", Inject::poisonLadder, true },
        { "DC blocker", Inject::poisonDcBlocker },
        { "air noise", Inject::poisonAirNoise },
        { "envelope follower", Inject::poisonEnvelopeFollower },
        { "noise filter", Inject::poisonNoiseFilter },
        { "pink noise", Inject::poisonPinkNoise },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        VelmoraPresetData record;
        // Delay is on in every case, so the delay-line poison has a path back to the output.
        record.delayEnabled = true;
        record.filterModel = c.ladder ? 1 : 0;

        VelmoraAudioProcessor processor;
        processor.applyPresetData (record);
        const auto before = playChord (processor, 20);
        ASSERT_TRUE (everySampleFinite (before));

        // The poison shows at once, or once the delay brings it back: that
        // block is silent, as is every block until the next note.
        c.inject (processor);
        juce::AudioBuffer<float> block (2, 512);
        juce::MidiBuffer none;
        bool silenced = false;
        // Up to 200 blocks of 512 samples leave room for a poison stored in the delay to come
        // back. Every block must stay finite on the way, and the loop stops at the first all-zero
        // block.
        for (int b = 0; b < 200 && ! silenced; ++b)
        {
            processor.processBlock (block, none);
            ASSERT_TRUE (everySampleFinite (block));
            silenced = allZero (block);
        }
        ASSERT_TRUE (silenced);

        // The block after the silenced one is still silent and no voice is active, so the engine
        // does not resume on its own.
        processor.processBlock (block, none);
        EXPECT_TRUE (allZero (block));
        for (const auto& voice : Seam::voices (processor))
            EXPECT_FALSE (voice.active);

        juce::MidiBuffer note;
        note.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 110), 0);
        float peak = 0.0f;
        // A note-on goes in the first block only, then 40 blocks check that the engine sounds
        // again above 1e-3.
        for (int b = 0; b < 40; ++b)
        {
            processor.processBlock (block, b == 0 ? note : none);
            ASSERT_TRUE (everySampleFinite (block));
            peak = juce::jmax (peak, peakOf (block));
        }
        EXPECT_GT (peak, 1.0e-3f);
    }
}

TEST (OutputSafety, PeaksPastTheKneeBendBelowFourAndTheRestPassUntouched)
{
    // Inputs up to the knee, including the knee itself, come back bit-identical for both signs.
    for (const float x : { 0.0f, 0.25f, -1.0f, 2.5f, -2.999f, velmora::peakKnee })
    {
        EXPECT_EQ (velmora::limitPeak (x), x);
        EXPECT_EQ (velmora::limitPeak (-x), -x);
    }

    // Continuous and rising past the knee, and never 4 (+12 dBFS).
    float previous = velmora::peakKnee;
    // Steps of 0.1% from the knee to 40 check that the curve never falls, never exceeds its input,
    // stays under 4 and is odd-symmetric.
    for (float x = velmora::peakKnee; x < 40.0f; x *= 1.001f)
    {
        const float y = velmora::limitPeak (x);
        ASSERT_GE (y, previous) << "x " << x;
        ASSERT_LE (y, x) << "x " << x;
        ASSERT_LT (y, 4.0f) << "x " << x;
        EXPECT_EQ (velmora::limitPeak (-x), -y);
        previous = y;
    }
    // Just past the knee the output still matches the input within 1e-5, so the bend starts
    // without a jump.
    EXPECT_NEAR (velmora::limitPeak (velmora::peakKnee + 0.001f), velmora::peakKnee + 0.001f, 1.0e-5f);
    EXPECT_LT (velmora::limitPeak (std::numeric_limits<float>::max()), 4.0f);
    // Even the largest float maps into the interval (3.9, 4).
    EXPECT_GT (velmora::limitPeak (std::numeric_limits<float>::max()), 3.9f);
}
