/*
 * Tests the three hidden layers, aura, glow and air texture, one sample per call through the
 * HiddenLayers fixture, which puts a fixed sample voice on top of SoundSourceFixture's processor
 * and preset. Each test sets preset amounts or voice fields, calls a layer, and compares the
 * samples it returns or the voice state it advances. LayerState copies every field the layers may
 * move, so a silent layer can be shown to leave the voice untouched. run() starts each time from a
 * fresh sampleVoice, so two runs with equal settings can be compared sample for sample.
 */
#include <cmath>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

#include "FastNoise.h"
#include "SoundSourceAccess.h"

namespace
{
    using Macros = Sources::Macros;
    using Layer = std::function<float (VelmoraAudioProcessor&, VelmoraPadVoice&, const Macros&)>;

    struct NamedLayer { const char* name; Layer render; };

    // The order counts: StrengthAboveOneIsFullStrength picks layers by index 0, 1 and 2.
    const NamedLayer layers[] = {
        { "aura", Sources::aura },
        { "glow", Sources::glow },
        { "air", Sources::airTexture },
    };

    // The state a layer may move, to see whether it moved.
    struct LayerState
    {
        // The phases, the noise seed and the two air filter states: the voice fields a layer can
        // advance.
        double morph, phaseA, phaseB, glow;
        juce::uint32 seed;
        float air1, air2;

        explicit LayerState (const VelmoraPadVoice& v)
            : morph (v.auraMorphPhase), phaseA (v.auraPhaseA), phaseB (v.auraPhaseB), glow (v.glowPhase),
              seed (v.noiseSeed), air1 (v.airTextureState1), air2 (v.airTextureState2) {}

        // Exact equality, so any change at all, even in the last bit, counts as the voice having
        // moved.
        bool operator== (const LayerState& o) const
        {
            return morph == o.morph && phaseA == o.phaseA && phaseB == o.phaseB && glow == o.glow
                && seed == o.seed && air1 == o.air1 && air2 == o.air2;
        }
    };

    class HiddenLayers : public SoundSourceFixture
    {
    protected:
        void SetUp() override
        {
            SoundSourceFixture::SetUp();
            // Each test starts with the same voice, and silenceAllAmounts and the tests change it
            // from there.
            voice = sampleVoice();
        }

        // Fixed values, so every run starts alike; the 220 Hz frequency gives the glow step tested
        // below.
        static VelmoraPadVoice sampleVoice()
        {
            VelmoraPadVoice v;
            v.frequency = 220.0;
            v.auraMorphPhase = 0.7;
            v.auraPhaseA = 0.3;
            v.auraPhaseB = 1.2;
            v.glowPhase = 2.0;
            v.noiseSeed = 12345u;
            v.wobblePhase = 0.9;
            v.pan = 0.3f;
            v.wanderCurrent = 0.2f;
            v.auraVariation = 0.1f;
            v.auraRateVariation = -0.2f;
            v.env2Level = 0.6f;
            v.env3Level = 0.7f;
            v.airNoise = 0.05f;
            return v;
        }

        // A fresh copy of the sample voice through the layer, sample by sample.
        std::vector<float> run (const Layer& layer, const Macros& macros, int samples = 2000)
        {
            // A local copy: the fixture's voice is not touched, and one run cannot change the
            // next.
            auto v = sampleVoice();
            std::vector<float> out;
            for (int i = 0; i < samples; ++i)
                out.push_back (layer (proc(), v, macros));
            return out;
        }

        // auraVariation is zeroed as well, because the aura sounds from it even when its amount is
        // 0.
        void silenceAllAmounts()
        {
            preset().auraAmount = 0.0f;
            preset().harmonicGlowAmount = 0.0f;
            preset().airTextureAmount = 0.0f;
            voice.auraVariation = 0.0f;
        }

        VelmoraPadVoice voice;
    };
}

TEST_F (HiddenLayers, SilentLayersReturnZeroAndLeaveTheVoiceAlone)
{
    struct Case { const char* name; float amount; };
    // Amounts at or below the layers' threshold, including a negative one, must all count as
    // silent.
    const Case cases[] = { { "zero", 0.0f }, { "at the threshold", 0.0005f }, { "negative", -1.0f } };

    for (const auto& c : cases)
        for (const auto& layer : layers)
        {
            SCOPED_TRACE (testing::Message() << layer.name << ", amount " << c.name);
            silenceAllAmounts();
            preset().auraAmount = c.amount;
            preset().harmonicGlowAmount = c.amount;
            preset().airTextureAmount = c.amount > 0.0f ? 0.0f : c.amount; // 0.6 x 0.0005 is no threshold case

            const LayerState before (voice);
            EXPECT_EQ (layer.render (proc(), voice, Macros {}), 0.0f);
            // Silent layers must not advance any phase or draw any noise.
            EXPECT_TRUE (LayerState (voice) == before);
        }
}

