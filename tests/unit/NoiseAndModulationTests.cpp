/*
 * Tests the sound source's noise generators, LFOs and ladder filter through the fixture's
 * accessors, setting their internal state directly. The noise tests seed the shared state and
 * check exact sequences, ranges and how many draws the noise layer takes. The LFO tests check how
 * the phase advances and wraps. The ladder tests feed a fixed test signal through a fresh voice
 * and check the clamping of cutoff and resonance, the DC level, the low-pass shape and
 * boundedness.
 */
#include <cmath>
#include <vector>
#include <gtest/gtest.h>

#include "FastNoise.h"
#include "SoundSourceAccess.h"

namespace
{
    constexpr double pi = 3.141592653589793;

    using NoiseSources = SoundSourceFixture;

    class Ladder : public SoundSourceFixture
    {
    protected:
        // A test signal with DC, a low and a high partial, run through a fresh
        // ladder.
        std::vector<float> filter (float cutoff, float resonance, int samples = 4000, float gain = 1.0f)
        {
            // A new voice for each call keeps filter state from carrying over, so runs whose
            // inputs clamp to the same values must match sample for sample.
            VelmoraPadVoice voice;
            std::vector<float> out;
            for (int i = 0; i < samples; ++i)
            {
                const double t = i / 48000.0;
                const auto input = (float) (gain * (0.2 + 0.5 * std::sin (2.0 * pi * 220.0 * t)
                                                    + 0.3 * std::sin (2.0 * pi * 9000.0 * t)));
                out.push_back (Sources::ladder (proc(), voice, input, cutoff, resonance));
            }
            return out;
        }

        // Root mean square from index `from` to the end, skipping the filter's start-up; `from`
        // must be below the signal's size.
        static double rms (const std::vector<float>& signal, size_t from)
        {
            double sum = 0.0;
            for (size_t i = from; i < signal.size(); ++i)
                sum += (double) signal[i] * signal[i];
            return std::sqrt (sum / (double) (signal.size() - from));
        }
    };
}

TEST_F (NoiseSources, WhiteNoiseFollowsTheFixedSequenceFromItsStartState)
{
    struct Step { juce::uint32 state; float value; };
    const Step steps[] = {
        { 0x0f66177bu, -0.202408373f }, { 0x7cab265fu, 0.337108612f }, { 0x1479878fu, -0.0505505204f },
        { 0xb586ccabu, 0.0531210899f }, { 0xee60cee2u, -0.243686378f }, { 0x002252bcu, -0.731850147f },
    };

    // Seeds the state; each white() call advances it once, and the table gives the value and the
    // state after each step.
    Sources::noiseState (proc()) = 0x2468ace1u;
    for (const auto& step : steps)
    {
        EXPECT_EQ (Sources::white (proc()), step.value);
        EXPECT_EQ (Sources::noiseState (proc()), step.state);
    }
}

TEST_F (NoiseSources, ZeroStateIsStuckAtMinusOne)
{
    Sources::noiseState (proc()) = 0;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (Sources::white (proc()), -1.0f);
    // A zero state maps onto itself, so it never leaves zero and the output stays at -1.
    EXPECT_EQ (Sources::noiseState (proc()), 0u);
}

TEST_F (NoiseSources, WhiteAndPinkStayInRangeAndPinkIsDarker)
{
    Sources::noiseState (proc()) = 0x2468ace1u;
    double whiteStep = 0.0, pinkStep = 0.0;
    float lastWhite = 0.0f, lastPink = 0.0f;
    for (int i = 0; i < 100000; ++i)
    {
        const float white = Sources::white (proc());
        const float pink = Sources::pinkNoise (proc());
        ASSERT_LE (std::abs (white), 1.0f);
        ASSERT_LE (std::abs (pink), 1.0f);
        whiteStep += std::abs (white - lastWhite);
        pinkStep += std::abs (pink - lastPink);
        lastWhite = white;
        lastPink = pink;
    }
    // Pink noise moves far less from sample to sample than white.
    EXPECT_LT (pinkStep, 0.5 * whiteStep);
}

TEST_F (NoiseSources, PinkOutputIsClampedButItsPolesAreNot)
{
    Sources::pink (proc(), 0) = 40.0f;
    EXPECT_EQ (Sources::pinkNoise (proc()), 1.0f);
    // The pole keeps its out-of-range value and only decays slightly in one step; only the output
    // is clamped.
    EXPECT_GT (Sources::pink (proc(), 0), 39.0f);

    Sources::pink (proc(), 0) = -40.0f;
    EXPECT_EQ (Sources::pinkNoise (proc()), -1.0f);
    EXPECT_LT (Sources::pink (proc(), 0), -39.0f);
}

