/*
 * Builds pad presets from random draws. makeRandomPadPreset seeds a juce::Random with the given
 * seed and draws oscillator, envelope, filter, effect and modulation settings in a fixed order. It
 * then derives the macro values (orvane, mirrel, tone and the rest) from those draws, hands the
 * same generator to configureHiddenPadLayers, and flattens the result for tovrak mode when asked.
 * evolvePadPreset instead moves an existing record's fields by bounded random steps from the
 * evolveRows table, then flips a few switches by chance. createRandomPadPreset and
 * evolveCurrentPadPreset supply the seed, generator and name number from the processor's state.
 */
#include "EngineMath.h"
#include "PluginProcessor.h"

namespace
{
    using PresetData = VelmoraAudioProcessor::PresetData;

    // Every step below is single precision, one rounding per operation, and
    // the number and order of draws is part of the sound: keep both as they are.

    float rangedDraw (juce::Random& random, float lo, float hi)
    {
        // nextFloat is in [0, 1), so the result lies from lo up to just under hi, give or take
        // rounding; with 0.68..0.88 and r = 0.5 it gives 0.78.
        const float span = hi - lo;
        const float r = random.nextFloat();
        return r * span + lo;
    }

    // This is a straight-line map with no clamping, so inputs outside fromLo..fromHi land outside
    // toLo..toHi, and callers wrap it in clampUnit. With cutoff 3525 mapped from 850..6200 onto
    // 0.18..0.88: (2675 * 0.7) / 5350 + 0.18 = 0.53.
    float mapLinear (float value, float fromLo, float fromHi, float toLo, float toHi)
    {
        const float toSpan = toHi - toLo;
        const float fromSpan = fromHi - fromLo;
        return ((value - fromLo) * toSpan) / fromSpan + toLo;
    }

    // Keeps derived macro values inside 0..1.
    float clampUnit (float value) { return velmora::clampSafe (value, 0.0f, 1.0f); }

    // Moves a value by up to +-step and keeps it inside lo..hi.
    float jitter (juce::Random& random, float value, float step, float lo, float hi)
    {
        // r * 2step - step spans [-step, step). With value 0.5, step 0.1 and r = 0.25 the move is
        // -0.05, giving 0.45 before the clamp to lo..hi.
        const float r = random.nextFloat();
        const float twoSteps = step * 2.0f;
        return velmora::clampSafe ((r * twoSteps - step) + value, lo, hi);
    }

    // The classic-waveform mode carries no pad-character settings.
    void flattenForTovrakMode (PresetData& p)
    {
        // Each macro is set to the midpoint 0.5.
        for (auto* macro : { &p.orvane, &p.mirrel, &p.tone, &p.motion, &p.depth, &p.width, &p.space, &p.air, &p.warmth })
            *macro = 0.5f;

        p.infinite = false;
        p.breathe = false;
        p.ensemble = false;
        p.dimension = false;

        // Every pad-character amount is zeroed, so none of these layers contributes.
        for (auto* amount : { &p.chorusAmount, &p.ensembleAmount, &p.dimensionAmount, &p.reverbAmount,
                              &p.sparkleAmount, &p.glowAmount,
                              &p.auraAmount, &p.auraMorph, &p.harmonicGlowAmount, &p.airTextureAmount,
                              &p.env2Amount, &p.env3Amount, &p.internalMotion1, &p.internalMotion2,
                              &p.internalMotion3, &p.slowMirrelAmount, &p.voiceVariation })
            *amount = 0.0f;

        // The rate is set to a fixed value rather than zeroed.
        p.auraRate = 0.018f;
    }

    // One field evolveRows moves, with its largest step and the bounds the result is clamped to. A
    // row marked orvaneOnly is skipped in tovrak mode.
    struct JitterRow
    {
        float PresetData::* field;
        float step, lo, hi;
        bool orvaneOnly;
    };

