/*
 * Tests the pad voice's start, release and reset directly, with no processor. start takes a fixed
 * sequence of 67 values from the caller's juce::Random. The helpers here rebuild any single draw
 * by skipping a fresh generator of the same seed forward, so each voice field can be matched to
 * its draw index. Other tests check which values start clamps, resets or leaves for the caller,
 * how envelope times are scaled and held in range, and what state release and reset leave behind.
 */
#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "EngineMath.h"
#include "VoiceEngineAccess.h"

namespace
{
    using PadVoice = VelmoraPadVoice;
    using PresetData = VelmoraPresetData;

    // Sample rate that every voice in these tests is started at.
    constexpr double sampleRate = 48000.0;
    const float notANumber = std::numeric_limits<float>::quiet_NaN();

    // A generator that has already handed out `draws` values.
    juce::Random advanced (juce::int64 seed, int draws)
    {
        // Skips by calling nextInt, so matching the voice assumes each of its draws moves the
        // generator exactly one step; the first test checks the total of 67.
        juce::Random random (seed);
        for (int i = 0; i < draws; ++i)
            random.nextInt();
        return random;
    }

    // A phase draw scales nextDouble to 0..2 pi; a bipolar draw maps nextFloat from 0..1 onto
    // -1..1.
    double phaseDraw (juce::int64 seed, int index) { return velmora::twoPi * advanced (seed, index).nextDouble(); }
    float bipolarDraw (juce::int64 seed, int index) { return 2.0f * advanced (seed, index).nextFloat() - 1.0f; }

    // The caller keeps the generator, so consecutive starts continue one sequence.
    PadVoice startedVoice (juce::Random& random, const PresetData& preset = {}, int note = 60, float velocity = 0.8f)
    {
        PadVoice voice;
        voice.start (note, velocity, sampleRate, random, preset);
        return voice;
    }
}

TEST (PadVoice, StartTakesItsValuesInAFixedOrderOfSixtySevenDraws)
{
    PresetData preset;
    // Full variation, so the widths below are the largest ones.
    preset.voiceVariation = 1.0f;

    for (const juce::int64 seed : { juce::int64 (1), juce::int64 (987654321), juce::int64 (-42) })
    {
        SCOPED_TRACE (seed);
        juce::Random random (seed);
        const auto voice = startedVoice (random, preset);

        // The next value of the generator is the 68th: exactly 67 were taken.
        EXPECT_EQ (random.nextInt(), advanced (seed, 67).nextInt());

        struct Phase { const char* name; double value; int draw; };
        // Draws 0 to 5 go to the first six phases; 55 and 56 come after the unison copies and the
        // noise seed.
        const Phase phases[] = {
            { "auraPhaseA", voice.auraPhaseA, 0 }, { "glowPhase", voice.glowPhase, 1 },
            { "shimmerPhase", voice.shimmerPhase, 2 }, { "subPhase", voice.subPhase, 3 },
            { "auraPhaseB", voice.auraPhaseB, 4 }, { "auraMorphPhase", voice.auraMorphPhase, 5 },
            { "wobblePhase", voice.wobblePhase, 55 }, { "breathePhase", voice.breathePhase, 56 },
        };
        for (const auto& p : phases)
            EXPECT_EQ (p.value, phaseDraw (seed, p.draw)) << p.name;

        // Each unison copy takes three draws, the third thrown away.
        for (int k = 0; k < PadVoice::maxUnison; ++k)
        {
            EXPECT_EQ (voice.osc1Phase[(size_t) k], phaseDraw (seed, 6 + 3 * k)) << "copy " << k;
            EXPECT_EQ (voice.osc2Phase[(size_t) k], phaseDraw (seed, 7 + 3 * k)) << "copy " << k;
        }

        // nextInt (2147483646) gives 0..2147483645, so adding 1 keeps the seed in 1..2147483646
        // and never 0.
        EXPECT_EQ (voice.noiseSeed, (juce::uint32) advanced (seed, 54).nextInt (2147483646) + 1u);

        struct Variation { const char* name; float value; int draw; float offset; float width; };
        // Draws 57 to 66 set these ten fields as offset + bipolar draw * width; attack and release
        // scales centre on 1, and the rest centre on 0.
        const Variation variations[] = {
            { "pan", voice.pan, 57, 0.0f, 1.0f },
            { "detuneCents", voice.detuneCents, 58, 0.0f, 5.5f },
            { "panSpread", voice.panSpread, 59, 0.0f, 0.11f },
            { "cutoffVariation", voice.cutoffVariation, 60, 0.0f, 0.06f },
            { "attackScale", voice.attackScale, 61, 1.0f, 0.135f },
            { "releaseScale", voice.releaseScale, 62, 1.0f, 0.18f },
            { "auraVariation", voice.auraVariation, 63, 0.0f, 0.26f },
            { "auraRateVariation", voice.auraRateVariation, 64, 0.0f, 0.19f },
            { "wanderCurrent", voice.wanderCurrent, 65, 0.0f, 1.0f },
            { "wanderTarget", voice.wanderTarget, 66, 0.0f, 1.0f },
        };
        for (const auto& v : variations)
            EXPECT_FLOAT_EQ (v.value, v.offset + bipolarDraw (seed, v.draw) * v.width) << v.name;
    }
}