TEST_F (NoiseSources, NoiseLayerDrawsOncePerMixInUse)
{
    struct Case { float white, pink; int draws; bool pinkMoves; };
    const Case cases[] = {
        { 0.0f, 0.0f, 0, false },
        { 0.00001f, 0.00001f, 0, false },
        { -1.0f, -1.0f, 0, false },
        { 0.00002f, 0.0f, 1, false },
        { 0.1f, 0.0f, 1, false },
        { 0.0f, 0.1f, 1, true },
        { 0.1f, 0.1f, 2, true },
    };
    // Mixes at or below 0.00001, and negative mixes, count as off and draw nothing, while 0.00002
    // already draws. Each mix in use draws one white step, and only the pink mix moves the first
    // pink pole.
    Sources::prepareNoiseFilter (proc(), 9000.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "white " << c.white << " pink " << c.pink);
        preset().whiteNoiseMix = c.white;
        preset().pinkNoiseMix = c.pink;
        Sources::noiseState (proc()) = 0x2468ace1u;
        Sources::pink (proc(), 0) = 0.25f;

        const float out = Sources::noiseLayer (proc());

        // Steps a copy of the seed once per expected draw to get the state the layer must leave
        // behind.
        juce::uint32 expected = 0x2468ace1u;
        for (int d = 0; d < c.draws; ++d)
            expected = velmora::xorshiftStep (expected);
        EXPECT_EQ (Sources::noiseState (proc()), expected);
        EXPECT_EQ (Sources::pink (proc(), 0) != 0.25f, c.pinkMoves);
        if (c.draws == 0)
        {
            // With nothing drawn, the layer returns exactly zero.
            EXPECT_EQ (out, 0.0f);
        }
    }
}

TEST_F (NoiseSources, NoiseLayerIsRepeatableAndStaysInRange)
{
    // Mixes and colour far beyond their usual range, as a preset file may hold.
    preset().whiteNoiseMix = 50.0f;
    preset().pinkNoiseMix = 50.0f;
    preset().noiseColor = 20.0f;

    auto run = [this]
    {
        // Resets the filter, the seed and all three pink poles, so the second run starts from the
        // same state and must match the first exactly.
        Sources::prepareNoiseFilter (proc(), 12000.0f);
        Sources::noiseState (proc()) = 0x2468ace1u;
        for (int pole = 0; pole < 3; ++pole)
            Sources::pink (proc(), pole) = 0.0f;

        std::vector<float> out;
        for (int i = 0; i < 20000; ++i)
            out.push_back (Sources::noiseLayer (proc()));
        return out;
    };

    const auto first = run();
    // Even with both mixes at 50, the layer's output stays within ±1.
    for (float sample : first)
        ASSERT_LE (std::abs (sample), 1.0f);
    EXPECT_EQ (run(), first);
}

TEST_F (NoiseSources, LfosReturnTheirValueBeforeAdvancing)
{
    for (bool second : { false, true })
    {
        SCOPED_TRACE (second ? "lfo 2" : "lfo 1");
        auto& phase = second ? Sources::lfo2Phase (proc()) : Sources::lfo1Phase (proc());
        auto next = [&] { return second ? Sources::lfo2 (proc()) : Sources::lfo1 (proc()); };
        (second ? preset().lfo2Rate : preset().lfo1Rate) = 0.5f;
        preset().lfo2Enabled = false; // the second LFO runs all the same

        phase = 0.0;
        // sin(0) comes back first; only then does the phase move by rate × 2π / 48000.
        EXPECT_EQ (next(), 0.0f);
        const double advanced = 0.5 * velmora::twoPi / 48000.0;
        EXPECT_DOUBLE_EQ (phase, advanced);
        EXPECT_EQ (next(), std::sin ((float) advanced));
    }
}

