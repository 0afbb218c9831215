/*
 * Tests the inspire operation, which builds a pad record from a seed and a name number, and the
 * evolve operation, which moves an existing record. The access specialization calls both builders
 * with a chosen seed or Random, so every draw is reproducible, and bits compares floats by exact
 * pattern. jitteredFields gives each moved field its step and bounds, and expectJittered and
 * expectUntouched check an evolved record against its input. The tests pin one seed's record,
 * check that tovrak mode takes the same draws and then flattens, and check that both operations
 * share one name counter without changing the current sound.
 */
#include <cstring>
#include <gtest/gtest.h>

#include "PluginProcessor.h"

struct InspireEvolveTag {};

template <>
struct VelmoraTestAccess<InspireEvolveTag>
{
    using P = VelmoraAudioProcessor;

    static P::PresetData inspire (P& p, juce::int64 seed, int number, bool tovrakMode)
    {
        // Builds the inspire record for this seed and name number, in pad or tovrak mode.
        return p.makeRandomPadPreset (seed, number, tovrakMode);
    }

    static P::PresetData evolve (P::PresetData preset, bool tovrakMode, juce::Random& random)
    {
        // Evolves with name number 1, which is why the evolve tests expect "Evolved Mirrel 1". The
        // caller's Random supplies every draw, so a test can count them.
        return P::evolvePadPreset (std::move (preset), 1, tovrakMode, random);
    }

    static const P::PresetData& current (P& p) { return p.currentPadPreset; }
};

namespace
{
    using Access = VelmoraTestAccess<InspireEvolveTag>;
    using PresetData = VelmoraAudioProcessor::PresetData;

    juce::uint32 bits (float value)
    {
        // Copies the float's bytes into an integer, so EXPECT_EQ compares exact bit patterns: it
        // tells 0.0f from -0.0f and catches the smallest change in a drawn value.
        juce::uint32 result;
        std::memcpy (&result, &value, sizeof (result));
        return result;
    }

    // Jitter steps and bounds of the evolve, written out from its definition.
    struct Row
    {
        const char* name;
        // Pointer to the PresetData member this row checks.
        float PresetData::* field;
        // Largest move per evolve, and the bounds the result is kept in.
        float step, lo, hi;
        // Rows marked true are checked only in pad mode; in tovrak mode those fields are flattened
        // or left as they were, as tested below.
        bool orvaneOnly;
    };