// The second start picks up where the first left the shared generator, so it matches a voice
// started from a generator skipped by 67 draws.
TEST (PadVoice, SecondStartContinuesWhereTheFirstStopped)
{
    const juce::int64 seed = 777;
    juce::Random shared (seed);
    startedVoice (shared, {}, 48);
    const auto second = startedVoice (shared, {}, 67);

    auto skipped = advanced (seed, 67);
    const auto alone = startedVoice (skipped, {}, 67);

    EXPECT_EQ (second.osc1Phase, alone.osc1Phase);
    EXPECT_EQ (second.osc2Phase, alone.osc2Phase);
    EXPECT_EQ (second.noiseSeed, alone.noiseSeed);
    EXPECT_EQ (second.pan, alone.pan);
    EXPECT_EQ (second.detuneCents, alone.detuneCents);
    EXPECT_EQ (second.wanderTarget, alone.wanderTarget);
    EXPECT_EQ (shared.nextInt(), skipped.nextInt());
}

TEST (PadVoice, VariationWidthsFollowTheClampedVoiceVariation)
{
    // Widths run linearly from the first row at variation 0 to the second at 1, e.g. detune 0.5 +
    // 0.5 * (5.5 - 0.5) = 3.0 at 0.5. Values below 0 and NaN act as 0, and values above 1 act as
    // 1.
    struct Case { float voiceVariation; float widths[7]; };
    const Case cases[] = {
        { 0.0f, { 0.5f, 0.01f, 0.005f, 0.015f, 0.02f, 0.02f, 0.01f } },
        { 1.0f, { 5.5f, 0.11f, 0.06f, 0.135f, 0.18f, 0.26f, 0.19f } },
        { 0.5f, { 3.0f, 0.06f, 0.0325f, 0.075f, 0.1f, 0.14f, 0.1f } },
        { -3.0f, { 0.5f, 0.01f, 0.005f, 0.015f, 0.02f, 0.02f, 0.01f } },
        { 7.0f, { 5.5f, 0.11f, 0.06f, 0.135f, 0.18f, 0.26f, 0.19f } },
        { notANumber, { 0.5f, 0.01f, 0.005f, 0.015f, 0.02f, 0.02f, 0.01f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.voiceVariation);
        PresetData preset;
        preset.voiceVariation = c.voiceVariation;

        // 2000 voices from one seeded generator give draws near both ends of -1..1, so the largest
        // deviation comes within 3% of each width.
        juce::Random random (31337);
        float largest[7] {};
        for (int i = 0; i < 2000; ++i)
        {
            const auto voice = startedVoice (random, preset);
            const float deviations[7] = { voice.detuneCents, voice.panSpread, voice.cutoffVariation,
                                          voice.attackScale - 1.0f, voice.releaseScale - 1.0f,
                                          voice.auraVariation, voice.auraRateVariation };
            for (int k = 0; k < 7; ++k)
                largest[k] = std::max (largest[k], std::abs (deviations[k]));

            // Noise seed and pan must stay in range for every voice, whatever the variation.
            ASSERT_GE (voice.noiseSeed, 1u);
            ASSERT_LE (voice.noiseSeed, 2147483646u);
            ASSERT_GE (voice.pan, -1.0f);
            ASSERT_LE (voice.pan, 1.0f);
        }

        for (int k = 0; k < 7; ++k)
        {
            // The 1.0001 factor absorbs float rounding; the width itself is the upper bound.
            EXPECT_LE (largest[k], c.widths[k] * 1.0001f) << "variation " << k;
            EXPECT_GE (largest[k], c.widths[k] * 0.97f) << "variation " << k;
        }
    }
}

TEST (PadVoice, StartSetsUpTheNoteAndKeepsWhatTheCallerOwns)
{
    struct Case { int note; float velocity; float storedVelocity; double frequency; };
    // Frequency follows 440 * 2^((note - 69) / 12), so note 57 gives 220 and note 81 gives 880.
    // Velocity is held in 0..1, with NaN stored as 0.
    const Case cases[] = {
        { 69, 0.5f, 0.5f, 440.0 },
        { 57, 1.7f, 1.0f, 220.0 },
        { 60, -0.2f, 0.0f, 261.6255653005986 },
        { 81, notANumber, 0.0f, 880.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.note);
        PadVoice voice;
        // Every field is first set away from its start value, so the checks below show which ones
        // start overwrites.
        voice.age = 3.0;
        voice.alive = 0.4f;
        voice.cutoffSmoothed = 900.0f;
        voice.resonanceSmoothed = 0.3f;
        voice.pulseWidthSmoothed = 0.2f;
        voice.lastCutoffSet = 900.0f;
        voice.lastResonanceSet = 0.3f;
        voice.ampLevel = voice.dcX1 = voice.dcY1 = 0.6f;
        voice.ladderStage1 = voice.ladderStage2 = voice.ladderStage3 = voice.ladderStage4 = 0.6f;
        voice.airNoise = voice.airTextureState1 = voice.airTextureState2 = 0.6f;
        voice.env2Level = voice.env3Level = 0.6f;
        voice.osc1Increment.fill (0.1);
        voice.osc2Increment.fill (0.1);
        voice.releasing = true;

        juce::Random random (5);
        voice.start (c.note, c.velocity, sampleRate, random, {});

        EXPECT_EQ (voice.note, c.note);
        EXPECT_EQ (voice.velocity, c.storedVelocity);
        EXPECT_NEAR (voice.frequency, c.frequency, 1.0e-9);
        EXPECT_TRUE (voice.active);
        EXPECT_TRUE (voice.keyHeld);
        EXPECT_FALSE (voice.releasing);
        EXPECT_EQ (voice.age, 0.0);
        // start resets the pulse width to 0.5 and both last-set values to -1, whatever they held.
        EXPECT_EQ (voice.pulseWidthSmoothed, 0.5f);
        EXPECT_EQ (voice.lastCutoffSet, -1.0f);
        EXPECT_EQ (voice.lastResonanceSet, -1.0f);
        EXPECT_EQ (voice.aliveTarget, 1.0f);
        for (float value : { voice.ampLevel, voice.dcX1, voice.dcY1, voice.ladderStage1, voice.ladderStage2,
                             voice.ladderStage3, voice.ladderStage4, voice.airNoise, voice.airTextureState1,
                             voice.airTextureState2, voice.env2Level, voice.env3Level })
            EXPECT_EQ (value, 0.0f);
        // Increments return to those of a default-constructed voice.
        EXPECT_EQ (voice.osc1Increment, PadVoice {}.osc1Increment);
        EXPECT_EQ (voice.osc2Increment, PadVoice {}.osc2Increment);

        // A stolen voice keeps its life level; the caller sets the smoothed values.
        EXPECT_EQ (voice.alive, 0.4f);
        EXPECT_EQ (voice.cutoffSmoothed, 900.0f);
        EXPECT_EQ (voice.resonanceSmoothed, 0.3f);

        // Both envelopes are running as soon as start returns.
        EXPECT_TRUE (voice.ampEnvelope.isActive());
        EXPECT_TRUE (voice.filterEnvelope.isActive());
    }
}

TEST (PadVoice, EnvelopeTimesAreScaledAndClamped)
{
    struct Case { float attack; float release; float expectedAttack; float expectedRelease; };
    // Attack is held in 0.001..12 s and release in 0.05..18 s, with NaN and negatives giving the
    // lower bound; -1 in the expected columns marks the in-range row.
    const Case cases[] = {
        { 0.0f, 0.0f, 0.001f, 0.05f },
        { 20.0f, 30.0f, 12.0f, 18.0f },
        { -1.0f, -1.0f, 0.001f, 0.05f },
        { notANumber, notANumber, 0.001f, 0.05f },
        { 1.0f, 2.0f, -1.0f, -1.0f }, // in range: the voice's random scales apply
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attack);
        PadVoice voice;
        voice.ampBase = { c.attack, 0.2f, 0.9f, c.release };
        voice.filterBase = { 4.0f, 0.7f, 0.3f, 6.0f };

        juce::Random random (99);
        voice.start (60, 1.0f, sampleRate, random, {});

        // For the in-range row, the expected times are the base times multiplied by the voice's
        // own random scales.
        const float attack = c.expectedAttack >= 0.0f ? c.expectedAttack : c.attack * voice.attackScale;
        const float release = c.expectedRelease >= 0.0f ? c.expectedRelease : c.release * voice.releaseScale;

        EXPECT_TRUE (sameEnvelopeSettings (voice.ampEnvelope.getParameters(), { attack, 0.2f, 0.9f, release }));
        // The filter envelope shares the amp envelope's times, not its own.
        EXPECT_TRUE (sameEnvelopeSettings (voice.filterEnvelope.getParameters(), { attack, 0.7f, 0.3f, release }));
    }
}

