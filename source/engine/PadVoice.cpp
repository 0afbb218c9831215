#include "PadVoice.h"

void VelmoraPadVoice::reset()
{
    const auto keptAmpBase = ampBase;
    const auto keptFilterBase = filterBase;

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

    ampBase = keptAmpBase;
    filterBase = keptFilterBase;
    ampEnvelope.reset();
    filterEnvelope.reset();
    filterA.reset();
    filterB.reset();
}

void VelmoraPadVoice::start (int, float, double, juce::Random&, const VelmoraPresetData&)
{
    // Filled in with the note start of the voice engine.
}

void VelmoraPadVoice::release()
{
    releasing = true;
    keyHeld = false;
    ampEnvelope.noteOff();
    filterEnvelope.noteOff();
}