    // Worked example: cutoff may move by up to 900 and stays within 850..6200, so from 3000 it
    // lands in 2100..3900.
    const Row jitteredFields[] = {
        { "orvane", &PresetData::orvane, 0.10f, 0.18f, 0.94f, true },
        { "mirrel", &PresetData::mirrel, 0.12f, 0.18f, 0.92f, true },
        { "tone", &PresetData::tone, 0.08f, 0.18f, 0.90f, true },
        { "motion", &PresetData::motion, 0.10f, 0.16f, 0.92f, true },
        { "depth", &PresetData::depth, 0.09f, 0.30f, 0.96f, true },
        { "width", &PresetData::width, 0.08f, 0.42f, 0.98f, true },
        { "space", &PresetData::space, 0.08f, 0.42f, 0.98f, true },
        { "air", &PresetData::air, 0.08f, 0.14f, 0.96f, true },
        { "warmth", &PresetData::warmth, 0.08f, 0.14f, 0.90f, true },
        { "osc1Fine", &PresetData::osc1Fine, 0.8f, -2.5f, 2.5f, false },
        { "osc2Fine", &PresetData::osc2Fine, 1.2f, -5.0f, 5.0f, false },
        { "oscMix", &PresetData::oscMix, 0.08f, 0.38f, 0.68f, false },
        { "gain", &PresetData::gain, 0.04f, 0.68f, 0.88f, false },
        { "pulseWidth", &PresetData::pulseWidth, 0.04f, 0.38f, 0.62f, false },
        { "attack", &PresetData::attack, 0.35f, 0.65f, 2.8f, false },
        { "decay", &PresetData::decay, 0.3f, 0.8f, 2.8f, false },
        { "sustain", &PresetData::sustain, 0.05f, 0.68f, 1.0f, false },
        { "release", &PresetData::release, 0.5f, 1.4f, 4.6f, false },
        { "cutoff", &PresetData::cutoff, 900.0f, 850.0f, 6200.0f, false },
        { "resonance", &PresetData::resonance, 0.07f, 0.04f, 0.42f, false },
        { "filterEnvAmount", &PresetData::filterEnvAmount, 0.05f, 0.04f, 0.32f, false },
        { "filterDrive", &PresetData::filterDrive, 0.12f, 0.0f, 0.85f, false },
        { "filterKeyTrack", &PresetData::filterKeyTrack, 0.05f, 0.10f, 0.45f, false },
        { "unisonSpread", &PresetData::unisonSpread, 2.8f, 10.0f, 24.0f, false },
        { "chorusRate", &PresetData::chorusRate, 0.05f, 0.06f, 0.45f, false },
        { "chorusDepth", &PresetData::chorusDepth, 0.08f, 0.28f, 0.68f, false },
        { "chorusMix", &PresetData::chorusMix, 0.05f, 0.18f, 0.38f, false },
        { "reverbSize", &PresetData::reverbSize, 0.08f, 0.58f, 0.95f, false },
        { "reverbMix", &PresetData::reverbMix, 0.05f, 0.22f, 0.46f, false },
        { "chorusAmount", &PresetData::chorusAmount, 0.10f, 0.38f, 0.92f, true },
        { "reverbAmount", &PresetData::reverbAmount, 0.10f, 0.42f, 0.96f, true },
        { "sparkleAmount", &PresetData::sparkleAmount, 0.14f, 0.0f, 0.86f, true },
        { "glowAmount", &PresetData::glowAmount, 0.12f, 0.06f, 0.92f, true },
        { "lfo1Rate", &PresetData::lfo1Rate, 0.04f, 0.025f, 0.28f, false },
        { "lfo1Depth", &PresetData::lfo1Depth, 0.04f, 0.045f, 0.20f, false },
        { "auraAmount", &PresetData::auraAmount, 0.08f, 0.06f, 0.52f, true },
        { "auraMorph", &PresetData::auraMorph, 0.08f, 0.04f, 0.54f, true },
        { "auraRate", &PresetData::auraRate, 0.025f, 0.008f, 0.22f, true },
        { "harmonicGlowAmount", &PresetData::harmonicGlowAmount, 0.07f, 0.02f, 0.44f, true },
        { "harmonicTilt", &PresetData::harmonicTilt, 0.10f, 0.18f, 0.90f, true },
        { "airTextureAmount", &PresetData::airTextureAmount, 0.08f, 0.02f, 0.42f, true },
        { "airTextureColor", &PresetData::airTextureColor, 0.10f, 0.10f, 0.96f, true },
        { "env2Amount", &PresetData::env2Amount, 0.08f, 0.08f, 0.58f, true },
        { "env2Rate", &PresetData::env2Rate, 0.10f, 0.08f, 0.92f, true },
        { "env3Amount", &PresetData::env3Amount, 0.08f, 0.06f, 0.52f, true },
        { "env3Rate", &PresetData::env3Rate, 0.10f, 0.04f, 0.82f, true },
        { "internalMotion1", &PresetData::internalMotion1, 0.10f, 0.02f, 0.58f, true },
        { "internalMotion2", &PresetData::internalMotion2, 0.10f, 0.02f, 0.52f, true },
        { "internalMotion3", &PresetData::internalMotion3, 0.10f, 0.02f, 0.52f, true },
        { "slowMirrelAmount", &PresetData::slowMirrelAmount, 0.08f, 0.02f, 0.42f, true },
        { "voiceVariation", &PresetData::voiceVariation, 0.08f, 0.02f, 0.40f, true },
    };

