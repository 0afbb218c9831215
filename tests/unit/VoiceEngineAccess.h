/*
 * Gives unit tests a way into the processor's voice, MIDI and sync code, and helpers for checking
 * that voices and modulators have been put back to rest. Each static member of the specialization
 * forwards to the processor passed by reference, so tests can drive note start, release and panic
 * directly. scribbleOnModulators and modulatorsAtRest work as a pair: write known nonzero values,
 * run the code under test, then check that every one reads zero again. expectIdleVoice and
 * sameEnvelopeSettings compare a voice or envelope settings field by field.
 */
#pragma once

#include "TestAccess.h"

// Reaches the voice, MIDI and sync members of the processor.
struct VoiceEngineTag {};

// The empty tag type selects this specialization, so other tags can expose other parts of the
// processor without clashing.
template <>
struct VelmoraTestAccess<VoiceEngineTag>
{
    using P = VelmoraAudioProcessor;

    static void handleMidi (P& p, const juce::MidiBuffer& midi) { p.handleMidi (midi); }
    static void startPadVoice (P& p, int note, float velocity) { p.startPadVoice (note, velocity); }
    static void releasePadVoice (P& p, int note) { p.releasePadVoice (note); }
    static void panicPadVoices (P& p) { p.panicPadVoices(); }
    static void updateVoicePhaseDelta (P& p, P::PadVoice& voice) { p.updateVoicePhaseDelta (voice); }
    static void syncTovrakEngineFromPad (P& p) { p.syncTovrakEngineFromPad(); }
    // Static and needs no processor instance; it returns whatever the processor's own
    // reseedXorshift gives for the same counter and constant.
    static juce::uint32 reseedXorshift (juce::uint32 counter, juce::uint32 constant)
    {
        return P::reseedXorshift (counter, constant);
    }

    // auto& returns references to the live effect members, so a test can inspect or change the
    // processor's own objects rather than copies.
    static auto& reverb (P& p) { return p.reverbEffect; }
    static auto& delayLeft (P& p) { return p.delayLineLeft; }
    static auto& delayRight (P& p) { return p.delayLineRight; }

    // Every modulator and noise member that a panic returns to its start.
    static void scribbleOnModulators (P& p)
    {
        // Every value is nonzero, so a field the code under test skips keeps its scribbled value.
        // For example, lfo1Phase would stay 1.0 and make modulatorsAtRest return false.
        p.lfo1Phase = p.lfo2Phase = 1.0;
        p.slowPhaseA = p.slowPhaseB = 2.0;
        p.sparklePhase = p.sparklePhaseInc = 0.5;
        p.sparkleAmp = p.sparklePan = 0.25f;
        p.sparkleCountdown = 17;
        p.pinkB0 = p.pinkB1 = p.pinkB2 = 0.125f;
    }

    // Exact equality is deliberate, so any leftover residue, however small, counts as not at rest.
    static bool modulatorsAtRest (const P& p)
    {
        return p.lfo1Phase == 0.0 && p.lfo2Phase == 0.0 && p.slowPhaseA == 0.0 && p.slowPhaseB == 0.0
            && p.sparklePhase == 0.0 && p.sparklePhaseInc == 0.0 && p.sparkleAmp == 0.0f
            && p.sparklePan == 0.0f && p.sparkleCountdown == 0
            && p.pinkB0 == 0.0f && p.pinkB1 == 0.0f && p.pinkB2 == 0.0f;
    }
};

using VoiceEngine = VelmoraTestAccess<VoiceEngineTag>;

#include <gtest/gtest.h>

// A voice at rest: every field as a freshly built voice holds it.
inline void expectIdleVoice (const VelmoraPadVoice& v)
{
    // A default-built voice is the reference for most fields. The remaining fields are checked
    // against literal values, which pins those values even if the defaults change.
    const VelmoraPadVoice fresh;
    EXPECT_EQ (v.note, fresh.note);
    EXPECT_EQ (v.velocity, fresh.velocity);
    EXPECT_EQ (v.active, fresh.active);
    EXPECT_EQ (v.releasing, fresh.releasing);
    EXPECT_EQ (v.keyHeld, fresh.keyHeld);
    EXPECT_EQ (v.age, fresh.age);
    EXPECT_EQ (v.frequency, fresh.frequency);
    EXPECT_EQ (v.auraPhaseA, 0.0);
    EXPECT_EQ (v.glowPhase, 0.0);
    EXPECT_EQ (v.shimmerPhase, 0.0);
    EXPECT_EQ (v.subPhase, 0.0);
    EXPECT_EQ (v.auraPhaseB, 0.0);
    EXPECT_EQ (v.auraMorphPhase, 0.0);
    EXPECT_EQ (v.osc1Phase, fresh.osc1Phase);
    EXPECT_EQ (v.osc1Increment, fresh.osc1Increment);
    EXPECT_EQ (v.osc2Phase, fresh.osc2Phase);
    EXPECT_EQ (v.osc2Increment, fresh.osc2Increment);
    EXPECT_EQ (v.noiseSeed, 1u);
    EXPECT_EQ (v.wobblePhase, 0.0);
    EXPECT_EQ (v.breathePhase, 0.0);
    EXPECT_EQ (v.airNoise, 0.0f);
    EXPECT_EQ (v.airTextureState1, 0.0f);
    EXPECT_EQ (v.airTextureState2, 0.0f);
    EXPECT_EQ (v.pan, 0.0f);
    EXPECT_EQ (v.pulseWidthSmoothed, 0.5f);
    EXPECT_EQ (v.cutoffSmoothed, 2000.0f);
    EXPECT_EQ (v.resonanceSmoothed, 0.7f);
    EXPECT_EQ (v.lastCutoffSet, -1.0f);
    EXPECT_EQ (v.lastResonanceSet, -1.0f);
    EXPECT_EQ (v.wanderCurrent, 0.0f);
    EXPECT_EQ (v.wanderTarget, 0.0f);
    EXPECT_EQ (v.detuneCents, 0.0f);
    EXPECT_EQ (v.panSpread, 0.0f);
    EXPECT_EQ (v.cutoffVariation, 0.0f);
    EXPECT_EQ (v.attackScale, 1.0f);
    EXPECT_EQ (v.releaseScale, 1.0f);
    EXPECT_EQ (v.auraVariation, 0.0f);
    EXPECT_EQ (v.auraRateVariation, 0.0f);
    EXPECT_EQ (v.env2Level, 0.0f);
    EXPECT_EQ (v.env3Level, 0.0f);
    EXPECT_EQ (v.alive, 0.0f);
    EXPECT_EQ (v.aliveTarget, 0.0f);
    EXPECT_EQ (v.ampLevel, 0.0f);
    EXPECT_EQ (v.dcX1, 0.0f);
    EXPECT_EQ (v.dcY1, 0.0f);
    EXPECT_EQ (v.ladderStage1, 0.0f);
    EXPECT_EQ (v.ladderStage2, 0.0f);
    EXPECT_EQ (v.ladderStage3, 0.0f);
    EXPECT_EQ (v.ladderStage4, 0.0f);
    // juce::ADSR reports inactive only when idle, so a voice still mid-release fails here.
    EXPECT_FALSE (v.ampEnvelope.isActive());
    EXPECT_FALSE (v.filterEnvelope.isActive());
}

// Exact comparison of all four ADSR fields, so even a tiny change in one of them counts as
// different settings.
inline bool sameEnvelopeSettings (const juce::ADSR::Parameters& a, const juce::ADSR::Parameters& b)
{
    return a.attack == b.attack && a.decay == b.decay && a.sustain == b.sustain && a.release == b.release;
}
