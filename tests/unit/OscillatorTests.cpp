/*
 * Drives the pad and classic oscillator routines on a single pad voice, with the record reached
 * through preset() from the base fixture. Each test writes per-copy phases and increments straight
 * into the voice, sets the wave type, unison count or pulse settings in the record, and calls
 * render once or many times. It then checks both the returned sample and the state the call leaves
 * behind: advanced and wrapped phases, the other oscillator left alone, and the one pulse width
 * that every copy of both oscillators pulls on.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "SoundSourceAccess.h"
#include "WaveShapes.h"

namespace
{
    constexpr double pi = 3.141592653589793;

    // One voice is reused across all the cases of a test, so each case rewrites the phases,
    // increments and smoothed pulse width it depends on before rendering.
    class Oscillators : public SoundSourceFixture
    {
    protected:
        VelmoraPadVoice voice;

        // Zeroes every copy's phase and gives every copy the same increment, then writes the
        // listed phases into copies 0, 1, 2 and so on; copies past the list keep phase 0.0.
        void setCopies (bool second, std::initializer_list<double> phases, double increment)
        {
            auto& phase = second ? voice.osc2Phase : voice.osc1Phase;
            auto& inc = second ? voice.osc2Increment : voice.osc1Increment;
            phase.fill (0.0);
            inc.fill (increment);
            size_t k = 0;
            for (double p : phases)
                phase[k++] = p;
        }

        // Which oscillator renders what is chosen by the record, so both are
        // driven through one call shape.
        float render (bool classic, bool second)
        {
            // The pad call passes 0.0 for both LFO values and the shape values 0.6, 0.3 and 0.8,
            // the same three the first test hands to waveByType, so its expected sums line up.
            return classic ? Sources::classicOscillator (proc(), voice, second)
                           : Sources::orvaneOscillator (proc(), voice, second, 0.0f, 0.0f, 0.6f, 0.3f, 0.8f);
        }
    };
}

TEST_F (Oscillators, PadTypesMapOntoTheirShapesAndAverageTheCopies)
{
    struct Case { int waveType; int shape; };
    // Pad types map to waveByType shapes as this table shows: types below 0 act as 0, 5 and 9 both
    // give shape 4, and types 1 and 3 swap, so type 1 renders shape 3.
    const Case cases[] = { { -2, 0 }, { 0, 0 }, { 1, 3 }, { 2, 2 }, { 3, 1 }, { 5, 4 }, { 9, 4 } };
    const double phases[] = { 0.3, 2.0, 5.5 };
    preset().unisonVoices = 3;

    for (const auto& c : cases)
        for (bool second : { false, true })
        {
            SCOPED_TRACE (testing::Message() << "wave type " << c.waveType << (second ? " osc 2" : " osc 1"));
            preset().waveType = second ? 0 : c.waveType;
            preset().osc2WaveType = second ? c.waveType : 0;
            setCopies (second, { phases[0], phases[1], phases[2] }, 0.25);
            // The other oscillator gets phases of 1.0 and increment 0.5, so any advance of it
            // would show up as a phase other than 1.0.
            setCopies (! second, { 1.0, 1.0, 1.0 }, 0.5);

            float sum = 0.0f;
            for (double phase : phases)
                sum += velmora::waveByType (c.shape, phase, 0.6f, 0.3f, 0.8f);

            // The expected value averages the three shapes at the starting phases, so the sample
            // is taken before the phases advance by 0.25.
            EXPECT_FLOAT_EQ (render (false, second), sum / 3.0f);

            const auto& advanced = second ? voice.osc2Phase : voice.osc1Phase;
            const auto& untouched = second ? voice.osc1Phase : voice.osc2Phase;
            for (size_t k = 0; k < 3; ++k)
            {
                EXPECT_DOUBLE_EQ (advanced[k], phases[k] + 0.25);
                EXPECT_EQ (untouched[k], 1.0);
            }
        }
}

TEST_F (Oscillators, UnisonCountIsLimitedToOneToSixteenCopies)
{
    struct Case { int unisonVoices; int copies; };
    // The count is clamped to 1..16: -3 and 0 still move one copy, and 40 moves sixteen.
    const Case cases[] = { { -3, 1 }, { 0, 1 }, { 1, 1 }, { 5, 5 }, { 16, 16 }, { 40, 16 } };

    for (bool classic : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "unisonVoices " << c.unisonVoices << (classic ? " classic" : " pad"));
            preset().unisonVoices = c.unisonVoices;
            // Every copy starts at 1.0 with increment 0.5, so a copy that rendered ends at 1.5 and
            // counts as moved, while unused copies stay at exactly 1.0.
            voice.osc1Phase.fill (1.0);
            voice.osc1Increment.fill (0.5);
            const float out = render (classic, false);

            int moved = 0;
            for (double phase : voice.osc1Phase)
                moved += phase != 1.0 ? 1 : 0;
            EXPECT_EQ (moved, c.copies);
            EXPECT_TRUE (std::isfinite (out));
        }
}

TEST_F (Oscillators, ClassicShapesAtKnownPhases)
{
    // Negative phases name the same point of the cycle as their positive twins.
    struct Case { int waveType; double phase; float expected; };
    // Expected values trace by adding 2 pi to a negative phase; type 3 fits phase / pi - 1, so
    // -4.3 becomes 1.983185 and gives 0.631268 - 1 = -0.3687325.
    const Case cases[] = {
        { 0, pi / 2.0, 1.0f },      { 0, -pi / 2.0, -1.0f },
        { 1, 0.0, 1.0f },           { 1, pi * 1.5, -1.0f },      { 1, -pi * 1.5, 1.0f },
        { 2, 0.0, -1.0f },          { 2, pi, 1.0f },             { 2, -pi, 1.0f },     { 2, -pi / 2.0, 0.0f },
        { 3, 0.0, -1.0f },          { 3, pi, 0.0f },             { 3, -pi / 2.0, 0.5f }, { 3, -4.3, -0.3687325f },
        { 4, pi / 2.0, 1.0f },      { 4, pi * 1.5, -1.0f },      { 4, -pi / 2.0, -1.0f },
    };
    preset().unisonVoices = 1;
    preset().pulseWidth = 0.5f;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "wave type " << c.waveType << " phase " << c.phase);
        preset().waveType = c.waveType;
        voice.pulseWidthSmoothed = 0.5f;
        setCopies (false, { c.phase }, 0.0);
        EXPECT_NEAR (render (true, false), c.expected, 1.0e-6);
    }
}

TEST_F (Oscillators, ClassicShapesStayWithinFullScaleFromNegativeStartPhases)
{
    // Fixed unison start phases reach down to about -4.3 rad; a low note takes
    // tens of milliseconds to climb past 0.
    preset().unisonVoices = 8;
    // This is the per-sample step of a 32.7 Hz note at 48 kHz, about 0.00428 rad, so the copy
    // starting at -4.3 needs roughly 1005 samples, some 21 ms, to reach 0.
    const double increment = velmora::twoPi * 32.7 / 48000.0;

    for (int waveType = 0; waveType <= 4; ++waveType)
    {
        SCOPED_TRACE (testing::Message() << "wave type " << waveType);
        preset().waveType = waveType;
        voice.pulseWidthSmoothed = 0.5f;
        voice.osc1Increment.fill (increment);
        for (size_t k = 0; k < 8; ++k)
            voice.osc1Phase[k] = -4.3 + 0.6 * (double) k;

        float peak = 0.0f;
        // 4800 samples cover 0.1 s, so every copy climbs past 0 within the run; the lower bound of
        // 0.2 shows the output is not silent.
        for (int sample = 0; sample < 4800; ++sample)
            peak = std::max (peak, std::abs (render (true, false)));
        EXPECT_LE (peak, 1.0f);
        EXPECT_GT (peak, 0.2f);
    }
}

TEST_F (Oscillators, ClassicTypesOutsideTheTableAreSilentButKeepTheirPhasesRunning)
{
    preset().unisonVoices = 2;
    for (int waveType : { -1, 5, 17 })
    {
        SCOPED_TRACE (testing::Message() << "wave type " << waveType);
        preset().osc2WaveType = waveType;
        setCopies (true, { 0.5, 3.0 }, 0.125);
        // Both sums are exact in binary, 0.5 + 0.125 = 0.625 and 3.0 + 0.125 = 3.125, so plain
        // equality holds for the phase checks.
        EXPECT_EQ (render (true, true), 0.0f);
        EXPECT_EQ (voice.osc2Phase[0], 0.625);
        EXPECT_EQ (voice.osc2Phase[1], 3.125);
    }
}

TEST_F (Oscillators, PhasesWrapIntoOneCycleWhateverTheIncrement)
{
    struct Case { double start, increment, expected; };
    // Worked cases: 6.0 + 0.5 = 6.5 wraps to about 0.2168, and pi + pi wraps to 0, not 2 pi; an
    // infinite or NaN increment leaves the phase at its start of 1.0.
    const Case cases[] = {
        { 1.0, 0.5, 1.5 },
        { pi, pi, 0.0 },                                    // lands exactly on 2 pi
        { 6.0, 0.5, 6.5 - velmora::twoPi },
        { 6.0, 7.5, std::fmod (13.5, velmora::twoPi) },     // an increment beyond one cycle
        { 1.0, 1.0e6, std::fmod (1.0 + 1.0e6, velmora::twoPi) },
        { 1.0, std::numeric_limits<double>::infinity(), 1.0 },
        { 1.0, std::numeric_limits<double>::quiet_NaN(), 1.0 },
    };
    preset().unisonVoices = 1;

    for (bool classic : { false, true })
        for (int waveType : { 0, 3, 4 })
            for (const auto& c : cases)
            {
                SCOPED_TRACE (testing::Message() << (classic ? "classic" : "pad") << " type " << waveType
                                                 << " start " << c.start << " increment " << c.increment);
                preset().waveType = waveType;
                setCopies (false, { c.start }, c.increment);
                EXPECT_TRUE (std::isfinite (render (classic, false)));
                EXPECT_NEAR (voice.osc1Phase[0], c.expected, 1.0e-9);
                EXPECT_GE (voice.osc1Phase[0], 0.0);
                EXPECT_LT (voice.osc1Phase[0], velmora::twoPi);
            }
}

TEST_F (Oscillators, PulseWidthFollowsTheRoutedLfos)
{
    struct Case
    {
        const char* name;
        bool pwm; int lfo1Target; bool lfo2Enabled; int lfo2Target; float pulseWidth;
        float expected;
    };
    // LFO 1 at +1 with depth 0.4, LFO 2 at -1 with depth 0.8.
    const Case cases[] = {
        { "modulation off",            false, 2, true,  2, 0.5f, 0.5f },
        { "lfo 1 on pulse width",      true,  2, false, 0, 0.5f, 0.6f },
        { "lfo 1 on cutoff only",      true,  4, true,  0, 0.5f, 0.5f },
        { "lfo 2 routed but disabled", true,  0, false, 2, 0.5f, 0.5f },
        { "lfo 2 on pulse width",      true,  0, true,  2, 0.5f, 0.3f },
        { "both, summed",              true,  3, true, 10, 0.5f, 0.4f },
        { "too narrow",                true,  0, true,  2, 0.1f, 0.05f },
        { "too wide from a file",      false, 0, false, 0, 1.2f, 0.95f },
    };

    // Expected widths fit 0.5 plus a quarter of depth times LFO value for each routed, enabled
    // LFO: 0.5 + 0.25 * 0.4 = 0.6, 0.5 - 0.25 * 0.8 = 0.3, and both together give 0.4. Results are
    // held in 0.05..0.95, so 0.1 - 0.2 gives 0.05 and 1.2 gives 0.95. Sixteen copies glide sixteen
    // times per sample, so 600 samples settle the width.
    for (bool classic : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.name << (classic ? " classic" : " pad"));
            // The record is rebuilt from defaults so routing and enable flags from an earlier case
            // cannot leak into this one.
            preset() = VelmoraPresetData {};
            preset().waveType = 4;
            preset().unisonVoices = 16;
            preset().pwmEnabled = c.pwm;
            preset().lfo1Target = c.lfo1Target;
            preset().lfo1Depth = 0.4f;
            preset().lfo2Enabled = c.lfo2Enabled;
            preset().lfo2Target = c.lfo2Target;
            preset().lfo2Depth = 0.8f;
            preset().pulseWidth = c.pulseWidth;
            voice.pulseWidthSmoothed = c.pulseWidth;

            for (int sample = 0; sample < 600; ++sample)
                classic ? Sources::classicOscillator (proc(), voice, false, 1.0f, -1.0f)
                        : Sources::orvaneOscillator (proc(), voice, false, 1.0f, -1.0f, 0.5f, 0.5f, 0.5f);
            EXPECT_NEAR (voice.pulseWidthSmoothed, c.expected, 3.0e-5);
        }
}

TEST_F (Oscillators, PulseWidthGlidesOncePerCopyOfEveryPulseOscillator)
{
    // Two pulse oscillators of four copies each pull the one shared width
    // eight times in one sample.
    preset().waveType = 4;
    preset().osc2WaveType = 4;
    preset().unisonVoices = 4;
    preset().pulseWidth = 0.3f;
    voice.pulseWidthSmoothed = 0.9f;

    for (bool classic : { false, true })
    {
        voice.pulseWidthSmoothed = 0.9f;
        render (classic, false);
        render (classic, true);
        // Eight glide steps toward 0.3 from 0.9, each keeping 0.9975 of the gap: 0.3 + 0.6 *
        // 0.98017 = 0.88810.
        EXPECT_NEAR (voice.pulseWidthSmoothed, 0.3 + 0.6 * std::pow (0.9975, 8.0), 1.0e-6);
    }
}

TEST_F (Oscillators, ClassicPulseComparesWithTheClampedWidthFromTheFirstSample)
{
    // A width of 1.2 from a file glides down, but the pulse never sticks high.
    preset().waveType = 4;
    preset().unisonVoices = 1;
    preset().pulseWidth = 1.2f;
    voice.pulseWidthSmoothed = 1.2f;
    // The phase sits at 0.96 of a cycle, past the clamped width of 0.95 but short of the raw 1.2.
    setCopies (false, { 0.96 * velmora::twoPi }, 0.0);

    EXPECT_EQ (render (true, false), -1.0f);
    // After one glide step from 1.2 the stored width is still above 0.95, yet the output was
    // already -1, so the pulse is compared against a width held at 0.95.
    EXPECT_GT (voice.pulseWidthSmoothed, 0.95f);
}