    // Each row applied takes exactly one draw, in table order, so reordering rows changes every
    // later value. Some bounds are narrower than the ones makeRandomPadPreset draws from. A
    // unisonSpread of 30 moves to 27.2..32.8 and is then clamped to 24.
    const JitterRow evolveRows[] = {
        { &PresetData::orvane,             0.10f,  0.18f,  0.94f,  true },
        { &PresetData::mirrel,             0.12f,  0.18f,  0.92f,  true },
        { &PresetData::tone,               0.08f,  0.18f,  0.90f,  true },
        { &PresetData::motion,             0.10f,  0.16f,  0.92f,  true },
        { &PresetData::depth,              0.09f,  0.30f,  0.96f,  true },
        { &PresetData::width,              0.08f,  0.42f,  0.98f,  true },
        { &PresetData::space,              0.08f,  0.42f,  0.98f,  true },
        { &PresetData::air,                0.08f,  0.14f,  0.96f,  true },
        { &PresetData::warmth,             0.08f,  0.14f,  0.90f,  true },
        { &PresetData::osc1Fine,           0.8f,   -2.5f,  2.5f,   false },
        { &PresetData::osc2Fine,           1.2f,   -5.0f,  5.0f,   false },
        { &PresetData::oscMix,             0.08f,  0.38f,  0.68f,  false },
        { &PresetData::gain,               0.04f,  0.68f,  0.88f,  false },
        { &PresetData::pulseWidth,         0.04f,  0.38f,  0.62f,  false },
        { &PresetData::attack,             0.35f,  0.65f,  2.8f,   false },
        { &PresetData::decay,              0.3f,   0.8f,   2.8f,   false },
        { &PresetData::sustain,            0.05f,  0.68f,  1.0f,   false },
        { &PresetData::release,            0.5f,   1.4f,   4.6f,   false },
        { &PresetData::cutoff,             900.0f, 850.0f, 6200.0f, false },
        { &PresetData::resonance,          0.07f,  0.04f,  0.42f,  false },
        { &PresetData::filterEnvAmount,    0.05f,  0.04f,  0.32f,  false },
        { &PresetData::filterDrive,        0.12f,  0.0f,   0.85f,  false },
        { &PresetData::filterKeyTrack,     0.05f,  0.10f,  0.45f,  false },
        { &PresetData::unisonSpread,       2.8f,   10.0f,  24.0f,  false },
        { &PresetData::chorusRate,         0.05f,  0.06f,  0.45f,  false },
        { &PresetData::chorusDepth,        0.08f,  0.28f,  0.68f,  false },
        { &PresetData::chorusMix,          0.05f,  0.18f,  0.38f,  false },
        { &PresetData::reverbSize,         0.08f,  0.58f,  0.95f,  false },
        { &PresetData::reverbMix,          0.05f,  0.22f,  0.46f,  false },
        { &PresetData::chorusAmount,       0.10f,  0.38f,  0.92f,  true },
        { &PresetData::ensembleAmount,     0.12f,  0.0f,   0.78f,  true },
        { &PresetData::dimensionAmount,    0.12f,  0.0f,   0.76f,  true },
        { &PresetData::reverbAmount,       0.10f,  0.42f,  0.96f,  true },
        { &PresetData::sparkleAmount,      0.14f,  0.0f,   0.86f,  true },
        { &PresetData::glowAmount,         0.12f,  0.06f,  0.92f,  true },
        { &PresetData::lfo1Rate,           0.04f,  0.025f, 0.28f,  false },
        { &PresetData::lfo1Depth,          0.04f,  0.045f, 0.20f,  false },
        { &PresetData::auraAmount,         0.08f,  0.06f,  0.52f,  true },
        { &PresetData::auraMorph,          0.08f,  0.04f,  0.54f,  true },
        { &PresetData::auraRate,           0.025f, 0.008f, 0.22f,  true },
        { &PresetData::harmonicGlowAmount, 0.07f,  0.02f,  0.44f,  true },
        { &PresetData::harmonicTilt,       0.10f,  0.18f,  0.90f,  true },
        { &PresetData::airTextureAmount,   0.08f,  0.02f,  0.42f,  true },
        { &PresetData::airTextureColor,    0.10f,  0.10f,  0.96f,  true },
        { &PresetData::env2Amount,         0.08f,  0.08f,  0.58f,  true },
        { &PresetData::env2Rate,           0.10f,  0.08f,  0.92f,  true },
        { &PresetData::env3Amount,         0.08f,  0.06f,  0.52f,  true },
        { &PresetData::env3Rate,           0.10f,  0.04f,  0.82f,  true },
        { &PresetData::internalMotion1,    0.10f,  0.02f,  0.58f,  true },
        { &PresetData::internalMotion2,    0.10f,  0.02f,  0.52f,  true },
        { &PresetData::internalMotion3,    0.10f,  0.02f,  0.52f,  true },
        { &PresetData::slowMirrelAmount,   0.08f,  0.02f,  0.42f,  true },
        { &PresetData::voiceVariation,     0.08f,  0.02f,  0.40f,  true },
    };
}

