/*
 * Pins down PresetData's defaults, beginning with the table of default field values. It also
 * checks that the 21 parameter-backed fields agree with the parameter layout's defaults. Finally
 * it checks that a copied record survives a vector that reallocates. Only the second test builds a
 * processor, and only to read its parameter tree.
 */
#include <gtest/gtest.h>

#include "PluginProcessor.h"

using PresetData = VelmoraAudioProcessor::PresetData;

TEST (PresetData, DefaultsAreTheRecordTable)
{
    const PresetData p;
    EXPECT_EQ (p.name, "Ethereal Horizons");
    EXPECT_EQ (p.category, "All Pads");
    EXPECT_EQ (p.seed, 1);
    EXPECT_EQ (p.waveType, 0);
    EXPECT_EQ (p.osc2WaveType, 2);
    EXPECT_EQ (p.osc2Coarse, 0);
    EXPECT_EQ (p.filterMode, 0);
    EXPECT_EQ (p.filterModel, 0);
    EXPECT_EQ (p.filterSlope, 1);
    EXPECT_EQ (p.unisonVoices, 4);
    EXPECT_EQ (p.lfo1Target, 4);
    EXPECT_EQ (p.lfo2Target, 0);
    EXPECT_EQ (p.auraCharacter, 0);

    // Twelve switches, with expectedSwitches in the same order; the index in each failure message
    // points to the switch that differs.
    const bool switches[] = { p.infinite, p.breathe, p.chorus, p.ensemble, p.dimension, p.reverb,
                              p.pwmEnabled, p.softClipEnabled, p.filterBypass, p.unisonRandomPhaseEnabled,
                              p.delayEnabled, p.lfo2Enabled };
    const bool expectedSwitches[] = { false, false, true, false, false, true, false, true, false, true, false, false };
    for (size_t i = 0; i < std::size (switches); ++i)
        EXPECT_EQ (switches[i], expectedSwitches[i]) << "switch " << i;

    // Floats are compared exactly, so each default must be the same float value as the literal in
    // expectedFloats.
    const float floats[] = {
        p.orvane, p.mirrel, p.tone, p.motion, p.depth, p.width, p.space, p.air, p.warmth,
        p.chorusAmount, p.ensembleAmount, p.dimensionAmount, p.reverbAmount, p.sparkleAmount, p.glowAmount,
        p.pulseWidth, p.osc1Fine, p.osc2Fine, p.oscMix, p.gain, p.attack, p.decay, p.sustain, p.release,
        p.velocityToAmp, p.velocityToFilter, p.cutoff, p.resonance, p.filterEnvAmount, p.filterDrive,
        p.filterKeyTrack, p.glideTime, p.whiteNoiseMix, p.pinkNoiseMix, p.noiseColor, p.noiseFilterCutoff,
        p.unisonSpread, p.unisonPhaseWidth, p.chorusRate, p.chorusDepth, p.chorusMix, p.delayTime,
        p.delayFeedback, p.delayMix, p.reverbSize, p.reverbDamp, p.reverbMix, p.lfo1Rate, p.lfo1Depth,
        p.lfo2Rate, p.lfo2Depth, p.auraAmount, p.auraMorph, p.auraRate, p.harmonicGlowAmount, p.harmonicTilt,
        p.airTextureAmount, p.airTextureColor, p.env2Amount, p.env2Rate, p.env3Amount, p.env3Rate,
        p.internalMotion1, p.internalMotion2, p.internalMotion3, p.slowMirrelAmount, p.voiceVariation
    };
    const float expectedFloats[] = {
        0.35f, 0.25f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,
        0.64f, 0.0f, 0.0f, 0.68f, 0.22f, 0.28f,
        0.5f, 0.0f, 0.0f, 0.52f, 0.78f, 1.35f, 1.2f, 0.86f, 3.2f,
        0.0f, 0.0f, 3200.0f, 0.16f, 0.12f, 0.24f,
        0.25f, 0.0f, 0.02f, 0.04f, 0.5f, 9000.0f,
        14.0f, 0.42f, 0.16f, 0.44f, 0.26f, 0.46f,
        0.28f, 0.12f, 0.78f, 0.48f, 0.32f, 0.08f, 0.1f,
        0.1f, 0.03f, 0.18f, 0.18f, 0.045f, 0.12f, 0.5f,
        0.14f, 0.44f, 0.22f, 0.26f, 0.18f, 0.15f,
        0.14f, 0.1f, 0.12f, 0.1f, 0.12f
    };
    // Compile-time count of the list above; expectedFloats must give its values in the same order.
    static_assert (std::size (floats) == 67, "the record holds 67 floats");
    for (size_t i = 0; i < std::size (floats); ++i)
        EXPECT_EQ (floats[i], expectedFloats[i]) << "float " << i;
}

TEST (PresetData, ParameterFieldsDefaultToTheParameterDefaults)
{
    const PresetData p;
    VelmoraAudioProcessor processor;
    auto& tree = processor.getParameterTree();
    // Switches are held as normalised 0 or 1, so each bool is turned into that value before
    // comparing.
    const std::pair<const char*, float> fields[] = {
        { "orvane", p.orvane }, { "mirrel", p.mirrel }, { "tone", p.tone }, { "motion", p.motion },
        { "depth", p.depth }, { "width", p.width }, { "space", p.space }, { "air", p.air },
        { "warmth", p.warmth }, { "chorusAmount", p.chorusAmount }, { "ensembleAmount", p.ensembleAmount },
        { "dimensionAmount", p.dimensionAmount }, { "reverbAmount", p.reverbAmount },
        { "sparkleAmount", p.sparkleAmount }, { "glowAmount", p.glowAmount },
        { "infinite", p.infinite ? 1.0f : 0.0f }, { "breathe", p.breathe ? 1.0f : 0.0f },
        { "chorus", p.chorus ? 1.0f : 0.0f }, { "ensemble", p.ensemble ? 1.0f : 0.0f },
        { "dimension", p.dimension ? 1.0f : 0.0f }, { "reverb", p.reverb ? 1.0f : 0.0f },
    };
    // getParameter is dereferenced without a check, so every ID listed here must exist in the
    // tree.
    for (const auto& [id, value] : fields)
        EXPECT_NEAR (tree.getParameter (id)->getDefaultValue(), value, 1.0e-6f) << id;
}

TEST (PresetData, CopiesKeepEveryValueThroughAGrowingVector)
{
    // Values a default never has: a negative voice count, zero cutoff and a seed beyond 32 bits,
    // which a narrower seed field would lose.
    PresetData odd;
    odd.name = "Odd One";
    odd.category = "User";
    odd.unisonVoices = -3;
    odd.cutoff = 0.0f;
    odd.seed = -1234567890123LL;

    std::vector<PresetData> presets;
    presets.push_back (odd);
    // A hundred more entries make the vector grow several times, moving or copying the first
    // record each time it reallocates.
    for (int i = 0; i < 100; ++i)
        presets.push_back (PresetData {});

    // Copied out of the vector, so the checks read a separate object.
    const PresetData back = presets.front();
    EXPECT_EQ (back.name, "Odd One");
    EXPECT_EQ (back.category, "User");
    EXPECT_EQ (back.unisonVoices, -3);
    EXPECT_EQ (back.cutoff, 0.0f);
    EXPECT_EQ (back.seed, -1234567890123LL);
}