TEST (PadVoice, RestartOfASoundingVoiceBeginsItsAttackFromSilence)
{
    PadVoice voice;
    juce::Random random (3);
    // Zero attack and decay with sustain 0.9 take the envelope close to 0.9 within 200 samples.
    voice.ampBase = voice.filterBase = { 0.0f, 0.0f, 0.9f, 1.0f };
    voice.start (60, 1.0f, sampleRate, random, {});
    for (int i = 0; i < 200; ++i)
        voice.ampEnvelope.getNextSample();
    ASSERT_GT (voice.ampEnvelope.getNextSample(), 0.5f);

    voice.ampBase = voice.filterBase = { 5.0f, 1.0f, 0.9f, 1.0f };
    // The new 5 s attack starts from silence, not from the 0.9 the envelope had reached.
    voice.start (62, 1.0f, sampleRate, random, {});
    EXPECT_LT (voice.ampEnvelope.getNextSample(), 0.001f);
    EXPECT_LT (voice.filterEnvelope.getNextSample(), 0.001f);
}

TEST (PadVoice, ReleaseLetsTheEnvelopesFadeAndLeavesAnIdleVoiceIdle)
{
    PadVoice idle;
    // Release on a voice that was never started marks it releasing and not held, but leaves it
    // inactive with note -1 and both envelopes off.
    idle.release();
    EXPECT_TRUE (idle.releasing);
    EXPECT_FALSE (idle.keyHeld);
    EXPECT_FALSE (idle.active);
    EXPECT_EQ (idle.note, -1);
    EXPECT_FALSE (idle.ampEnvelope.isActive());
    EXPECT_FALSE (idle.filterEnvelope.isActive());

    PadVoice voice;
    juce::Random random (8);
    voice.ampBase = voice.filterBase = { 0.0f, 0.0f, 0.8f, 0.5f };
    voice.start (60, 1.0f, sampleRate, random, {});
    float level = 0.0f;
    for (int i = 0; i < 100; ++i)
        level = voice.ampEnvelope.getNextSample();

    // After 100 samples at sustain 0.8, release keeps the voice active while both envelopes fall.
    voice.release();
    EXPECT_TRUE (voice.releasing);
    EXPECT_FALSE (voice.keyHeld);
    EXPECT_TRUE (voice.active);
    ASSERT_TRUE (voice.ampEnvelope.isActive());
    ASSERT_TRUE (voice.filterEnvelope.isActive());

    // The first released sample is below the last held level but still above 0.
    const float next = voice.ampEnvelope.getNextSample();
    EXPECT_GT (next, 0.0f);
    EXPECT_LT (next, level);

    // The release ends within its randomised time (about 0.5 s, a few percent either way).
    for (int i = 0; i < (int) (0.6 * sampleRate) && voice.ampEnvelope.isActive(); ++i)
        voice.ampEnvelope.getNextSample();
    EXPECT_FALSE (voice.ampEnvelope.isActive());
}