    // Fields the evolve never moves, in either mode.
    void expectUntouched (const PresetData& before, const PresetData& after)
    {
        // The seed and every switch or choice listed here must come through the evolve unchanged.
        EXPECT_EQ (after.seed, before.seed);
        EXPECT_EQ (after.waveType, before.waveType);
        EXPECT_EQ (after.osc2WaveType, before.osc2WaveType);
        EXPECT_EQ (after.osc2Coarse, before.osc2Coarse);
        EXPECT_EQ (after.pwmEnabled, before.pwmEnabled);
        EXPECT_EQ (after.softClipEnabled, before.softClipEnabled);
        EXPECT_EQ (after.filterBypass, before.filterBypass);
        EXPECT_EQ (after.filterMode, before.filterMode);
        EXPECT_EQ (after.filterModel, before.filterModel);
        EXPECT_EQ (after.filterSlope, before.filterSlope);
        EXPECT_EQ (after.unisonVoices, before.unisonVoices);
        EXPECT_EQ (after.unisonRandomPhaseEnabled, before.unisonRandomPhaseEnabled);
        EXPECT_EQ (after.delayEnabled, before.delayEnabled);
        EXPECT_EQ (after.lfo1Target, before.lfo1Target);
        EXPECT_EQ (after.lfo2Enabled, before.lfo2Enabled);
        EXPECT_EQ (after.lfo2Target, before.lfo2Target);

        // These floats are compared by bits, so even a rounding change in them fails.
        for (auto field : { &PresetData::velocityToAmp, &PresetData::velocityToFilter, &PresetData::glideTime,
                            &PresetData::whiteNoiseMix, &PresetData::pinkNoiseMix, &PresetData::noiseColor,
                            &PresetData::noiseFilterCutoff, &PresetData::unisonPhaseWidth, &PresetData::delayTime,
                            &PresetData::delayFeedback, &PresetData::delayMix, &PresetData::reverbDamp,
                            &PresetData::lfo2Rate, &PresetData::lfo2Depth })
            EXPECT_EQ (bits (after.*field), bits (before.*field));
    }

    // A moved value lies within one step of where it was, pulled into its bounds.
    void expectJittered (const Row& row, float before, float after)
    {
        // slack scales with the step: 0.009 for cutoff's step of 900, and 1e-5 for any step up to
        // 1.
        const float slack = 1.0e-5f * std::max (1.0f, std::abs (row.step));
        EXPECT_GE (after, row.lo) << row.name;
        EXPECT_LE (after, row.hi) << row.name;
        // From outside the bounds the window collapses onto the nearest bound. Cutoff from 10000
        // gets min(6200, 9100) = 6200 as its floor, and gain from 0.1 gets max(0.68, 0.14) = 0.68
        // as its ceiling.
        EXPECT_GE (after, std::min (row.hi, before - row.step) - slack) << row.name;
        EXPECT_LE (after, std::max (row.lo, before + row.step) + slack) << row.name;
    }

    // Records to evolve: defaults, values from outside every bound (a file may
    // hold them), and switches that the evolve must treat with care.
    std::vector<PresetData> evolveInputs()
    {
        PresetData defaults;

        // Values beyond their bounds or at an edge, such as cutoff 10000, unisonSpread 40 and gain
        // 0.1. It also holds odd switches such as waveType 9 and 16 unison voices, which the
        // evolve must pass on unchanged.
        PresetData outOfRange;
        outOfRange.cutoff = 10000.0f;
        outOfRange.release = 4.6f;
        outOfRange.unisonSpread = 40.0f;
        outOfRange.orvane = 1.0f;
        outOfRange.gain = 0.1f;
        outOfRange.seed = -77;
        outOfRange.waveType = 9;
        outOfRange.filterSlope = 0;
        outOfRange.delayEnabled = true;
        outOfRange.lfo2Enabled = true;
        outOfRange.unisonVoices = 16;

        // Switches on with zero amounts, so the fresh draw for an amount under its floor is
        // exercised; mirrel 0.9 is above the infinite threshold checked later.
        PresetData switchedOn;
        switchedOn.ensemble = true;
        switchedOn.ensembleAmount = 0.0f;
        switchedOn.dimension = true;
        switchedOn.dimensionAmount = 0.0f;
        switchedOn.breathe = true;
        switchedOn.infinite = true;
        switchedOn.motion = 0.9f;
        switchedOn.mirrel = 0.9f;
        switchedOn.auraCharacter = 3;
        switchedOn.chorus = false;
        switchedOn.reverb = false;

        // Switches off while their amounts stay at 0.6, which exercises the rule that a
        // switched-off output has amount 0; mirrel 0.3 is below the infinite threshold.
        PresetData switchedOff;
        switchedOff.ensemble = false;
        switchedOff.ensembleAmount = 0.6f;
        switchedOff.dimension = false;
        switchedOff.dimensionAmount = 0.6f;
        switchedOff.mirrel = 0.3f;
        switchedOff.infinite = false;
        switchedOff.chorus = false;
        switchedOff.reverb = false;

        return { defaults, outOfRange, switchedOn, switchedOff };
    }
}

