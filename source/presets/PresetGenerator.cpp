/*
 * Builds factory pad presets from a seeded juce::Random. makeInspiredFactoryPreset draws the
 * engine settings in a fixed order, derives the macro values from those draws, takes a few more
 * draws for on/off decisions and amounts, and then passes the record to configureHiddenPadLayers.
 * Every field depends on how many draws came before it, so reordering lines, adding a draw or
 * changing a short-circuit condition shifts every value after that point. The processor members at
 * the end build the generator from the seed, so a given seed always yields the same record.
 */
#include "PresetGenerator.h"

#include "PluginProcessor.h"

// Everything here is single precision, rounded in the order written, with no
// fused multiply-add (the build turns contraction off): the factory bank must
// come out bit for bit the same on every machine.
namespace
{
    // One draw mapped onto lo..hi; the span is formed in float from the two
    // float bounds, not from the decimal difference.
    float ranged (juce::Random& random, float lo, float hi)
    {
        // nextFloat gives [0, 1), so the result runs from lo up toward hi; for example
        // ranged(0.68, 0.88) with a draw of 0.5 gives 0.5 * 0.2f + 0.68 = 0.78, up to float
        // rounding.
        const float span = hi - lo;
        return random.nextFloat() * span + lo;
    }

    // Maps a..b linearly onto c..d with no clamping, and callers pass a != b; cutoff 3525 on
    // 850..6200 to 0.18..0.88 gives 2675 * 0.7 / 5350 + 0.18 = 0.53.
    float mapLinear (float value, float a, float b, float c, float d)
    {
        const float target = d - c;
        const float source = b - a;
        return ((value - a) * target) / source + c;
    }

    // A NaN fails both comparisons and is returned unchanged.
    float clampTo (float value, float lo, float hi)
    {
        if (value < lo)
            return lo;
        if (value > hi)
            return hi;
        return value;
    }

    float clamp01 (float value) { return clampTo (value, 0.0f, 1.0f); }

    // random.nextInt(4) indexes this table, so each of the four coarse values is picked with equal
    // chance.
    constexpr int osc2Intervals[] = { -12, 0, 7, 12 };
}

