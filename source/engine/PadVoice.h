/*
 * Holds every piece of per-note state for one of the processor's sixteen voices: pitch, oscillator
 * phases, per-note random variation, smoothing, filter and envelope state. start fills it from a
 * preset, release moves it into its release stage, and reset returns it to idle.
 */
#pragma once

#include <array>
#include <limits>
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include "PresetData.h"

// One of the sixteen voices: everything that belongs to one sounding note.
struct VelmoraPadVoice
{
    // Sets the size of the four per-copy phase and increment arrays; start draws three values for
    // each of all 16 copies, however many actually sound.
    static constexpr int maxUnison = 16;

    // -1 means no note; reset restores it.
    int note = -1;
    float velocity = 0.0f;
    bool active = false;
    bool releasing = false;
    bool keyHeld = false;
    double age = 0.0;
    double frequency = 440.0;
    double auraPhaseA = 0.0;
    double glowPhase = 0.0;
    double shimmerPhase = 0.0;
    double subPhase = 0.0;
    double auraPhaseB = 0.0;
    double auraMorphPhase = 0.0;
    std::array<double, maxUnison> osc1Phase {};
    std::array<double, maxUnison> osc1Increment {};
    std::array<double, maxUnison> osc2Phase {};
    std::array<double, maxUnison> osc2Increment {};
    // Kept nonzero by both reset and start.
    juce::uint32 noiseSeed = 1;
    double wobblePhase = 0.0;
    double breathePhase = 0.0;
    float airNoise = 0.0f;
    float airTextureState1 = 0.0f;
    float airTextureState2 = 0.0f;
    float pan = 0.0f;
    float pulseWidthSmoothed = 0.5f;
    float cutoffSmoothed = 2000.0f;
    float resonanceSmoothed = 0.7f;
    // Set back to -1 by both reset and start.
    float lastCutoffSet = -1.0f;
    float lastResonanceSet = -1.0f;
    float wanderCurrent = 0.0f;
    float wanderTarget = 0.0f;
    float detuneCents = 0.0f;
    float panSpread = 0.0f;
    float cutoffVariation = 0.0f;
    float attackScale = 1.0f;
    float releaseScale = 1.0f;
    float auraVariation = 0.0f;
    float auraRateVariation = 0.0f;
    float env2Level = 0.0f;
    float env3Level = 0.0f;
    float alive = 0.0f;
    float aliveTarget = 0.0f;
    float ampLevel = 0.0f;
    float dcX1 = 0.0f;
    float dcY1 = 0.0f;
    float ladderStage1 = 0.0f;
    float ladderStage2 = 0.0f;
    float ladderStage3 = 0.0f;
    float ladderStage4 = 0.0f;
    // The ladder's coefficients for the cutoff, resonance and rate they were
    // last formed from; those move only on the control tick.
    float ladderCutoffUsed = std::numeric_limits<float>::quiet_NaN();
    // A quiet NaN compares unequal to every value, itself included, so no cutoff or resonance can
    // match it until coefficients are first formed.
    float ladderResonanceUsed = std::numeric_limits<float>::quiet_NaN();
    double ladderRateUsed = 0.0;
    float ladderK = 0.0f;
    float ladderQ = 0.0f;
    juce::ADSR ampEnvelope;
    // Attack, decay, sustain and release, in the order juce::ADSR::Parameters takes them. start
    // scales attack and release per note; reset leaves these unchanged.
    juce::ADSR::Parameters ampBase { 0.1f, 0.1f, 1.0f, 0.1f };
    juce::ADSR filterEnvelope;
    juce::ADSR::Parameters filterBase { 0.1f, 0.1f, 1.0f, 0.1f };
    juce::dsp::StateVariableTPTFilter<float> filterA;
    // Prepared by the processor for the current rate, and reset both by reset and on every start.
    juce::dsp::StateVariableTPTFilter<float> filterB;

    void reset();
    void start (int newNote, float newVelocity, double sampleRate,
                juce::Random& random, const VelmoraPresetData& preset);
    void release();
};