TEST (Inspire, SeedExampleGivesTheStatedRecord)
{
    VelmoraAudioProcessor processor;
    // Seed 10735617 as name number 1 in pad mode; the record below is pinned field by field.
    const auto p = Access::inspire (processor, 10735617, 1, false);

    EXPECT_EQ (p.name, "Glass Horizon 1");
    EXPECT_EQ (p.category, "All Pads");
    EXPECT_EQ (p.seed, 10735617);
    EXPECT_EQ (p.waveType, 2);
    EXPECT_EQ (p.osc2WaveType, 2);
    EXPECT_EQ (p.osc2Coarse, 7);
    EXPECT_EQ (p.unisonVoices, 8);
    EXPECT_EQ (p.filterSlope, 0);
    EXPECT_TRUE (p.chorus);
    EXPECT_TRUE (p.reverb);
    EXPECT_FALSE (p.breathe);
    EXPECT_FALSE (p.infinite);

    // Delay and second LFO stay off, with the inspire's own neutral values.
    EXPECT_FALSE (p.delayEnabled);
    EXPECT_EQ (p.delayTime, 0.25f);
    EXPECT_EQ (p.delayFeedback, 0.18f);
    EXPECT_EQ (p.delayMix, 0.0f);
    EXPECT_FALSE (p.lfo2Enabled);
    EXPECT_EQ (p.lfo2Target, 0);
    EXPECT_EQ (p.lfo2Rate, 0.15f);
    EXPECT_EQ (p.lfo2Depth, 0.0f);

    EXPECT_TRUE (p.ensemble);
    EXPECT_TRUE (p.dimension);
    EXPECT_EQ (p.auraCharacter, 2);

    // Each drawn value is checked by its exact bits, so any change in draw order or arithmetic
    // shows up; the failure message also prints the float.
    const std::pair<float, juce::uint32> pinned[] = {
        { p.gain, 0x3f35e5abu },          { p.pinkNoiseMix, 0x3c86fe9au },   { p.noiseColor, 0x3ee7e5e7u },
        { p.unisonSpread, 0x41e94b8fu },  { p.width, 0x3f74d26du },          { p.air, 0x3ee3b1b4u },
        { p.orvane, 0x3eda58b7u },        { p.mirrel, 0x3edba80du },         { p.tone, 0x3edd0361u },
        { p.lfo1Rate, 0x3e19a1c0u },      { p.lfo1Depth, 0x3e094908u },      { p.ensembleAmount, 0x3f016112u },
        { p.dimensionAmount, 0x3f061cdbu }, { p.sparkleAmount, 0x3ed06a70u }, { p.glowAmount, 0x3eb2f00cu },
        { p.auraAmount, 0x3ec2c2a1u },    { p.voiceVariation, 0x3e8d0658u },
    };
    for (size_t i = 0; i < std::size (pinned); ++i)
        EXPECT_EQ (bits (pinned[i].first), pinned[i].second) << "pinned value " << i << " = " << pinned[i].first;
}

