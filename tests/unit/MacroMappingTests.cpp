/*
 * Pins down computeBlockValues, which turns macro values and a preset record into the per-block
 * values used in rendering, along with two render helpers. The tests compare exact outputs for the
 * default record, for centred macros, for out-of-range and NaN fields, across sample rates and for
 * unison offsets. They then check the pan law and the triangle wave at and beyond their limits.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "MacroMapping.h"
#include "RenderKernels.h"

using velmora::BlockValues;
using velmora::computeBlockValues;
using velmora::MacroValues;

namespace
{
    using Preset = VelmoraPresetData;

    // Every macro sits at 0.5 with tovrakMode set; the tests treat this as the neutral point where
    // shaped macro values come out zero.
    MacroValues tovrakCentred()
    {
        MacroValues m;
        m.orvane = m.mirrel = m.tone = m.motion = m.depth = m.width = m.space = m.air = m.warmth = 0.5f;
        m.sparkleAmount = 0.3f;
        m.glowAmount = 0.4f;
        m.tovrakMode = true;
        return m;
    }

    // Used as a field value to check that NaN is bounded rather than passed through.
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
}

TEST (MacroMapping, DefaultRecordInPadMode)
{
    const Preset preset;
    const auto b = computeBlockValues (MacroValues::fromPreset (preset), preset, 48000.0);
    EXPECT_NEAR (b.spreadCents, 18.25f, 1.0e-5f);
    EXPECT_NEAR (b.oscBlend, 0.581f, 1.0e-6f);
    EXPECT_NEAR (b.driveAmount, 0.1235f, 1.0e-6f);
    EXPECT_NEAR (b.driveGain, 1.0f + 1.15f * 0.1235f, 1.0e-6f);
    EXPECT_NEAR (b.resonanceScale, 1.0f - 0.14f * 0.1235f, 1.0e-6f);
    EXPECT_EQ (b.unisonCount, 4);
    EXPECT_FLOAT_EQ (b.voiceNorm, 0.35f);
    EXPECT_FLOAT_EQ (b.resonanceCeiling, 2.35f);
    EXPECT_TRUE (b.noiseOn);
}

TEST (MacroMapping, CentredMacrosAddNothingInClassicMode)
{
    Preset preset;
    preset.unisonSpread = 21.0f;
    preset.oscMix = 0.9f;
    preset.filterDrive = 2.0f;
    const auto m = tovrakCentred();
    const auto b = computeBlockValues (m, preset, 48000.0);

    for (float shaped : { b.shapedOrvane, b.shapedMirrel, b.shapedMotion, b.shapedDepth, b.shapedWidth, b.shapedSpace,
                          b.shapedAir, b.shapedWarmth })
        EXPECT_EQ (shaped, 0.0f);
    EXPECT_FLOAT_EQ (b.spreadCents, 21.0f);
    EXPECT_FLOAT_EQ (b.oscBlend, 0.82f);
    EXPECT_FLOAT_EQ (b.driveAmount, 0.4f);
    EXPECT_EQ (b.subLevel, 0.0f);
    EXPECT_EQ (b.airLevel, 0.0f);
    EXPECT_FLOAT_EQ (b.shimmerLevel, 0.018f * 0.4f);
    EXPECT_EQ (b.orvaneAmount, 0.0f);
    EXPECT_FALSE (b.breathOn);

    auto motionOnly = m;
    motionOnly.motion = 1.0f;
    motionOnly.mirrel = 0.0f;
    // Motion reaches the mirrel shaping on its own: with mirrel at 0 and motion at 1, shapedMirrel
    // comes out 0.1.
    EXPECT_NEAR (computeBlockValues (motionOnly, preset, 48000.0).shapedMirrel, 0.1f, 1.0e-6f);
}

TEST (MacroMapping, RecordFieldsAreBounded)
{
    // Each case edits one field of a default record and reads back one derived value, so each
    // bound is seen in isolation.
    struct Case
    {
        const char* what;
        void (*edit) (Preset&);
        float (*read) (const BlockValues&);
        float expected;
    };

    // The expected voice norms fit 0.7 over the square root of the clamped count: 1 voice gives
    // 0.7, 4 give 0.35 and 16 give 0.175. Counts clamp to 1 through 16, spread to 0 through 34 and
    // drive to 0 through 1. filterModel 1 and -1 both give a resonance ceiling of 1.65, against
    // 2.35 for the default record.
    const Case cases[] = {
        { "unisonVoices 0", [] (Preset& p) { p.unisonVoices = 0; }, [] (const BlockValues& b) { return (float) b.unisonCount; }, 1.0f },
        { "unisonVoices -3", [] (Preset& p) { p.unisonVoices = -3; }, [] (const BlockValues& b) { return b.voiceNorm; }, 0.7f },
        { "unisonVoices 20", [] (Preset& p) { p.unisonVoices = 20; }, [] (const BlockValues& b) { return (float) b.unisonCount; }, 16.0f },
        { "unisonVoices 20 norm", [] (Preset& p) { p.unisonVoices = 20; }, [] (const BlockValues& b) { return b.voiceNorm; }, 0.175f },
        { "unisonSpread 50", [] (Preset& p) { p.unisonSpread = 50.0f; }, [] (const BlockValues& b) { return b.spreadCents; }, 34.0f },
        { "unisonSpread -100", [] (Preset& p) { p.unisonSpread = -100.0f; }, [] (const BlockValues& b) { return b.spreadCents; }, 0.0f },
        { "env2Rate 1.2", [] (Preset& p) { p.env2Rate = 1.2f; }, [] (const BlockValues& b) { return b.env2Attack; }, 0.000001f },
        { "filterModel 1", [] (Preset& p) { p.filterModel = 1; }, [] (const BlockValues& b) { return b.resonanceCeiling; }, 1.65f },
        { "filterModel -1", [] (Preset& p) { p.filterModel = -1; }, [] (const BlockValues& b) { return b.resonanceCeiling; }, 1.65f },
        { "filterDrive 40", [] (Preset& p) { p.filterDrive = 40.0f; }, [] (const BlockValues& b) { return b.driveAmount; }, 1.0f },
        { "filterDrive -40", [] (Preset& p) { p.filterDrive = -40.0f; }, [] (const BlockValues& b) { return b.driveAmount; }, 0.0f },
        // A NaN read from a file lands on the lower bound instead of spreading.
        { "unisonSpread NaN", [] (Preset& p) { p.unisonSpread = notANumber; }, [] (const BlockValues& b) { return b.spreadCents; }, 0.0f },
        { "oscMix NaN", [] (Preset& p) { p.oscMix = notANumber; }, [] (const BlockValues& b) { return b.oscBlend; }, 0.18f },
        { "filterDrive NaN", [] (Preset& p) { p.filterDrive = notANumber; }, [] (const BlockValues& b) { return b.driveAmount; }, 0.0f },
        { "env2Rate NaN", [] (Preset& p) { p.env2Rate = notANumber; }, [] (const BlockValues& b) { return b.env2Attack; }, 0.000001f },
        { "env3Rate NaN", [] (Preset& p) { p.env3Rate = notANumber; }, [] (const BlockValues& b) { return b.env3Attack; }, 0.000001f },
    };

    const auto m = tovrakCentred();
    for (const auto& c : cases)
    {
        Preset preset;
        c.edit (preset);
        // Each case starts from a fresh default record, so one edit never leaks into the next.
        EXPECT_FLOAT_EQ (c.read (computeBlockValues (m, preset, 48000.0)), c.expected) << c.what;
    }
}

TEST (MacroMapping, FilterCutoffStaysBelowNyquist)
{
    const Preset preset;
    // The expected ceilings are 0.49 of the rate, capped at 20000 Hz: 22050 gives 10804.5, while
    // 44100 would give 21609 and is capped.
    const std::pair<double, float> cases[] = {
        { 22050.0, 10804.5f }, { 32000.0, 15680.0f }, { 40000.0, 19600.0f },
        { 44100.0, 20000.0f }, { 48000.0, 20000.0f }, { 192000.0, 20000.0f },
    };
    for (const auto& [rate, ceiling] : cases)
        EXPECT_FLOAT_EQ (computeBlockValues (tovrakCentred(), preset, rate).filterCutoffCeiling, ceiling) << rate;
}

TEST (MacroMapping, UnisonCopiesSpreadEvenlyAroundThePitch)
{
    Preset preset;
    preset.unisonVoices = 8;
    preset.unisonSpread = 24.0f;
    const auto b = computeBlockValues (tovrakCentred(), preset, 48000.0);

    // Eight copies over a 24-cent spread run from -0.02 to 0.02 in seven equal steps of 0.04 / 7.
    EXPECT_FLOAT_EQ (b.unisonOffsets[0], -0.02f);
    EXPECT_FLOAT_EQ (b.unisonOffsets[7], 0.02f);
    for (int k = 1; k < 8; ++k)
        EXPECT_NEAR (b.unisonOffsets[(size_t) k] - b.unisonOffsets[(size_t) k - 1], 0.04f / 7.0f, 1.0e-7f) << k;
}

TEST (RenderKernels, ConstantPowerPanIsClamped)
{
    struct Case { float position, left, right; };
    // The limits are the gains at ±0.86: 0.96436507 and 0.26457512 are the square roots of 0.93
    // and 0.07, so their squares sum to 1. Positions past ±0.86 land on a limit, and NaN lands on
    // the left one.
    const Case cases[] = {
        { -5.0f, 0.96436507f, 0.26457512f },
        { -0.86f, 0.96436507f, 0.26457512f },
        { 0.0f, std::sqrt (0.5f), std::sqrt (0.5f) },
        { 0.86f, 0.26457512f, 0.96436507f },
        { 100.0f, 0.26457512f, 0.96436507f },
        { notANumber, 0.96436507f, 0.26457512f },
    };
    for (const auto& c : cases)
    {
        const auto gains = velmora::constantPowerPan (c.position);
        EXPECT_FLOAT_EQ (gains.left, c.left) << c.position;
        EXPECT_FLOAT_EQ (gains.right, c.right) << c.position;
        EXPECT_NEAR (gains.left * gains.left + gains.right * gains.right, 1.0f, 1.0e-6f);
    }
}

TEST (RenderKernels, TriangleHoldsForAnyPhase)
{
    const double pi = velmora::twoPi / 2.0;
    // Phase 0 is the trough and π the peak; negative phases and 7π, several cycles out, must fold
    // onto the same wave.
    const std::pair<double, float> cases[] = {
        { 0.0, -1.0f }, { pi, 1.0f }, { pi / 2.0, 0.0f }, { -pi / 2.0, 0.0f }, { -pi, 1.0f }, { 7.0 * pi, 1.0f },
    };
    for (const auto& [phase, expected] : cases)
        EXPECT_NEAR (velmora::triangleOfPhase (phase), expected, 1.0e-6f) << phase;
}