TEST_F (HiddenLayers, AuraSoundsFromItsPerVoiceVariationAlone)
{
    silenceAllAmounts();
    voice.auraVariation = 0.01f; // 0.08 x 0.01 clears the threshold

    const double morphBefore = voice.auraMorphPhase;
    float peak = 0.0f;
    // Over 500 samples, so a layer that starts at a zero crossing still shows a peak.
    for (int i = 0; i < 500; ++i)
        peak = std::max (peak, std::abs (Sources::aura (proc(), voice, Macros {})));
    EXPECT_GT (peak, 0.0f);
    EXPECT_NE (voice.auraMorphPhase, morphBefore);
}

TEST_F (HiddenLayers, StrengthAboveOneIsFullStrength)
{
    // amount points to the preset field under test, and layer indexes layers.
    struct Case { const char* name; float VelmoraPresetData::* amount; float full, beyond; int layer; };
    // Air's full strength is 2.0 where the others' is 1.0, so 6.0 must sound exactly as 2.0 does.
    const Case cases[] = {
        { "aura", &VelmoraPresetData::auraAmount, 1.0f, 1.7f, 0 },
        { "glow", &VelmoraPresetData::harmonicGlowAmount, 1.0f, 1.7f, 1 },
        { "air", &VelmoraPresetData::airTextureAmount, 2.0f, 6.0f, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        silenceAllAmounts();
        preset().*c.amount = c.full;
        const auto full = run (layers[c.layer].render, Macros {});
        preset().*c.amount = c.beyond;
        // Equal vectors mean the amount is clamped exactly, bit for bit.
        EXPECT_EQ (run (layers[c.layer].render, Macros {}), full);
    }
}

TEST_F (HiddenLayers, AuraCharactersBeyondTheEndsActAsTheEnds)
{
    // The Macros fields are filled by position; the values only need to make every character
    // sound.
    const Macros macros { 0.6f, 0.3f, 0.5f, 0.4f, 0.5f, 0.5f, 0.16f, 0.02f };
    std::vector<std::vector<float>> characters;
    for (int character = 0; character <= 3; ++character)
    {
        preset().auraCharacter = character;
        characters.push_back (run (Sources::aura, macros));
    }

    // -3 must sound as character 0 and 7 as character 3.
    preset().auraCharacter = -3;
    EXPECT_EQ (run (Sources::aura, macros), characters[0]);
    preset().auraCharacter = 7;
    EXPECT_EQ (run (Sources::aura, macros), characters[3]);

    // Every pair must differ, so the clamping above is not hiding characters that sound alike.
    for (size_t a = 0; a < characters.size(); ++a)
        for (size_t b = a + 1; b < characters.size(); ++b)
            EXPECT_NE (characters[a], characters[b]) << "characters " << a << " and " << b;
}

TEST_F (HiddenLayers, AuraMorphRateIsLimited)
{
    struct Case { float auraRate; float hertz; };
    // A rate of 0 or below is held at 0.004 Hz and 1000 at 0.45 Hz; at 48 kHz, 0.45 Hz moves the
    // morph by 0.45 · 2π / 48000 ≈ 5.89e-5 radians per sample.
    const Case cases[] = { { 0.0f, 0.004f }, { -5.0f, 0.004f }, { 1000.0f, 0.45f } };
    const Macros macros { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "auraRate " << c.auraRate);
        preset().auraRate = c.auraRate;
        // The phase is reset for each case, so a single call's step is what gets measured.
        voice.auraMorphPhase = 1.0;
        Sources::aura (proc(), voice, macros);
        EXPECT_NEAR (voice.auraMorphPhase, 1.0 + (double) c.hertz * velmora::twoPi / 48000.0, 1.0e-12);
    }
}