TEST (Inspire, TovrakModeTakesTheSameDrawsThenFlattens)
{
    VelmoraAudioProcessor processor;
    const auto pad = Access::inspire (processor, 10735617, 1, false);
    // Same seed and number, in tovrak mode.
    const auto flat = Access::inspire (processor, 10735617, 1, true);

    EXPECT_EQ (flat.name, pad.name);
    for (auto macro : { &PresetData::orvane, &PresetData::mirrel, &PresetData::tone, &PresetData::motion,
                        &PresetData::depth, &PresetData::width, &PresetData::space, &PresetData::air,
                        &PresetData::warmth })
        EXPECT_EQ (flat.*macro, 0.5f);

    // All these amounts are flattened to 0, just as the nine macros above are flattened to 0.5.
    for (auto amount : { &PresetData::chorusAmount, &PresetData::ensembleAmount, &PresetData::dimensionAmount,
                         &PresetData::reverbAmount, &PresetData::sparkleAmount, &PresetData::glowAmount,
                         &PresetData::auraAmount, &PresetData::auraMorph, &PresetData::harmonicGlowAmount,
                         &PresetData::airTextureAmount, &PresetData::env2Amount, &PresetData::env3Amount,
                         &PresetData::internalMotion1, &PresetData::internalMotion2, &PresetData::internalMotion3,
                         &PresetData::slowMirrelAmount, &PresetData::voiceVariation })
        EXPECT_EQ (flat.*amount, 0.0f);

    EXPECT_FALSE (flat.ensemble);
    EXPECT_FALSE (flat.dimension);
    EXPECT_TRUE (flat.chorus);
    EXPECT_TRUE (flat.reverb);
    // auraRate takes a fixed 0.018 while auraCharacter keeps the drawn 2.
    EXPECT_EQ (flat.auraRate, 0.018f);
    EXPECT_EQ (flat.auraCharacter, 2);

    // Drawn values the flatten keeps: any missed draw would shift them.
    for (auto kept : { &PresetData::harmonicTilt, &PresetData::airTextureColor, &PresetData::env2Rate,
                       &PresetData::env3Rate, &PresetData::gain, &PresetData::cutoff, &PresetData::unisonSpread,
                       &PresetData::reverbMix, &PresetData::lfo1Depth })
        EXPECT_EQ (bits (flat.*kept), bits (pad.*kept));
}

TEST (Inspire, RecordsFollowFromTheSeedAlone)
{
    VelmoraAudioProcessor processor;
    juce::Random seeds (42);

    // 300 seeds from Random(42); each is built twice, and both results must agree in name and in
    // bits.
    for (int i = 0; i < 300; ++i)
    {
        const auto seed = seeds.nextInt64();
        const auto a = Access::inspire (processor, seed, 5, false);
        const auto b = Access::inspire (processor, seed, 5, false);
        SCOPED_TRACE (juce::String (seed).toStdString());

        EXPECT_EQ (a.name, b.name);
        EXPECT_TRUE (a.name.endsWith (" 5"));
        EXPECT_EQ (a.seed, seed);
        EXPECT_EQ (bits (a.cutoff), bits (b.cutoff));
        EXPECT_EQ (bits (a.voiceVariation), bits (b.voiceVariation));

        // Rules that every inspire record keeps, whatever the seed.
        EXPECT_EQ (a.filterSlope, 0);
        EXPECT_TRUE (a.chorus && a.reverb);
        EXPECT_FALSE (a.breathe || a.infinite);
        EXPECT_EQ (a.lfo1Target, 4);
        // When the delay stays off, it carries the neutral time, feedback and mix.
        if (! a.delayEnabled)
        {
            EXPECT_EQ (a.delayTime, 0.25f);
            EXPECT_EQ (a.delayFeedback, 0.18f);
            EXPECT_EQ (a.delayMix, 0.0f);
        }
        // The ensemble and dimension switches are on exactly when their amount is above 0.
        EXPECT_EQ (a.ensemble, a.ensembleAmount > 0.0f);
        EXPECT_EQ (a.dimension, a.dimensionAmount > 0.0f);
        // Width always lands in 0.5..0.98.
        EXPECT_GE (a.width, 0.5f);
        EXPECT_LE (a.width, 0.98f);
    }
}