VelmoraAudioProcessor::PresetData VelmoraAudioProcessor::createRandomPadPreset()
{
    // The clock is read before the system generator is asked.
    const double milliseconds = juce::Time::getMillisecondCounterHiRes();
    // The system draw fills the high 32 bits, and the millisecond count, truncated to an integer,
    // is XORed in, mostly into the low bits.
    const auto upper = (juce::uint32) juce::Random::getSystemRandom().nextInt();
    const auto seed = (juce::int64) (((juce::uint64) upper << 32) ^ (juce::uint64) (juce::int64) milliseconds);

    // Each call takes the counter's current value and advances it, so successive generated names
    // carry different numbers.
    const int number = presetNameCounter++;
    return makeRandomPadPreset (seed, number, readSwitch (ParameterIDs::tovrakMode, false));
}

VelmoraAudioProcessor::PresetData VelmoraAudioProcessor::makeRandomPadPreset (juce::int64 seed, int number,
                                                                              bool tovrakMode) const
{
    // The list has 15 entries to match nextInt (15) below, which picks an index from 0 to 14.
    static const char* const names[] = {
        "Warm Sky", "Slow Aurora", "Velvet Cloud", "Blue Distance", "Soft Cathedral", "Moon Wash", "Wide Memory",
        "Dream Voltage", "Silent Lake", "Chorus Veil", "Glass Horizon", "Deep Bloom", "Pastel Motion", "Open Air",
        "Floating Chord"
    };
    // Four values, matching the nextInt (4) that indexes them.
    static const int osc2Intervals[] = { -12, 0, 7, 12 };

    PresetData p;
    // The record keeps the seed it was drawn from.
    p.seed = seed;
    juce::Random random (seed);

    // The name is the generator's first draw, so every value after it depends on this draw
    // happening first.
    p.name = juce::String (names[random.nextInt (15)]) + " " + juce::String (number);
    p.category = "All Pads";

    p.filterBypass = false;
    p.filterMode = 0;
    p.filterModel = 0;
    p.filterSlope = 0;

    // Each rangedDraw or nextFloat here consumes one draw, so the order of these lines is part of
    // the result.
    p.gain = rangedDraw (random, 0.68f, 0.88f);
    p.pulseWidth = rangedDraw (random, 0.38f, 0.62f);
    p.pwmEnabled = false;
    p.osc1Fine = rangedDraw (random, -2.5f, 2.5f);
    p.osc2Fine = rangedDraw (random, -5.0f, 5.0f);
    p.whiteNoiseMix = rangedDraw (random, 0.002f, 0.018f);
    p.pinkNoiseMix = rangedDraw (random, 0.008f, 0.048f);
    p.noiseColor = rangedDraw (random, 0.34f, 0.74f);
    p.noiseFilterCutoff = rangedDraw (random, 5200.0f, 14000.0f);

    // Neutral starting point; most of it is drawn again below.
    p.chorus = false;
    p.reverb = false;
    p.lfo1Target = 0;
    p.lfo2Target = 0;
    p.lfo2Enabled = false;
    p.lfo2Rate = 0.15f;
    p.lfo2Depth = 0.0f;
    p.delayEnabled = false;
    p.delayTime = 0.25f;
    p.delayFeedback = 0.18f;
    p.delayMix = 0.0f;
    p.reverbSize = 0.35f;
    p.reverbDamp = 0.45f;
    p.reverbMix = 0.0f;
    p.lfo1Rate = 0.25f;
    p.lfo1Depth = 0.0f;
    p.chorusRate = 0.35f;
    p.chorusDepth = 0.25f;
    p.chorusMix = 0.0f;
    p.unisonPhaseWidth = 0.0f;
    p.unisonRandomPhaseEnabled = false;
    p.velocityToAmp = 0.0f;
    p.velocityToFilter = 0.0f;
    p.glideTime = 0.0f;
    p.softClipEnabled = true;

    // nextInt (5) gives a wave index from 0 to 4.
    p.waveType = random.nextInt (5);
    p.osc2WaveType = random.nextInt (5);
    p.osc2Coarse = osc2Intervals[random.nextInt (4)];
    p.oscMix = rangedDraw (random, 0.38f, 0.68f);
    p.attack = rangedDraw (random, 0.65f, 2.8f);
    p.decay = rangedDraw (random, 0.8f, 2.8f);
    p.sustain = rangedDraw (random, 0.68f, 1.0f);
    p.release = rangedDraw (random, 1.4f, 4.6f);
    p.cutoff = rangedDraw (random, 850.0f, 6200.0f);
    p.resonance = rangedDraw (random, 0.04f, 0.42f);
    p.filterEnvAmount = rangedDraw (random, 0.04f, 0.32f);
    p.filterDrive = rangedDraw (random, 0.0f, 0.85f);
    p.filterKeyTrack = rangedDraw (random, 0.10f, 0.45f);
    // Roughly 60% of presets get 4 voices and the rest get 8.
    p.unisonVoices = random.nextFloat() < 0.6f ? 4 : 8;

    // This overwrites the neutral value set above; the chorus and reverb fields below are
    // overwritten the same way.
    p.unisonSpread = rangedDraw (random, 13.0f, 30.0f);
    p.unisonPhaseWidth = rangedDraw (random, 0.38f, 0.84f);
    p.unisonRandomPhaseEnabled = random.nextFloat() < 0.86f;
    p.chorus = true;

    p.chorusRate = rangedDraw (random, 0.06f, 0.45f);
    p.chorusDepth = rangedDraw (random, 0.36f, 0.78f);
    p.chorusMix = rangedDraw (random, 0.24f, 0.46f);
    p.reverb = true;
    p.reverbSize = rangedDraw (random, 0.58f, 0.95f);
    p.reverbDamp = rangedDraw (random, 0.28f, 0.72f);
    p.reverbMix = rangedDraw (random, 0.28f, 0.52f);

    p.lfo1Target = 4;
    p.lfo1Rate = rangedDraw (random, 0.025f, 0.28f);
    p.lfo1Depth = rangedDraw (random, 0.07f, 0.24f);

    // The three delay draws happen only when delay is on, so this outcome shifts every later draw.
    p.delayEnabled = random.nextFloat() < 0.55f;
    if (p.delayEnabled)
    {
        p.delayTime = rangedDraw (random, 0.30f, 0.78f);
        p.delayFeedback = rangedDraw (random, 0.18f, 0.46f);
        p.delayMix = rangedDraw (random, 0.06f, 0.22f);
    }

    // The same applies here: the rate and depth draws happen only when lfo2 is enabled.
    p.lfo2Enabled = random.nextFloat() < 0.35f;
    if (p.lfo2Enabled)
    {
        p.lfo2Target = 1;
        p.lfo2Rate = rangedDraw (random, 0.04f, 0.22f);
        p.lfo2Depth = rangedDraw (random, 0.01f, 0.07f);
    }

    // The macros are derived from settings already drawn, without new draws. The cutoff of 3525
    // above gives an orvane of 0.53.
    p.orvane = clampUnit (mapLinear (p.cutoff, 850.0f, 6200.0f, 0.18f, 0.88f));
    p.mirrel = clampUnit (3.2f * p.lfo1Depth + (p.delayEnabled ? 0.18f : 0.0f));
    p.tone = clampUnit (mapLinear (p.cutoff, 850.0f, 6200.0f, 0.15f, 0.95f));
    // No clamp is needed here: tone is within 0..1, so warmth falls between 0.35 and 1.
    p.warmth = 1.0f - 0.65f * p.tone;
    p.motion = clampUnit (mapLinear (p.lfo1Rate, 0.025f, 0.28f, 0.15f, 0.85f));
    // 4 voices map to 0.55 and 8 voices map to 0.90.
    p.depth = clampUnit (mapLinear ((float) p.unisonVoices, 4.0f, 8.0f, 0.55f, 0.90f));
    p.width = clampUnit (mapLinear (p.unisonSpread, 13.0f, 30.0f, 0.50f, 0.98f));
    p.space = clampUnit (mapLinear (p.reverbMix, 0.28f, 0.52f, 0.48f, 0.96f));
    p.air = clampUnit (mapLinear (p.pinkNoiseMix, 0.008f, 0.048f, 0.10f, 0.26f) + 0.72f * p.tone);
    // chorusMix was drawn from up to 0.46, past the 0.38 end of this map. A mix of 0.46 maps to
    // 1.02, which clampUnit cuts to 1.
    p.chorusAmount = clampUnit (mapLinear (p.chorusMix, 0.18f, 0.38f, 0.46f, 0.86f));
    p.reverbAmount = clampUnit (mapLinear (p.reverbMix, 0.22f, 0.46f, 0.50f, 0.92f));
    p.chorus = true;
    p.reverb = true;

    // With 8 voices, the || short-circuits and skips the nextFloat, so the number of draws differs
    // from the 4-voice case.
    p.ensemble = p.unisonVoices > 7 || random.nextFloat() < 0.36f;
    p.ensembleAmount = p.ensemble ? rangedDraw (random, 0.30f, 0.72f) : 0.0f;

    // The same applies here: when delay is on or width exceeds 0.68, no draw is taken.
    p.dimension = p.delayEnabled || p.width > 0.68f || random.nextFloat() < 0.24f;
    p.dimensionAmount = p.dimension ? rangedDraw (random, 0.28f, 0.70f) : 0.0f;

    // The drawn base is raised by the air and space macros derived above, then clamped.
    p.sparkleAmount = clampUnit ((rangedDraw (random, 0.10f, 0.48f) + 0.18f * p.air) + 0.08f * p.space);
    p.glowAmount = clampUnit ((rangedDraw (random, 0.14f, 0.44f) + 0.24f * p.orvane) + 0.12f * p.air);

    p.infinite = false;
    p.breathe = false;

    // The hidden layers continue from the generator's current position, after every draw above.
    configureHiddenPadLayers (p, random);

    // Flattening comes last and overwrites whatever the drawn macros and amounts were.
    if (tovrakMode)
        flattenForTovrakMode (p);

    return p;
}