TEST_F (NoiseSources, LfoPhaseForAnyRate)
{
    struct Case { const char* name; float rate; double start; double after; };
    const double step = 3.0 * velmora::twoPi / 48000.0;
    // At rate 120000 one step is 120000 × 2π / 48000 = 5π, which wraps to π, so a start phase of 1
    // ends at 1 + π. A negative rate falls below zero without wrapping, and an infinite rate
    // leaves the phase unchanged.
    const Case cases[] = {
        { "standing",            0.0f,      1.0, 1.0 },
        { "falling, unwrapped", -3.0f,      0.0, -step },
        { "wraps once",          3.0f,      velmora::twoPi - 0.5 * step, 0.5 * step },
        { "beyond one cycle",    120000.0f, 1.0, 1.0 + pi },
        { "infinite",            std::numeric_limits<float>::infinity(), 1.0, 1.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        preset().lfo1Rate = c.rate;
        Sources::lfo1Phase (proc()) = c.start;
        const float first = Sources::lfo1 (proc());
        EXPECT_EQ (first, std::sin ((float) c.start));
        EXPECT_NEAR (Sources::lfo1Phase (proc()), c.after, 1.0e-9);
    }
}

TEST_F (Ladder, SameResponseAtAndBeyondItsLimits)
{
    struct Case { float cutoffA, resonanceA, cutoffB, resonanceB; };
    // Cutoffs of 5 and -300 Hz act as 20 Hz and 30000 Hz acts as 19500 Hz; resonance -2 acts as 0,
    // 0 acts as 0.005, and 9 acts as 2.
    const Case cases[] = {
        { 5.0f, 0.6f, 20.0f, 0.6f },
        { -300.0f, 0.6f, 20.0f, 0.6f },
        { 30000.0f, 0.6f, 19500.0f, 0.6f },
        { 1500.0f, 0.0f, 1500.0f, 0.005f },
        { 1500.0f, -2.0f, 1500.0f, 0.0f },
        { 1500.0f, 2.0f, 1500.0f, 9.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.cutoffA << " Hz, " << c.resonanceA << " vs "
                                         << c.cutoffB << " Hz, " << c.resonanceB);
        EXPECT_EQ (filter (c.cutoffA, c.resonanceA), filter (c.cutoffB, c.resonanceB));
    }

    // Resonance does act between its limits, up to the last step before 2.
    EXPECT_NE (filter (1500.0f, 0.5f), filter (1500.0f, 1.0f));
    EXPECT_NE (filter (1500.0f, 1.65f), filter (1500.0f, 2.0f));
}

TEST_F (Ladder, DcInputSettlesAtTheSameLevelForAnyCutoff)
{
    std::vector<float> settled;
    for (float cutoff : { 200.0f, 2000.0f, 15000.0f })
    {
        VelmoraPadVoice voice;
        float last = 0.0f, previous = 0.0f;
        for (int i = 0; i < 48000; ++i)
        {
            previous = last;
            last = Sources::ladder (proc(), voice, 0.5f, cutoff, 0.3f);
        }
        // After one second of constant 0.5 input the output has stopped moving, and it lies
        // strictly between 0.1 and 0.5.
        EXPECT_NEAR (last, previous, 1.0e-7) << cutoff << " Hz";
        EXPECT_GT (last, 0.1f);
        EXPECT_LT (last, 0.5f);
        settled.push_back (last);
    }
    // DC gain does not depend on cutoff: cutoffs of 200 Hz and 15000 Hz settle within 1e-4 of each
    // other.
    EXPECT_NEAR (settled[0], settled[2], 1.0e-4);
}

TEST_F (Ladder, PassesLowsAndDampsHighs)
{
    auto toneRms = [this] (float frequency, float cutoff)
    {
        VelmoraPadVoice voice;
        std::vector<float> out;
        for (int i = 0; i < 9600; ++i)
            out.push_back (Sources::ladder (proc(), voice, (float) (0.5 * std::sin (2.0 * pi * frequency * i / 48000.0)),
                                            cutoff, 0.2f));
        // RMS over the second 4800 samples only, leaving out the first 0.1 s of settling.
        return rms (out, 4800);
    };

    EXPECT_GT (toneRms (100.0f, 2000.0f), 0.2);
    // A 10 kHz tone at a 500 Hz cutoff must keep under 1% of its level at a 19000 Hz cutoff.
    EXPECT_LT (toneRms (10000.0f, 500.0f), 0.01 * toneRms (10000.0f, 19000.0f));
}

TEST_F (Ladder, LoudInputAndFullResonanceStayBounded)
{
    for (float resonance : { 0.0f, 1.65f, 2.0f })
        for (float cutoff : { 20.0f, 800.0f, 19500.0f })
        {
            SCOPED_TRACE (testing::Message() << cutoff << " Hz, resonance " << resonance);
            // Gain 200 drives the input to peaks near 200, since its three terms sum to at most 1,
            // yet every output sample must stay below 1.
            const auto out = filter (cutoff, resonance, 4000, 200.0f);
            for (float sample : out)
            {
                ASSERT_TRUE (std::isfinite (sample));
                ASSERT_LT (std::abs (sample), 1.0f);
            }
        }

    // Rings on after an impulse at full resonance, but dies away or holds a
    // bounded tone rather than growing.
    VelmoraPadVoice voice;
    // One sample of 50 as an impulse, then 48000 samples of silence at full resonance.
    Sources::ladder (proc(), voice, 50.0f, 1000.0f, 2.0f);
    float peak = 0.0f;
    for (int i = 0; i < 48000; ++i)
        peak = std::max (peak, std::abs (Sources::ladder (proc(), voice, 0.0f, 1000.0f, 2.0f)));
    EXPECT_TRUE (std::isfinite (peak));
    EXPECT_LT (peak, 1.0f);
}
