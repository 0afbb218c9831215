/*
 * Holds the life of one pad note. reset returns a voice to idle and keeps its envelope settings.
 * start takes a fixed run of values from the shared generator to seed its phases and per-note
 * variations, then sets up and triggers both envelopes. release sends both envelopes into their
 * release stage. start reads ampBase and filterBase, so those must already hold the preset's
 * values before a note begins.
 */
#include "PadVoice.h"

#include "EngineMath.h"
#include "PortableMath.h"

void VelmoraPadVoice::reset()
{
    // The envelope settings (ampBase, filterBase) belong to the preset and stay.
    note = -1;
    velocity = 0.0f;
    active = releasing = keyHeld = false;
    age = 0.0;
    frequency = 440.0;
    auraPhaseA = glowPhase = shimmerPhase = subPhase = auraPhaseB = auraMorphPhase = 0.0;
    osc1Phase.fill (0.0);
    osc1Increment.fill (0.0);
    osc2Phase.fill (0.0);
    osc2Increment.fill (0.0);
    // A nonzero seed, as start also guarantees.
    noiseSeed = 1;
    wobblePhase = breathePhase = 0.0;
    airNoise = airTextureState1 = airTextureState2 = 0.0f;
    pan = 0.0f;
    pulseWidthSmoothed = 0.5f;
    cutoffSmoothed = 2000.0f;
    resonanceSmoothed = 0.7f;
    lastCutoffSet = lastResonanceSet = -1.0f;
    wanderCurrent = wanderTarget = 0.0f;
    detuneCents = panSpread = cutoffVariation = 0.0f;
    attackScale = releaseScale = 1.0f;
    auraVariation = auraRateVariation = 0.0f;
    env2Level = env3Level = 0.0f;
    alive = aliveTarget = ampLevel = 0.0f;
    dcX1 = dcY1 = 0.0f;
    ladderStage1 = ladderStage2 = ladderStage3 = ladderStage4 = 0.0f;

    ampEnvelope.reset();
    filterEnvelope.reset();
    filterA.reset();
    filterB.reset();
}

namespace
{
    // One nextFloat() draw mapped to -1..1 in single precision.
    float nextBipolar (juce::Random& random)
    {
        // nextFloat lies in 0..1 (excluding 1), so the result lies in -1..1 (excluding 1); a draw
        // of 0.25 gives -0.5.
        return 2.0f * random.nextFloat() - 1.0f;
    }
}

void VelmoraPadVoice::start (int newNote, float newVelocity, double sampleRate,
                             juce::Random& random, const VelmoraPresetData& preset)
{
    note = newNote;
    // Velocity is held to 0..1 whatever the caller passes.
    velocity = velmora::clampSafe (newVelocity, 0.0f, 1.0f);
    active = true;
    releasing = false;
    keyHeld = true;
    age = 0.0;
    // Equal-tempered pitch with note 69 at 440 Hz: note 81 gives 880 Hz and note 57 gives 220 Hz.
    frequency = 440.0 * velmora::portable::exp2 ((newNote - 69) / 12.0);

    pulseWidthSmoothed = 0.5f;
    lastCutoffSet = lastResonanceSet = -1.0f;
    aliveTarget = 1.0f;
    ampLevel = 0.0f;
    dcX1 = dcY1 = 0.0f;
    ladderStage1 = ladderStage2 = ladderStage3 = ladderStage4 = 0.0f;

    // Every note start takes exactly 67 values from the generator, in this
    // order: a preset's later notes depend on it.
    auraPhaseA = velmora::twoPi * random.nextDouble();
    glowPhase = velmora::twoPi * random.nextDouble();
    shimmerPhase = velmora::twoPi * random.nextDouble();
    subPhase = velmora::twoPi * random.nextDouble();
    auraPhaseB = velmora::twoPi * random.nextDouble();
    auraMorphPhase = velmora::twoPi * random.nextDouble();

    for (size_t k = 0; k < (size_t) maxUnison; ++k)
    {
        osc1Phase[k] = velmora::twoPi * random.nextDouble();
        osc1Increment[k] = 0.0;
        osc2Increment[k] = 0.0;
        osc2Phase[k] = velmora::twoPi * random.nextDouble();
        random.nextFloat(); // keeps the draw count of each copy at three
    }

    // nextInt gives 0..2147483645, so the seed lies in 1..2147483646 and is never zero.
    noiseSeed = (juce::uint32) random.nextInt (2147483646) + 1u;

    wobblePhase = velmora::twoPi * random.nextDouble();
    airNoise = airTextureState1 = airTextureState2 = 0.0f;
    breathePhase = velmora::twoPi * random.nextDouble();

    pan = nextBipolar (random);

    const float variation = velmora::clampSafe (preset.voiceVariation, 0.0f, 1.0f);
    // Each spread has a floor that applies even at zero variation: detune is within ±0.5 cents at
    // variation 0 and within ±5.5 cents at variation 1.
    detuneCents = nextBipolar (random) * (5.0f * variation + 0.5f);
    panSpread = nextBipolar (random) * (0.1f * variation + 0.01f);
    cutoffVariation = nextBipolar (random) * (0.055f * variation + 0.005f);
    attackScale = 1.0f + nextBipolar (random) * (0.12f * variation + 0.015f);
    releaseScale = 1.0f + nextBipolar (random) * (0.16f * variation + 0.02f);
    auraVariation = nextBipolar (random) * (0.24f * variation + 0.02f);
    auraRateVariation = nextBipolar (random) * (0.18f * variation + 0.01f);

    wanderCurrent = nextBipolar (random);
    wanderTarget = nextBipolar (random);
    env2Level = env3Level = 0.0f;

    ampEnvelope.setSampleRate (sampleRate);
    filterEnvelope.setSampleRate (sampleRate);

    // With the default attack of 0.1 s and variation 1, attackScale lies in 0.865..1.135, so
    // attack lies in about 0.087..0.114 s. The clamp bounds attack to 0.001..12 s and release to
    // 0.05..18 s.
    const float attack = velmora::clampSafe (ampBase.attack * attackScale, 0.001f, 12.0f);
    const float releaseTime = velmora::clampSafe (ampBase.release * releaseScale, 0.05f, 18.0f);

    // Reset first so that the new parameters apply to an idle envelope and no
    // stage of the previous note carries over.
    ampEnvelope.reset();
    filterEnvelope.reset();
    ampEnvelope.setParameters ({ attack, ampBase.decay, ampBase.sustain, releaseTime });
    // The filter envelope uses the amp envelope's scaled attack and release, with its own decay
    // and sustain.
    filterEnvelope.setParameters ({ attack, filterBase.decay, filterBase.sustain, releaseTime });

    filterA.reset();
    filterB.reset();

    ampEnvelope.noteOn();
    filterEnvelope.noteOn();
}

void VelmoraPadVoice::release()
{
    // active stays set, so the voice keeps sounding through its release stage.
    releasing = true;
    keyHeld = false;
    ampEnvelope.noteOff();
    filterEnvelope.noteOff();
}