VelmoraAudioProcessor::PresetData VelmoraAudioProcessor::evolveCurrentPadPreset()
{
    // The captured record takes its engine fields and seed from the current preset and its macro
    // values from the host parameters.
    auto preset = captureCurrentPresetData();
    const int number = presetNameCounter++;
    // Evolving draws from the shared system generator, so the result cannot be reproduced from the
    // record's seed.
    return evolvePadPreset (std::move (preset), number, readSwitch (ParameterIDs::tovrakMode, false),
                            juce::Random::getSystemRandom());
}

VelmoraAudioProcessor::PresetData VelmoraAudioProcessor::evolvePadPreset (PresetData p, int number, bool tovrakMode,
                                                                          juce::Random& random)
{
    p.name = "Evolved Mirrel " + juce::String (number);
    p.category = "All Pads";

    // Each value moves by up to its row's step and is clamped into the row's bounds. In tovrak
    // mode only the rows not marked orvaneOnly move.
    for (const auto& row : evolveRows)
        if (! (tovrakMode && row.orvaneOnly))
            p.*row.field = jitter (random, p.*row.field, row.step, row.lo, row.hi);

    // In tovrak mode the preset returns here, before any of the switch draws below.
    if (tovrakMode)
    {
        flattenForTovrakMode (p);
        return p;
    }

    // Each toggle takes a draw whether or not it fires.
    if (random.nextFloat() < 0.18f)
        p.ensemble = ! p.ensemble;

    if (random.nextFloat() < 0.16f)
        p.dimension = ! p.dimension;

    if (random.nextFloat() < 0.12f)
    {
        // Formed in 64 bits so a character read from a file cannot overflow.
        const auto shifted = (juce::int64) p.auraCharacter + 1 + random.nextInt (3);
        // A character of 3 plus 1 plus a draw of 2 gives 6, and 6 % 4 = 2. For characters 0..3 the
        // result is always a different value in 0..3.
        p.auraCharacter = (int) (shifted % 4);
    }

    p.chorus = true;
    p.reverb = true;

    // An ensemble that is on but nearly silent gets a fresh amount of about 0.42 ± 0.1, kept
    // within 0.30..0.78.
    if (! p.ensemble)
        p.ensembleAmount = 0.0f;
    else if (p.ensembleAmount < 0.2f)
        p.ensembleAmount = velmora::clampSafe ((random.nextFloat() * 0.2f - 0.1f) + 0.42f, 0.30f, 0.78f);

    // The same rule applies to dimension, with an amount of about 0.40 ± 0.1 kept within
    // 0.28..0.76.
    if (! p.dimension)
        p.dimensionAmount = 0.0f;
    else if (p.dimensionAmount < 0.18f)
        p.dimensionAmount = velmora::clampSafe ((random.nextFloat() * 0.2f - 0.1f) + 0.40f, 0.28f, 0.76f);

    // This only turns breathe on; a breathe already on stays on. The draw is taken only when
    // motion exceeds 0.58.
    if (p.motion > 0.58f && random.nextFloat() < 0.28f)
        p.breathe = true;

    if (p.mirrel > 0.76f && random.nextFloat() < 0.2f)
        p.infinite = true;

    return p;
}