TEST (InspireEvolve, ShareOneCounterAndChangeNothingCurrent)
{
    VelmoraAudioProcessor processor;
    // Moving orvane to 0.9 shows whether the evolve starts from the live parameters.
    processor.setFloatParameter ("orvane", 0.9f);

    const auto nameBefore = processor.getCurrentPresetName();
    const auto indexBefore = processor.getCurrentFactoryPresetIndex();
    const auto cutoffBefore = Access::current (processor).cutoff;
    const auto seedBefore = Access::current (processor).seed;

    // Inspire, evolve, inspire in a row take name numbers 1, 2 and 3 from one counter.
    const auto first = processor.createRandomPadPreset();
    const auto second = processor.evolveCurrentPadPreset();
    const auto third = processor.createRandomPadPreset();

    EXPECT_TRUE (first.name.endsWith (" 1")) << first.name;
    EXPECT_EQ (second.name, "Evolved Mirrel 2");
    EXPECT_TRUE (third.name.endsWith (" 3")) << third.name;
    for (const auto* p : { &first, &second, &third })
        EXPECT_EQ (p->category, "All Pads");

    // The evolve starts from the sound as it stands, moved macro included.
    EXPECT_GE (second.orvane, 0.8f - 1.0e-5f);
    EXPECT_LE (second.orvane, 0.94f);

    // Neither operation applies its record: the name, index, current cutoff, seed and orvane
    // parameter stay as before.
    EXPECT_EQ (processor.getCurrentPresetName(), nameBefore);
    EXPECT_EQ (processor.getCurrentFactoryPresetIndex(), indexBefore);
    EXPECT_EQ (Access::current (processor).cutoff, cutoffBefore);
    EXPECT_EQ (Access::current (processor).seed, seedBefore);
    EXPECT_NEAR (processor.getFloatParameter ("orvane", -1.0f), 0.9f, 1.0e-6f);

    // The mode switch reaches both operations.
    processor.setBoolParameter ("tovrakMode", true);
    const auto flatInspire = processor.createRandomPadPreset();
    const auto flatEvolve = processor.evolveCurrentPadPreset();
    EXPECT_EQ (flatInspire.orvane, 0.5f);
    EXPECT_EQ (flatEvolve.orvane, 0.5f);
    // Numbers 4 and 5 continue the same counter after the mode change.
    EXPECT_EQ (flatEvolve.name, "Evolved Mirrel 5");
}

TEST (Evolve, PadModeMovesWithinBoundsAndKeepsTheRest)
{
    juce::Random seeds (7);

    for (const auto& input : evolveInputs())
    {
        for (int i = 0; i < 250; ++i)
        {
            // Each evolve gets its own generator, seeded from the chain, 250 per input record.
            juce::Random random (seeds.nextInt64());
            const auto out = Access::evolve (input, false, random);

            EXPECT_EQ (out.name, "Evolved Mirrel 1");
            EXPECT_EQ (out.category, "All Pads");
            expectUntouched (input, out);
            for (const auto& row : jitteredFields)
                expectJittered (row, input.*row.field, out.*row.field);

            // Pad mode returns chorus and reverb on, even from switchedOn and switchedOff, where
            // both were off.
            EXPECT_TRUE (out.chorus);
            EXPECT_TRUE (out.reverb);

            if (out.ensemble)
            {
                // A switched-on ensemble ends in 0.2..0.78 and a switched-off one at exactly 0;
                // dimension follows the same rule with 0.18..0.76.
                EXPECT_GE (out.ensembleAmount, 0.2f);
                EXPECT_LE (out.ensembleAmount, 0.78f);
            }
            else
            {
                EXPECT_EQ (out.ensembleAmount, 0.0f);
            }

            if (out.dimension)
            {
                EXPECT_GE (out.dimensionAmount, 0.18f);
                EXPECT_LE (out.dimensionAmount, 0.76f);
            }
            else
            {
                EXPECT_EQ (out.dimensionAmount, 0.0f);
            }

            // An amount that the jitter leaves below its floor is drawn afresh.
            if (input.ensemble && input.ensembleAmount == 0.0f && out.ensemble)
            {
                EXPECT_GE (out.ensembleAmount, 0.32f - 1.0e-6f);
                EXPECT_LE (out.ensembleAmount, 0.52f + 1.0e-6f);
            }
            if (input.dimension && input.dimensionAmount == 0.0f && out.dimension)
            {
                EXPECT_GE (out.dimensionAmount, 0.30f - 1.0e-6f);
                EXPECT_LE (out.dimensionAmount, 0.50f + 1.0e-6f);
            }

            // Breathe and infinite are only ever switched on, and infinite
            // only when the moved mirrel is above its threshold.
            EXPECT_TRUE (out.breathe || ! input.breathe);
            EXPECT_TRUE (out.infinite || ! input.infinite);
            // At or below 0.76, the infinite switch must equal the input's.
            if (out.mirrel <= 0.76f)
            {
                EXPECT_EQ (out.infinite, input.infinite);
            }

            // The character always stays in 0..3.
            EXPECT_GE (out.auraCharacter, 0);
            EXPECT_LE (out.auraCharacter, 3);
        }
    }
}