namespace velmora
{
    VelmoraPresetData makeInspiredFactoryPreset (juce::Random& random, juce::int64 seed,
                                                 const juce::String& name, const juce::String& category)
    {
        // Fields not written below keep the defaults from VelmoraPresetData, for example the delay
        // settings when delay stays off.
        VelmoraPresetData p;
        p.seed = seed;
        p.name = name;
        p.category = category;

        p.filterBypass = false;
        p.filterMode = 0;
        p.filterModel = 0;
        // Unlike the record default of 1, every factory preset uses slope 0.
        p.filterSlope = 0;

        p.gain = ranged (random, 0.68f, 0.88f);
        p.pulseWidth = ranged (random, 0.38f, 0.62f);
        p.pwmEnabled = false;
        p.osc1Fine = ranged (random, -2.5f, 2.5f);
        p.osc2Fine = ranged (random, -5.0f, 5.0f);
        p.whiteNoiseMix = ranged (random, 0.002f, 0.018f);
        p.pinkNoiseMix = ranged (random, 0.008f, 0.045f);
        p.noiseColor = ranged (random, 0.35f, 0.72f);
        p.noiseFilterCutoff = ranged (random, 5200.0f, 13500.0f);
        p.softClipEnabled = true;
        p.velocityToAmp = 0.0f;
        p.velocityToFilter = 0.0f;
        p.glideTime = 0.0f;

        // nextInt(5) yields 0 to 4.
        p.waveType = random.nextInt (5);
        p.osc2WaveType = random.nextInt (5);
        p.osc2Coarse = osc2Intervals[random.nextInt (4)];

        p.oscMix = ranged (random, 0.38f, 0.68f);
        p.attack = ranged (random, 0.65f, 2.8f);
        p.decay = ranged (random, 0.8f, 2.8f);
        p.sustain = ranged (random, 0.68f, 1.0f);
        p.release = ranged (random, 1.4f, 4.6f);
        p.cutoff = ranged (random, 850.0f, 6200.0f);
        p.resonance = ranged (random, 0.04f, 0.42f);
        p.filterEnvAmount = ranged (random, 0.04f, 0.32f);
        p.filterDrive = ranged (random, 0.0f, 0.85f);
        p.filterKeyTrack = ranged (random, 0.10f, 0.45f);

        // The two-way choice takes exactly one draw: about 60 percent of presets get 4 voices and
        // the rest get 8.
        p.unisonVoices = random.nextFloat() < 0.6f ? 4 : 8;
        p.unisonSpread = ranged (random, 13.0f, 29.0f);
        p.unisonPhaseWidth = ranged (random, 0.38f, 0.82f);
        p.unisonRandomPhaseEnabled = random.nextFloat() < 0.8f;
        p.chorus = true;

        p.chorusRate = ranged (random, 0.06f, 0.45f);
        p.chorusDepth = ranged (random, 0.36f, 0.78f);
        p.chorusMix = ranged (random, 0.24f, 0.46f);
        p.reverb = true;
        p.reverbSize = ranged (random, 0.58f, 0.95f);
        p.reverbDamp = ranged (random, 0.28f, 0.72f);
        p.reverbMix = ranged (random, 0.28f, 0.52f);

        p.delayEnabled = random.nextFloat() < 0.55f;
        // With delay off no draws are taken here, so delayTime, delayFeedback and delayMix keep
        // 0.46, 0.28 and 0.12, and every later draw lands earlier in the sequence.
        if (p.delayEnabled)
        {
            p.delayTime = ranged (random, 0.30f, 0.78f);
            p.delayFeedback = ranged (random, 0.18f, 0.46f);
            p.delayMix = ranged (random, 0.06f, 0.22f);
        }

        p.lfo1Target = 4;
        p.lfo1Rate = ranged (random, 0.025f, 0.28f);
        p.lfo1Depth = ranged (random, 0.07f, 0.24f);

        p.lfo2Enabled = random.nextFloat() < 0.35f;
        if (p.lfo2Enabled)
        {
            p.lfo2Target = 1;
            p.lfo2Rate = ranged (random, 0.04f, 0.22f);
            p.lfo2Depth = ranged (random, 0.01f, 0.07f);
        }
        else
        {
            // When LFO 2 is off, fixed values replace the record defaults of 0.1 and 0.03, and no
            // draws are taken.
            p.lfo2Target = 0;
            p.lfo2Rate = 0.15f;
            p.lfo2Depth = 0.0f;
        }

        // The macros follow from what was drawn; some source ranges differ
        // from the draw ranges on purpose, so those macros often clamp.
        p.orvane = clamp01 (mapLinear (p.cutoff, 850.0f, 6200.0f, 0.18f, 0.88f));
        // lfo1Depth spans 0.07..0.24, giving 0.224..0.768, plus 0.18 with delay, for at most
        // 0.948.
        p.mirrel = clamp01 ((3.2f * p.lfo1Depth) + (p.delayEnabled ? 0.18f : 0.0f));
        p.tone = clamp01 (mapLinear (p.cutoff, 850.0f, 6200.0f, 0.15f, 0.95f));
        // tone is already in 0..1, so warmth stays within 0.35..1 without a clamp.
        p.warmth = 1.0f - (0.65f * p.tone);
        p.motion = clamp01 (mapLinear (p.lfo1Rate, 0.025f, 0.28f, 0.15f, 0.85f));
        // unisonVoices is only 4 or 8, so depth is exactly 0.55 or 0.90.
        p.depth = clamp01 (mapLinear ((float) p.unisonVoices, 4.0f, 8.0f, 0.55f, 0.90f));
        p.width = clamp01 (mapLinear (p.unisonSpread, 13.0f, 29.0f, 0.50f, 0.98f));
        p.space = clamp01 (mapLinear (p.reverbMix, 0.28f, 0.52f, 0.48f, 0.96f));
        p.air = clamp01 (mapLinear (p.pinkNoiseMix, 0.008f, 0.045f, 0.10f, 0.26f) + (0.72f * p.tone));
        // chorusMix is drawn up to 0.46 but mapped from 0.18..0.38; 0.46 gives 0.28 * 0.4 / 0.2 +
        // 0.46 = 1.02, clamped to 1.
        p.chorusAmount = clamp01 (mapLinear (p.chorusMix, 0.18f, 0.38f, 0.46f, 0.86f));
        // reverbMix 0.52 maps to 0.30 * 0.42 / 0.24 + 0.50 = 1.025, clamped to 1.
        p.reverbAmount = clamp01 (mapLinear (p.reverbMix, 0.22f, 0.46f, 0.50f, 0.92f));

        // Decision draws are taken only where the outcome is still open.
        p.ensemble = p.unisonVoices > 7 || random.nextFloat() < 0.36f;
        // With 8 voices the || stops before the draw, so an 8-voice preset takes one draw fewer
        // here.
        p.ensembleAmount = p.ensemble ? ranged (random, 0.30f, 0.72f) : 0.0f;

        // The draw is taken only when delay is off and width is at most 0.68.
        p.dimension = p.delayEnabled || p.width > 0.68f || random.nextFloat() < 0.24f;
        p.dimensionAmount = p.dimension ? ranged (random, 0.28f, 0.70f) : 0.0f;

        p.sparkleAmount = clamp01 ((ranged (random, 0.10f, 0.46f) + (0.18f * p.air)) + (0.08f * p.space));
        p.glowAmount = clamp01 ((ranged (random, 0.14f, 0.42f) + (0.24f * p.orvane)) + (0.12f * p.air));

        // && draws only when motion exceeds 0.58; infinite likewise draws only when mirrel exceeds
        // 0.76.
        p.breathe = p.motion > 0.58f && random.nextFloat() < 0.22f;
        p.infinite = p.mirrel > 0.76f && random.nextFloat() < 0.18f;

        // The hidden layers read orvane, mirrel, motion and the other macros, so this call must
        // come after they are set.
        configureHiddenPadLayers (p, random);
        return p;
    }

