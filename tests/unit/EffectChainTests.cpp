/*
 * Runs the pad effect chain (chorus, ensemble, dimension, delay, reverb) alone on synthetic
 * buffers, with no voices. The access specialisation calls processPadEffects directly and exposes
 * the record the kernels read, the reverb parameters, the scratch buffer and the right delay line.
 * setUp prepares the processor, writes the effect fields of the record and sets every control
 * parameter, so no test depends on the starting preset. The tests check exact pass-through when
 * everything is off and the settings makeEffectSettings derives. They also check delay impulse
 * responses, the dry share at onset, independence from block splitting, untouched extra channels,
 * odd layouts, a paused delay and decaying tails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "EffectSettings.h"
#include "EngineMath.h"
#include "TestAccess.h"

// Empty tag that selects this file's specialisation of VelmoraTestAccess.
struct EffectChainTag {};

// Runs the effect chain alone on synthetic blocks, before or without the voices.
template <>
struct VelmoraTestAccess<EffectChainTag>
{
    using P = VelmoraAudioProcessor;

    static void process (P& p, juce::AudioBuffer<float>& buffer) { p.processPadEffects (buffer); }

    // Fills a block with fill (channel, sample index within the run) and runs it.
    static juce::AudioBuffer<float> run (P& p, int numChannels, int numSamples, int firstSample,
                                         const std::function<float (int, int)>& fill)
    {
        // The fill gets the sample's index within the whole run, so blocks processed one after
        // another continue a single signal.
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (c, i, fill (c, firstSample + i));
        p.processPadEffects (buffer);
        return buffer;
    }

    // The record the engine reads, written directly: the kernels see it as it stands.
    static VelmoraPresetData& preset (P& p) { return p.clampedPadPreset; }
    // Exposed so a test can plant marker values and check that a chain with every effect off
    // leaves them alone.
    static juce::Reverb::Parameters& reverbParameters (P& p) { return p.reverbParameters; }
    // Exposed so a test can check that long blocks neither resize nor reallocate the scratch
    // buffer.
    static juce::AudioBuffer<float>& scratch (P& p) { return p.effectsScratch; }
    // Read back in samples and compared with sample counts such as 25440.
    static float rightDelay (P& p) { return p.delayLineRight.getDelay(); }
};

using Fx = VelmoraTestAccess<EffectChainTag>;

namespace
{
    // Every control the effect chain reads, always set explicitly, so the tests
    // hold whatever preset the processor starts on.
    struct Controls
    {
        // By default every macro sits at its centre, 0.5, and every amount is 0 with every switch
        // off.
        bool tovrak = false;
        float mirrel = 0.5f, motion = 0.5f, width = 0.5f, space = 0.5f, air = 0.5f;
        float chorusAmount = 0.0f, ensembleAmount = 0.0f, dimensionAmount = 0.0f, reverbAmount = 0.0f;
        bool infinite = false, chorus = false, ensemble = false, dimension = false, reverb = false;
    };

    // The record's effect fields, with every mix at 0 and the delay off.
    struct EffectRecord
    {
        // With these defaults every mix is 0 and the delay is off, so the record adds nothing on
        // its own.
        float chorusRate = 0.16f, chorusDepth = 0.44f, chorusMix = 0.0f;
        bool delayEnabled = false;
        float delayTime = 0.46f, delayFeedback = 0.28f, delayMix = 0.0f;
        float reverbSize = 0.78f, reverbDamp = 0.48f, reverbMix = 0.0f;
    };

    // Parameters are set by their ids; tovrak maps to "tovrakMode".
    void apply (VelmoraAudioProcessor& p, const Controls& c)
    {
        p.setBoolParameter ("tovrakMode", c.tovrak);
        p.setFloatParameter ("mirrel", c.mirrel);
        p.setFloatParameter ("motion", c.motion);
        p.setFloatParameter ("width", c.width);
        p.setFloatParameter ("space", c.space);
        p.setFloatParameter ("air", c.air);
        p.setFloatParameter ("chorusAmount", c.chorusAmount);
        p.setFloatParameter ("ensembleAmount", c.ensembleAmount);
        p.setFloatParameter ("dimensionAmount", c.dimensionAmount);
        p.setFloatParameter ("reverbAmount", c.reverbAmount);
        p.setBoolParameter ("infinite", c.infinite);
        p.setBoolParameter ("chorus", c.chorus);
        p.setBoolParameter ("ensemble", c.ensemble);
        p.setBoolParameter ("dimension", c.dimension);
        p.setBoolParameter ("reverb", c.reverb);
    }

    // Writes the fields straight into the record, bypassing any clamping that loading a preset
    // might apply.
    void apply (VelmoraPresetData& preset, const EffectRecord& r)
    {
        preset.chorusRate = r.chorusRate;
        preset.chorusDepth = r.chorusDepth;
        preset.chorusMix = r.chorusMix;
        preset.delayEnabled = r.delayEnabled;
        preset.delayTime = r.delayTime;
        preset.delayFeedback = r.delayFeedback;
        preset.delayMix = r.delayMix;
        preset.reverbSize = r.reverbSize;
        preset.reverbDamp = r.reverbDamp;
        preset.reverbMix = r.reverbMix;
    }

    // Prepares first, then writes the record and the parameters on top.
    void setUp (VelmoraAudioProcessor& p, const Controls& c, const EffectRecord& r,
                double sampleRate = 48000.0, int blockSize = 256)
    {
        p.prepareToPlay (sampleRate, blockSize);
        apply (Fx::preset (p), r);
        apply (p, c);
    }

    // Copies the same controls into the struct makeEffectSettings takes, so settings can be
    // checked with no processor at all.
    velmora::EffectControls toEffectControls (const Controls& c)
    {
        velmora::EffectControls e;
        e.tovrakMode = c.tovrak;
        e.mirrel = c.mirrel;
        e.motion = c.motion;
        e.width = c.width;
        e.space = c.space;
        e.air = c.air;
        e.chorusAmount = c.chorusAmount;
        e.ensembleAmount = c.ensembleAmount;
        e.dimensionAmount = c.dimensionAmount;
        e.reverbAmount = c.reverbAmount;
        e.infinite = c.infinite;
        e.chorus = c.chorus;
        e.ensemble = c.ensemble;
        e.dimension = c.dimension;
        e.reverb = c.reverb;
        return e;
    }

    // A deterministic hash of the sample index and channel, so reruns and other block splits see
    // the same input. The low 16 bits divided by 32768, minus 1, give values in [-1, 1).
    float noise (int channel, int index)
    {
        auto x = (juce::uint32) (index * 2 + channel) * 2654435761u + 0x9e3779b9u;
        x ^= x >> 15;
        x *= 0x85ebca6bu;
        x ^= x >> 13;
        return (float) (x & 0xffffu) / 32768.0f - 1.0f;
    }

    // Runs numSamples through the chain in blocks of the given lengths, cycling.
    std::vector<std::vector<float>> runInBlocks (VelmoraAudioProcessor& p, int numChannels, int numSamples,
                                                 const std::vector<int>& blockLengths,
                                                 const std::function<float (int, int)>& fill)
    {
        std::vector<std::vector<float>> out ((size_t) numChannels);
        for (int done = 0, k = 0; done < numSamples; ++k)
        {
            // Block lengths cycle and the last block is cut to fit. For example, {300, 1000} over
            // 8192 gives six 300/1000 pairs (7800 samples), then 300 and 92.
            const int length = juce::jmin (blockLengths[(size_t) k % blockLengths.size()], numSamples - done);
            const auto block = Fx::run (p, numChannels, length, done, fill);
            for (int c = 0; c < numChannels; ++c)
                out[(size_t) c].insert (out[(size_t) c].end(), block.getReadPointer (c),
                                        block.getReadPointer (c) + length);
            done += length;
        }
        return out;
    }

    // Exact equality of roomSize, damping, wetLevel, dryLevel, width and freezeMode.
    bool sameReverbParameters (const juce::Reverb::Parameters& a, const juce::Reverb::Parameters& b)
    {
        return a.roomSize == b.roomSize && a.damping == b.damping && a.wetLevel == b.wetLevel
               && a.dryLevel == b.dryLevel && a.width == b.width && a.freezeMode == b.freezeMode;
    }

    // Sums the samples from centre - reach to centre + reach; the caller must keep that window
    // inside x.
    float sumAround (const std::vector<float>& x, int centre, int reach)
    {
        float sum = 0.0f;
        for (int i = centre - reach; i <= centre + reach; ++i)
            sum += x[(size_t) i];
        return sum;
    }

    // Root mean square of samples [from, from + length), accumulated in double.
    float rms (const std::vector<float>& x, int from, int length)
    {
        double sum = 0.0;
        for (int i = from; i < from + length; ++i)
            sum += (double) x[(size_t) i] * x[(size_t) i];
        return (float) std::sqrt (sum / length);
    }

    // Every effect busy at once: chorus family, a short delay and the reverb.
    Controls everythingOn()
    {
        // Every switch on, infinite included, with non-zero amounts for all four effects.
        Controls c;
        c.chorus = c.ensemble = c.dimension = c.reverb = c.infinite = true;
        c.chorusAmount = 0.7f;
        c.ensembleAmount = 0.4f;
        c.dimensionAmount = 0.5f;
        c.reverbAmount = 0.8f;
        c.width = 0.8f;
        c.space = 0.7f;
        return c;
    }

    EffectRecord busyRecord()
    {
        // A 10 ms delay with a small mix, so echoes overlap the input within a single block.
        EffectRecord r;
        r.chorusMix = 0.26f;
        r.delayEnabled = true;
        r.delayTime = 0.01f;
        r.delayMix = 0.12f;
        r.reverbMix = 0.32f;
        return r;
    }
}

TEST (EffectChain, PassesBlocksUntouchedWhileEveryEffectIsOff)
{
    struct Case { const char* name; Controls controls; EffectRecord record; };
    std::vector<Case> cases;

    // Switches on but amounts at 0, while the record's mixes are non-zero.
    Case switchesOnAmountsZero { "switches on, amounts 0", {}, {} };
    auto& c1 = switchesOnAmountsZero.controls;
    c1.chorus = c1.ensemble = c1.dimension = c1.reverb = true;
    switchesOnAmountsZero.record.chorusMix = 0.26f;
    switchesOnAmountsZero.record.delayMix = 0.12f;
    switchesOnAmountsZero.record.reverbMix = 0.32f;
    cases.push_back (switchesOnAmountsZero);

    // Copies the first case's record, so only the switches and amounts differ.
    Case switchesOffAmountsFull { "switches off, amounts 1", {}, switchesOnAmountsZero.record };
    auto& c2 = switchesOffAmountsFull.controls;
    c2.chorusAmount = c2.ensembleAmount = c2.dimensionAmount = c2.reverbAmount = 1.0f;
    c2.width = c2.space = c2.mirrel = c2.motion = 1.0f;
    cases.push_back (switchesOffAmountsFull);

    Case tovrakSwitchesOff = switchesOffAmountsFull;
    tovrakSwitchesOff.name = "TOVRAK, switches off, amounts 1";
    tovrakSwitchesOff.controls.tovrak = true;
    cases.push_back (tovrakSwitchesOff);

    for (const auto& c : cases)
        for (int channels : { 1, 2, 3 })
        {
            SCOPED_TRACE (testing::Message() << c.name << ", " << channels << " channel(s)");
            VelmoraAudioProcessor processor;
            setUp (processor, c.controls, c.record);

            // Marker values that a chain with every effect off must leave in place.
            juce::Reverb::Parameters sentinel;
            sentinel.roomSize = 0.123f;
            sentinel.width = 0.321f;
            Fx::reverbParameters (processor) = sentinel;

            for (int block = 0; block < 4; ++block)
            {
                // Checks sample by sample with exact equality, for one, two and three channels.
                const auto out = Fx::run (processor, channels, 256, block * 256, noise);
                for (int ch = 0; ch < channels; ++ch)
                    for (int i = 0; i < 256; ++i)
                        ASSERT_EQ (out.getSample (ch, i), noise (ch, block * 256 + i)) << "channel " << ch;
            }
            EXPECT_TRUE (sameReverbParameters (Fx::reverbParameters (processor), sentinel));
        }
}

TEST (EffectChain, BlockSettingsFollowModeArmingAndLimits)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();

    struct Case
    {
        const char* name;
        std::function<void (Controls&, VelmoraPresetData&)> set;
        std::function<void (const velmora::EffectSettings&)> check;
    };

    // Each case changes the default record and controls, then checks the settings
    // makeEffectSettings derives at 48 kHz.
    const Case cases[] = {
        { "ORVANE dimension sends into the delay although the delay is off",
          [] (Controls& c, VelmoraPresetData& p) { c.dimension = true; c.dimensionAmount = 0.5f; p.delayEnabled = false; p.delayMix = 0.12f; },
          [] (const velmora::EffectSettings& s)
          {
              EXPECT_TRUE (s.delay.isActive());
              EXPECT_NEAR (s.delay.wetShare, 0.1775f, 1e-6f);
              EXPECT_NEAR (s.delay.leftDelaySamples, 21600.0f, 0.01f);
          } },
        { "TOVRAK dimension arms the reverb by itself",
          [] (Controls& c, VelmoraPresetData& p) { c.tovrak = true; c.dimension = true; c.dimensionAmount = 0.3f; p.reverbMix = 0.32f; },
          [] (const velmora::EffectSettings& s)
          {
              EXPECT_TRUE (s.reverb.isActive());
              EXPECT_NEAR (s.reverb.wetShare, 0.0135f, 1e-6f);
          } },
        { "TOVRAK chorus switch alone runs the chorus at the record's mix",
          [] (Controls& c, VelmoraPresetData& p) { c.tovrak = true; c.chorus = true; p.chorusMix = 0.26f; },
          [] (const velmora::EffectSettings& s)
          {
              EXPECT_TRUE (s.chorus.isActive());
              EXPECT_FLOAT_EQ (s.chorus.wetShare, 0.26f);
          } },
        { "a negative chorus mix leaves the armed chorus silent",
          [] (Controls& c, VelmoraPresetData& p) { c.chorus = true; c.chorusAmount = 0.5f; c.width = 0.0f; p.chorusMix = -0.5f; },
          [] (const velmora::EffectSettings& s)
          {
              EXPECT_TRUE (s.chorus.armed);
              EXPECT_EQ (s.chorus.wetShare, 0.0f);
              EXPECT_FALSE (s.chorus.isActive());
          } },
        { "a 10 s delay stays inside both lines",
          [] (Controls& c, VelmoraPresetData& p) { c.width = 1.0f; p.delayEnabled = true; p.delayTime = 10.0f; },
          [] (const velmora::EffectSettings& s)
          {
              // The right line stops at 192000 samples, 4 s at 48 kHz, and the left line one
              // sample below.
              EXPECT_EQ (s.delay.leftDelaySamples, 191999.0f);
              EXPECT_EQ (s.delay.rightDelaySamples, 192000.0f);
          } },
        { "a NaN delay time falls to one sample",
          [] (Controls&, VelmoraPresetData& p) { p.delayEnabled = true; p.delayTime = nan; },
          [] (const velmora::EffectSettings& s)
          {
              // A NaN time does not reach the lines; both fall to one sample.
              EXPECT_EQ (s.delay.leftDelaySamples, 1.0f);
              EXPECT_EQ (s.delay.rightDelaySamples, 1.0f);
          } },
        { "ORVANE shares stop at their ceilings",
          [] (Controls& c, VelmoraPresetData& p)
          {
              c.chorus = c.ensemble = c.dimension = c.reverb = c.infinite = true;
              c.chorusAmount = c.ensembleAmount = c.dimensionAmount = c.reverbAmount = 1.0f;
              p.chorusMix = p.delayMix = p.reverbMix = 5.0f;
          },
          [] (const velmora::EffectSettings& s)
          {
              // Mixes of 5 are cut to the same ceilings in both modes.
              EXPECT_EQ (s.chorus.wetShare, 0.78f);
              EXPECT_EQ (s.delay.wetShare, 0.34f);
              EXPECT_EQ (s.reverb.wetShare, 0.7f);
          } },
        { "TOVRAK shares stop at their ceilings",
          [] (Controls& c, VelmoraPresetData& p)
          {
              c.tovrak = true;
              c.chorus = c.reverb = true;
              p.delayEnabled = true;
              p.chorusMix = p.delayMix = p.reverbMix = 5.0f;
          },
          [] (const velmora::EffectSettings& s)
          {
              EXPECT_EQ (s.chorus.wetShare, 0.78f);
              EXPECT_EQ (s.delay.wetShare, 0.34f);
              EXPECT_EQ (s.reverb.wetShare, 0.7f);
          } },
        { "NaN record fields leave every setting finite and in range",
          [] (Controls& c, VelmoraPresetData& p)
          {
              c.chorus = c.dimension = c.reverb = true;
              c.chorusAmount = c.dimensionAmount = c.reverbAmount = 0.5f;
              p.chorusRate = p.chorusDepth = p.chorusMix = nan;
              p.delayFeedback = p.delayMix = nan;
              p.reverbSize = p.reverbDamp = p.reverbMix = nan;
          },
          [] (const velmora::EffectSettings& s)
          {
              // Every NaN field comes out as a fixed finite value, and every wet share as 0.
              EXPECT_EQ (s.chorus.rate, 0.03f);
              EXPECT_EQ (s.chorus.depth, 0.05f);
              EXPECT_EQ (s.chorus.wetShare, 0.0f);
              EXPECT_EQ (s.delay.feedback, 0.05f);
              EXPECT_EQ (s.delay.wetShare, 0.0f);
              EXPECT_EQ (s.reverb.parameters.roomSize, 0.18f);
              EXPECT_EQ (s.reverb.parameters.damping, 0.12f);
              EXPECT_EQ (s.reverb.wetShare, 0.0f);
          } },
        { "TOVRAK macros at their centre add nothing",
          [] (Controls& c, VelmoraPresetData& p) { c.tovrak = true; c.chorus = true; p.chorusMix = 0.3f; p.reverbSize = 0.5f; },
          [] (const velmora::EffectSettings& s)
          {
              EXPECT_FLOAT_EQ (s.chorus.rate, 0.16f);
              EXPECT_FLOAT_EQ (s.chorus.centreDelayMs, 7.0f);
              EXPECT_FLOAT_EQ (s.delay.leftDelaySamples, 48000.0f * 0.34f);
              EXPECT_FLOAT_EQ (s.reverb.parameters.roomSize, 0.5f);
              EXPECT_FLOAT_EQ (s.reverb.parameters.width, 0.55f);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Controls controls;
        VelmoraPresetData preset;
        // Starts from this file's default record, not a preset's, so each case sets only what it
        // tests.
        apply (preset, EffectRecord {});
        c.set (controls, preset);
        c.check (velmora::makeEffectSettings (toEffectControls (controls), preset, 48000.0));
    }
}

TEST (EffectChain, ImpulseEchoesAtTheDelayTimeWithTheWetShare)
{
    // The line stores tanh (echo * feedback + input): a small impulse stays linear.
    constexpr float x = 0.001f;
    // Share is the delay mix; feedback scales the echo fed back into the line.
    constexpr float share = 0.2f, feedback = 0.3f;

    // rightDelay is the expected right echo position in samples. The left echo stays at 24000 (0.5
    // s), and width moves the right one by up to 1440 samples either way: 24000 - 1440 = 22560
    // when narrow.
    struct Case { const char* name; bool tovrak; float width; int channels; bool otherEffects; int rightDelay; };
    const Case cases[] = {
        { "ORVANE narrow", false, 0.0f, 2, false, 22560 },
        { "ORVANE centre", false, 0.5f, 2, false, 24000 },
        { "ORVANE wide", false, 1.0f, 2, false, 25440 },
        { "TOVRAK wide", true, 1.0f, 2, false, 25440 },
        { "mono, chorus and reverb asked for", false, 1.0f, 1, true, 25440 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Controls controls;
        controls.tovrak = c.tovrak;
        controls.width = c.width;
        // Space is chosen per mode so the left echo lands at the record's 0.5 s, which is 24000
        // samples in both modes.
        controls.space = c.tovrak ? 0.5f : 0.0f;
        if (c.otherEffects)
        {
            controls.chorus = controls.reverb = true;
            controls.chorusAmount = controls.reverbAmount = 1.0f;
        }
        EffectRecord record;
        record.delayEnabled = true;
        record.delayTime = 0.5f;
        record.delayFeedback = feedback;
        record.delayMix = share;
        record.chorusMix = record.reverbMix = c.otherEffects ? 0.3f : 0.0f;

        VelmoraAudioProcessor processor;
        setUp (processor, controls, record);

        const int left = 24000;
        // Long enough for the second echo of the later channel, plus a margin: 2 × 25440 + 16 =
        // 50896 samples in the wide cases.
        const int length = 2 * juce::jmax (left, c.rightDelay) + 16;
        const auto out = runInBlocks (processor, c.channels, length, { 512 },
                                      [] (int, int i) { return i == 0 ? x : 0.0f; });

        for (int ch = 0; ch < c.channels; ++ch)
        {
            SCOPED_TRACE (testing::Message() << "channel " << ch);
            const int delay = ch == 0 ? left : c.rightDelay;
            const auto& y = out[(size_t) ch];
            EXPECT_EQ (y[0], x);
            // Stops two samples short of the echo, because interpolation may already reach delay -
            // 1.
            for (int i = 1; i < delay - 1; ++i)
                ASSERT_EQ (y[(size_t) i], 0.0f) << "at " << i;

            // Interpolation may spread an echo over its neighbouring samples.
            EXPECT_NEAR (sumAround (y, delay, 1), share * std::tanh (x), 1e-9f);
            EXPECT_GT (std::abs (y[(size_t) delay]), 0.9f * share * x);
            // The first echo, tanh (x), was fed back as tanh (feedback × tanh (x)). It returns at
            // twice the delay, and the window is widened to two samples either side.
            EXPECT_NEAR (sumAround (y, 2 * delay, 2), share * std::tanh (feedback * std::tanh (x)), 1e-9f);
        }

        if (c.channels == 1)
        {
            // With one channel, the right line still gets its delay from width.
            EXPECT_NEAR (Fx::rightDelay (processor), (float) c.rightDelay, 0.01f);
        }
    }
}

TEST (EffectChain, DryShareAtTheOnsetFollowsTheWetShares)
{
    // After a silent second the chorus and reverb have settled and answer an
    // impulse only later, so the first output sample shows (1 - a) (1 - W).
    struct Case { const char* name; Controls controls; EffectRecord record; double chorusShare, reverbShare; };
    std::vector<Case> cases;

    {
        Case c { "ORVANE chorus at its ceiling", {}, {}, 0.78, 0.0 };
        c.controls.chorus = true;
        c.controls.chorusAmount = 1.0f;
        c.record.chorusMix = 5.0f;
        cases.push_back (c);
    }
    {
        Case c { "ORVANE reverb at its ceiling", {}, {}, 0.0, 0.7 };
        c.controls.reverb = true;
        c.controls.reverbAmount = 1.0f;
        c.record.reverbMix = 5.0f;
        cases.push_back (c);
    }
    {
        // The shares come out as these products of the amounts and the record's mixes.
        Case c { "ORVANE chorus and reverb", {}, {}, 0.36 * 0.64 + 0.07 * 0.5, (0.055 + 0.32) * 0.68 };
        c.controls.chorus = c.controls.reverb = true;
        c.controls.chorusAmount = 0.64f;
        c.controls.reverbAmount = 0.68f;
        c.record.chorusMix = 0.26f;
        c.record.reverbMix = 0.32f;
        cases.push_back (c);
    }
    {
        // A negative mix gives both shares 0, so the first sample stays at the full 0.5.
        Case c { "ORVANE negative chorus mix", {}, {}, 0.0, 0.0 };
        c.controls.chorus = true;
        c.controls.chorusAmount = 0.5f;
        c.controls.width = 0.0f;
        c.record.chorusMix = -0.5f;
        cases.push_back (c);
    }
    {
        Case c { "TOVRAK chorus switch", {}, {}, 0.26, 0.0 };
        c.controls.tovrak = true;
        c.controls.chorus = true;
        c.record.chorusMix = 0.26f;
        cases.push_back (c);
    }
    {
        Case c { "TOVRAK dimension arms the reverb", {}, {}, 0.1 * 0.3, 0.045 * 0.3 };
        c.controls.tovrak = true;
        c.controls.dimension = true;
        c.controls.dimensionAmount = 0.3f;
        c.record.reverbMix = 0.32f;
        cases.push_back (c);
    }

    constexpr float x = 0.5f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VelmoraAudioProcessor processor;
        setUp (processor, c.controls, c.record);
        // One second of silence, 48000 samples, so the chorus and reverb settle before the
        // impulse.
        runInBlocks (processor, 2, 48000, { 256 }, [] (int, int) { return 0.0f; });

        const auto out = Fx::run (processor, 2, 256, 0, [] (int, int i) { return i == 0 ? x : 0.0f; });
        // For example, with the chorus at its ceiling: 0.5 × (1 - 0.78) × (1 - 0) = 0.11.
        const double expected = x * (1.0 - c.chorusShare) * (1.0 - c.reverbShare);
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_NEAR (out.getSample (ch, 0), expected, 2e-6) << "channel " << ch;
    }
}

TEST (EffectChain, LongBlocksEqualPreparedBlocksWithoutGrowingTheScratch)
{
    constexpr int total = 8192;
    // The reference runs in blocks of 256, the size given to prepareToPlay.
    const auto reference = [&]
    {
        VelmoraAudioProcessor processor;
        setUp (processor, everythingOn(), busyRecord(), 48000.0, 256);
        return runInBlocks (processor, 2, total, { 256 }, noise);
    }();

    bool changed = false;
    for (int i = 0; i < total && ! changed; ++i)
        changed = reference[0][(size_t) i] != noise (0, i);
    // Confirms that the chain changes the signal, so the equality checks below are not trivially
    // true.
    ASSERT_TRUE (changed);

    // One oversized block, a split at an odd point, a one-sample block, and alternating short and
    // long blocks.
    const std::vector<std::vector<int>> splits = { { 8192 }, { 5000, 3192 }, { 1, 255, 7936 }, { 300, 1000 } };
    for (const auto& split : splits)
    {
        SCOPED_TRACE (testing::Message() << "first block " << split.front());
        VelmoraAudioProcessor processor;
        setUp (processor, everythingOn(), busyRecord(), 48000.0, 256);
        const auto* scratchMemory = Fx::scratch (processor).getReadPointer (0);

        const auto out = runInBlocks (processor, 2, total, split, noise);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < total; ++i)
                ASSERT_EQ (out[(size_t) ch][(size_t) i], reference[(size_t) ch][(size_t) i])
                    << "channel " << ch << " at " << i;

        // After blocks of up to 8192 samples, the scratch buffer keeps its prepared length and its
        // memory.
        EXPECT_EQ (Fx::scratch (processor).getNumSamples(), 256);
        EXPECT_EQ (Fx::scratch (processor).getReadPointer (0), scratchMemory);
    }
}

TEST (EffectChain, OnlyTheFirstTwoChannelsChange)
{
    VelmoraAudioProcessor processor;
    setUp (processor, everythingOn(), busyRecord());

    for (int block = 0; block < 8; ++block)
    {
        // Three channels in; only channel 2 is checked, and it must pass through exactly.
        const auto out = Fx::run (processor, 3, 256, block * 256, noise);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (out.getSample (2, i), noise (2, block * 256 + i));
    }
}

TEST (EffectChain, StereoBlocksAfterAMonoPrepareStaySound)
{
    VelmoraAudioProcessor processor;
    auto layout = processor.getBusesLayout();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
    // The processor is prepared with a mono output, then fed two channels.
    ASSERT_TRUE (processor.setBusesLayout (layout));
    setUp (processor, everythingOn(), busyRecord());

    // A host that sends stereo without preparing again.
    const auto out = runInBlocks (processor, 2, 4096, { 256 }, noise);
    for (const auto& channel : out)
        for (float sample : channel)
            ASSERT_TRUE (std::isfinite (sample));
    // The second channel is still processed rather than passed through.
    EXPECT_NE (out[1][2000], noise (1, 2000));
}

TEST (EffectChain, EchoesFreezeWhileTheDelayRestsAndResume)
{
    constexpr float x = 0.001f;
    EffectRecord record;
    record.delayEnabled = true;
    record.delayTime = 0.5f;
    record.delayMix = 0.2f;
    Controls controls;
    // Space 0 keeps the echo at the record's 0.5 s, 24000 samples.
    controls.space = 0.0f;

    VelmoraAudioProcessor processor;
    setUp (processor, controls, record);

    const auto silence = [] (int, int) { return 0.0f; };
    // Only 12000 samples run before the pause, so the impulse's echo, 24000 samples out, has not
    // yet come.
    runInBlocks (processor, 2, 12000, { 500 }, [] (int, int i) { return i == 0 ? x : 0.0f; });
    // Disables the delay for 6000 samples, then re-enables it.
    Fx::preset (processor).delayEnabled = false;
    runInBlocks (processor, 2, 6000, { 500 }, silence);
    Fx::preset (processor).delayEnabled = true;
    const auto rest = runInBlocks (processor, 2, 14000, { 500 }, silence);

    // 12000 samples ran before the pause, so the echo is 12000 samples after it.
    const auto& y = rest[0];
    for (int i = 0; i < 11999; ++i)
        ASSERT_EQ (y[(size_t) i], 0.0f) << "at " << i;
    // A three-sample window, because interpolation may spread the echo.
    EXPECT_NEAR (y[11999] + y[12000] + y[12001], 0.2f * std::tanh (x), 1e-9f);
}

TEST (EffectChain, ABurstLeavesADecayingTail)
{
    constexpr double rate = 48000.0;
    constexpr int burst = 24000;
    Controls controls = everythingOn();
    EffectRecord record = busyRecord();
    record.delayTime = 0.3f;
    // A longer delay with more feedback, so the tail lasts several echoes.
    record.delayFeedback = 0.4f;

    for (bool tovrak : { false, true })
    {
        SCOPED_TRACE (tovrak ? "TOVRAK" : "ORVANE");
        controls.tovrak = tovrak;
        VelmoraAudioProcessor processor;
        setUp (processor, controls, record, rate, 512);

        // Half a second of a 220 Hz sine at 0.3, then six seconds of silence.
        const auto out = runInBlocks (processor, 2, burst + 6 * 48000, { 512 }, [] (int, int i)
        {
            return i < burst ? 0.3f * (float) std::sin (velmora::twoPi * 220.0 * i / rate) : 0.0f;
        });

        for (const auto& channel : out)
            for (float sample : channel)
                ASSERT_TRUE (std::isfinite (sample));

        // A quarter of a second at the start of every second after the burst.
        std::vector<float> levels;
        // Windows start at 24000, 72000 and so on up to 264000: six levels within the 312000
        // samples.
        for (int start = burst; start < (int) out[0].size(); start += 48000)
            levels.push_back (rms (out[0], start, 12000));

        EXPECT_GT (levels.front(), 1e-2f);
        for (size_t k = 1; k < levels.size(); ++k)
            EXPECT_LT (levels[k], 0.7f * levels[k - 1]) << "second " << k;
        // By the last window, the tail must be 60 dB below the first.
        EXPECT_LT (levels.back(), 1e-3f * levels.front());
    }
}