TEST_F (HiddenLayers, GlowRunsAtTheFundamentalAndLeavesTheAuraMorphAlone)
{
    preset().auraAmount = 0.0f;
    voice.auraVariation = 0.0f;
    const double morph = voice.auraMorphPhase;
    // 220 · 2π / 48000 ≈ 0.0288 radians per sample.
    const double step = 220.0 * velmora::twoPi / 48000.0;

    for (int i = 1; i <= 10; ++i)
    {
        Sources::glow (proc(), voice, Macros {});
        // Ten steps take the phase from 2.0 to about 2.29, which is under 2π, so no wrap happens
        // here.
        EXPECT_NEAR (voice.glowPhase, 2.0 + i * step, 1.0e-12);
    }
    EXPECT_EQ (voice.auraMorphPhase, morph);
}

TEST_F (HiddenLayers, AirTextureDrawsOneNoiseValuePerSample)
{
    // Each call must advance the seed by exactly one xorshiftStep.
    juce::uint32 expected = voice.noiseSeed;
    for (int i = 0; i < 5; ++i)
    {
        Sources::airTexture (proc(), voice, Macros {});
        expected = velmora::xorshiftStep (expected);
        EXPECT_EQ (voice.noiseSeed, expected);
    }
}

TEST_F (HiddenLayers, AirColourBeyondItsRangeKeepsTheFilterAtItsLimits)
{
    struct Case { float colour, sameAs; };
    // -5 must sound as colour 0, and 10 as colour 2.
    const Case cases[] = { { -5.0f, 0.0f }, { 10.0f, 2.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "colour " << c.colour);
        preset().airTextureColor = c.sameAs;
        const auto reference = run (Sources::airTexture, Macros {});
        preset().airTextureColor = c.colour;
        EXPECT_EQ (run (Sources::airTexture, Macros {}), reference);
    }

    preset().airTextureColor = 0.5f;
    // At mid colour, setting the fourth macro field to 0.9 changes the output.
    EXPECT_NE (run (Sources::airTexture, Macros {}), run (Sources::airTexture, Macros { 0, 0, 0, 0.9f, 0, 0, 0, 0 }));
}

TEST_F (HiddenLayers, LayersStayQuietAndFinite)
{
    // Settings across their whole range: the layers are a texture under the
    // oscillators and never come near full scale.
    struct Case { float amounts, colour, envAmount, macro, slow; double frequency; int character; };
    // From the frequency extremes of 20 Hz and 20000 Hz to mid settings, with the last macro field
    // positive or negative.
    const Case cases[] = {
        { 1.0f, 1.0f, 1.0f, 1.0f,  0.5f,  8000.0, 2 },
        { 1.0f, 0.0f, 1.0f, 1.0f, -0.5f,    20.0, 0 },
        { 0.5f, 0.5f, 0.0f, 0.0f,  0.0f,   440.0, 1 },
        { 1.0f, 1.0f, 1.0f, 1.0f,  0.5f, 20000.0, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "frequency " << c.frequency << " character " << c.character);
        auto& p = preset();
        p.auraAmount = p.harmonicGlowAmount = p.airTextureAmount = c.amounts;
        p.auraMorph = p.auraRate = p.harmonicTilt = p.internalMotion2 = p.slowMirrelAmount = c.amounts;
        p.airTextureColor = c.colour;
        p.env2Amount = p.env3Amount = c.envAmount;
        p.auraCharacter = c.character;
        // The last field takes c.slow, which can be negative; every other field takes c.macro.
        const Macros macros { c.macro, c.macro, c.macro, c.macro, c.macro, c.macro, c.macro, c.slow };

        for (const auto& layer : layers)
        {
            auto v = sampleVoice();
            v.frequency = c.frequency;
            // Envelopes and wander at their maximum, for the loudest settings.
            v.env2Level = v.env3Level = 1.0f;
            v.wanderCurrent = 1.0f;
            for (int i = 0; i < 20000; ++i)
            {
                const float out = layer.render (proc(), v, macros);
                ASSERT_TRUE (std::isfinite (out)) << layer.name;
                // Every one of the 20000 samples must stay finite and below 0.5 in magnitude.
                ASSERT_LT (std::abs (out), 0.5f) << layer.name;
            }
            // The phases must stay wrapped into [0, 2π) after 20000 samples, even at 20000 Hz.
            EXPECT_GE (v.glowPhase, 0.0);
            EXPECT_LT (v.glowPhase, velmora::twoPi);
            EXPECT_LT (v.auraPhaseA, velmora::twoPi);
        }
    }
}