TEST (Evolve, TovrakModeTakesTwentyTwoDrawsThenFlattens)
{
    juce::Random seeds (11);

    for (const auto& input : evolveInputs())
    {
        juce::Random random (seeds.nextInt64());
        // A copy of the generator is advanced by 22 floats. Equal next ints afterwards mean the
        // evolve consumed exactly as much of the generator as those 22 draws.
        auto expectedAfter = random;
        for (int i = 0; i < 22; ++i)
            expectedAfter.nextFloat();

        const auto out = Access::evolve (input, true, random);
        EXPECT_EQ (random.nextInt(), expectedAfter.nextInt());

        // Untouched fields and the non-flattened rows still obey the pad-mode rules.
        expectUntouched (input, out);
        for (const auto& row : jitteredFields)
            if (! row.orvaneOnly)
                expectJittered (row, input.*row.field, out.*row.field);

        // Unlike pad mode, chorus, reverb and aura character pass through unchanged.
        EXPECT_EQ (out.chorus, input.chorus);
        EXPECT_EQ (out.reverb, input.reverb);
        EXPECT_EQ (out.auraCharacter, input.auraCharacter);
        // Flattened values: macros go to 0.5, amounts to 0, auraRate to 0.018, and all four
        // switches off, while harmonicTilt and env2Rate are left as given.
        EXPECT_EQ (out.orvane, 0.5f);
        EXPECT_EQ (out.warmth, 0.5f);
        EXPECT_EQ (out.glowAmount, 0.0f);
        EXPECT_EQ (out.voiceVariation, 0.0f);
        EXPECT_EQ (out.auraRate, 0.018f);
        EXPECT_FALSE (out.breathe || out.infinite || out.ensemble || out.dimension);
        EXPECT_EQ (out.harmonicTilt, input.harmonicTilt);
        EXPECT_EQ (out.env2Rate, input.env2Rate);
    }
}

TEST (Evolve, AuraCharacterStepAlwaysLandsOnAnotherCharacter)
{
    juce::Random seeds (3);
    // Each of the four characters is evolved 400 times from a default record.
    for (int character = 0; character < 4; ++character)
    {
        PresetData input;
        input.auraCharacter = character;

        // Counts results that differ from the starting character; each result must also stay in
        // 0..3.
        int changed = 0;
        for (int i = 0; i < 400; ++i)
        {
            juce::Random random (seeds.nextInt64());
            const auto out = Access::evolve (input, false, random);
            ASSERT_GE (out.auraCharacter, 0);
            ASSERT_LE (out.auraCharacter, 3);
            changed += out.auraCharacter != character ? 1 : 0;
        }
        // About one evolve in eight changes it.
        EXPECT_GT (changed, 15);
        // At one in eight, about 50 of 400 would change; the test accepts anything from 16 to 99.
        EXPECT_LT (changed, 100);
    }

    // A character from a file at the top of the range must not overflow.
    PresetData extreme;
    // INT_MAX as the start: a result may keep it or lie in 0..3, but any other value fails.
    extreme.auraCharacter = std::numeric_limits<int>::max();
    for (int i = 0; i < 200; ++i)
    {
        juce::Random random (seeds.nextInt64());
        const auto out = Access::evolve (extreme, false, random);
        // Either the character came through as it was, or the step brought it into 0..3.
        EXPECT_TRUE (out.auraCharacter == extreme.auraCharacter || (out.auraCharacter >= 0 && out.auraCharacter <= 3));
    }
}