    // The 17 draws happen in statement order, one nextInt followed by one ranged per field. For
    // example, auraAmount with a draw of 0.15, orvane 0.5 and space 0.6 gives 0.15 + 0.13 + 0.048
    // = 0.328.
    void configureHiddenPadLayers (VelmoraPresetData& p, juce::Random& random)
    {
        // Each term is rounded on its own and the sum runs left to right.
        const auto layer = [&random] (float lo, float hi, float k1, float m1, float k2, float m2)
        {
            return (ranged (random, lo, hi) + (k1 * m1)) + (k2 * m2);
        };

        p.auraCharacter = random.nextInt (4);
        p.auraAmount = clamp01 (layer (0.08f, 0.22f, 0.26f, p.orvane, 0.08f, p.space));
        p.auraMorph = clamp01 (layer (0.10f, 0.28f, 0.24f, p.mirrel, 0.10f, p.motion));
        // auraRate is the only field bounded to 0.008..0.22 instead of 0..1.
        p.auraRate = clampTo (layer (0.018f, 0.085f, 0.05f, p.mirrel, 0.04f, p.motion), 0.008f, 0.22f);
        p.harmonicGlowAmount = clamp01 (layer (0.05f, 0.16f, 0.18f, p.orvane, 0.12f, p.air));
        // Unlike the layer helper, the warmth term here is subtracted.
        p.harmonicTilt = clamp01 ((ranged (random, 0.30f, 0.62f) + (0.22f * p.air)) - (0.08f * p.warmth));
        p.airTextureAmount = clamp01 (layer (0.06f, 0.18f, 0.18f, p.air, 0.08f, p.motion));
        p.airTextureColor = clamp01 (layer (0.28f, 0.62f, 0.24f, p.air, 0.10f, p.tone));
        p.env2Amount = clamp01 (layer (0.14f, 0.34f, 0.10f, p.tone, 0.05f, p.air));
        p.env2Rate = clamp01 (ranged (random, 0.18f, 0.54f) + (0.10f * p.motion));
        p.env3Amount = clamp01 (layer (0.12f, 0.30f, 0.18f, p.orvane, 0.08f, p.space));
        p.env3Rate = clamp01 (layer (0.08f, 0.34f, 0.10f, p.mirrel, 0.04f, p.motion));
        p.internalMotion1 = clamp01 (layer (0.06f, 0.22f, 0.20f, p.motion, 0.08f, p.mirrel));
        p.internalMotion2 = clamp01 (layer (0.05f, 0.18f, 0.18f, p.mirrel, 0.10f, p.orvane));
        p.internalMotion3 = clamp01 (layer (0.06f, 0.20f, 0.16f, p.width, 0.14f, p.mirrel));
        p.slowMirrelAmount = clamp01 (layer (0.04f, 0.16f, 0.16f, p.mirrel, 0.06f, p.motion));
        p.voiceVariation = clamp01 (layer (0.05f, 0.16f, 0.10f, p.width, 0.14f, p.depth));
    }
}

// A fresh generator is built on each call, so the result does not depend on earlier calls.
VelmoraAudioProcessor::PresetData VelmoraAudioProcessor::makeInspiredFactoryPreset (juce::int64 seed,
                                                                                  const juce::String& name,
                                                                                  const juce::String& category) const
{
    juce::Random random (seed);
    return velmora::makeInspiredFactoryPreset (random, seed, name, category);
}

// Uses the caller's generator, so its draws continue that generator's sequence.
void VelmoraAudioProcessor::configureHiddenPadLayers (PresetData& preset, juce::Random& random) const
{
    velmora::configureHiddenPadLayers (preset, random);
}