TEST (PadVoice, ResetReturnsToIdleButKeepsSettings)
{
    // Both filters are prepared and given distinct types, cutoffs and resonances, so the test can
    // show that reset keeps them.
    PadVoice voice;
    const juce::dsp::ProcessSpec spec { sampleRate, 64, 1 };
    voice.filterA.prepare (spec);
    voice.filterB.prepare (spec);
    voice.filterA.setType (juce::dsp::StateVariableTPTFilterType::highpass);
    voice.filterB.setType (juce::dsp::StateVariableTPTFilterType::bandpass);
    voice.filterA.setCutoffFrequency (500.0f);
    voice.filterB.setCutoffFrequency (700.0f);
    voice.filterA.setResonance (2.0f);
    voice.filterB.setResonance (3.0f);

    voice.ampBase = { 0.3f, 0.4f, 0.5f, 0.6f };
    voice.filterBase = { 0.7f, 0.8f, 0.9f, 1.0f };
    juce::Random random (11);
    voice.start (64, 0.9f, sampleRate, random, {});
    const auto ampSettings = voice.ampEnvelope.getParameters();
    const auto filterSettings = voice.filterEnvelope.getParameters();

    voice.age = 2.0;
    voice.alive = voice.ampLevel = voice.ladderStage3 = 0.7f;
    voice.cutoffSmoothed = 5000.0f;
    voice.osc1Increment.fill (0.2);
    // 32 samples of 1.0 leave non-zero state in both filters for reset to clear.
    for (int i = 0; i < 32; ++i)
    {
        voice.filterA.processSample (0, 1.0f);
        voice.filterB.processSample (0, 1.0f);
    }

    voice.reset();

    expectIdleVoice (voice);
    // Base settings, and the envelope parameters that start computed, come through reset
    // unchanged.
    EXPECT_TRUE (sameEnvelopeSettings (voice.ampBase, { 0.3f, 0.4f, 0.5f, 0.6f }));
    EXPECT_TRUE (sameEnvelopeSettings (voice.filterBase, { 0.7f, 0.8f, 0.9f, 1.0f }));
    EXPECT_TRUE (sameEnvelopeSettings (voice.ampEnvelope.getParameters(), ampSettings));
    EXPECT_TRUE (sameEnvelopeSettings (voice.filterEnvelope.getParameters(), filterSettings));

    EXPECT_EQ (voice.filterA.getType(), juce::dsp::StateVariableTPTFilterType::highpass);
    EXPECT_EQ (voice.filterB.getType(), juce::dsp::StateVariableTPTFilterType::bandpass);
    EXPECT_EQ (voice.filterA.getCutoffFrequency(), 500.0f);
    EXPECT_EQ (voice.filterB.getCutoffFrequency(), 700.0f);
    EXPECT_EQ (voice.filterA.getResonance(), 2.0f);
    EXPECT_EQ (voice.filterB.getResonance(), 3.0f);

    // Cleared filter states: silence in, silence out.
    EXPECT_EQ (voice.filterA.processSample (0, 0.0f), 0.0f);
    EXPECT_EQ (voice.filterB.processSample (0, 0.0f), 0.0f);
}
