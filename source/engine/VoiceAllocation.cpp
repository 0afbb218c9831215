/*
 * Turns MIDI events into voice starts and releases, and sets each voice's oscillator phases and
 * increments from the clamped preset. A note-on takes the first inactive voice or else steals one,
 * loads envelopes and smoothed values from the preset, then computes per-copy increments in
 * updateVoicePhaseDelta. panicPadVoices silences everything at once: voices, modulator phases,
 * noise and pink filter state, gain and effects, with the two xorshift generators reseeded from
 * the millisecond counter.
 */
#include "PluginProcessor.h"

#include "EngineMath.h"
#include "PortableMath.h"

void VelmoraAudioProcessor::handleMidi (const juce::MidiBuffer& midiMessages, bool startNotes)
{
    for (const auto metadata : midiMessages)
    {
        // Only channel messages are acted upon. Longer events (system
        // exclusive) are skipped before a MidiMessage is built, because
        // building one of those would allocate on the audio thread.
        if (metadata.numBytes > 3)
            continue;

        // Every event takes effect at the start of the block; the channel is
        // ignored.
        const juce::MidiMessage message (metadata.data, metadata.numBytes);

        if (message.isNoteOn())
        {
            // With startNotes false, note-ons are dropped while releases still act.
            if (startNotes)
                startPadVoice (message.getNoteNumber(), message.getFloatVelocity());
        }
        else if (message.isNoteOff())
        {
            releasePadVoice (message.getNoteNumber());
        }
        else if (message.isAllNotesOff() || message.isAllSoundOff())
        {
            for (auto& voice : padVoices)
                voice.release();
        }
    }
}

void VelmoraAudioProcessor::startPadVoice (int note, float velocity)
{
    PadVoice* chosen = nullptr;

    for (auto& voice : padVoices)
    {
        if (! voice.active)
        {
            chosen = &voice;
            break;
        }
    }

    if (chosen == nullptr)
    {
        // No free voice: the one with the greatest age is stolen; on a tie the earliest stays,
        // since only a strictly greater age replaces it.
        chosen = &padVoices.front();
        for (auto& voice : padVoices)
            if (voice.age > chosen->age)
                chosen = &voice;
    }

    auto& voice = *chosen;
    const auto& preset = clampedPadPreset;

    voice.ampBase = { preset.attack, preset.decay, preset.sustain, preset.release };
    voice.filterBase = voice.ampBase;

    voice.start (note, velocity, currentSampleRate, engineRandom, preset);

    // Smoothed values start at their targets rather than gliding from what the reused voice held.
    voice.pulseWidthSmoothed = preset.pulseWidth;
    voice.cutoffSmoothed = preset.cutoff;
    voice.resonanceSmoothed = preset.resonance;

    if (! preset.unisonRandomPhaseEnabled)
    {
        if (preset.unisonVoices <= 1)
        {
            voice.osc1Phase[0] = 0.0;
            voice.osc2Phase[0] = 0.0;
        }
        else
        {
            const int copies = juce::jmin (preset.unisonVoices, PadVoice::maxUnison);
            for (int k = 0; k < copies; ++k)
            {
                // Phases spread evenly across unisonPhaseWidth of a cycle, centred on zero: with 3
                // copies and width 1, k = 0, 1, 2 give -pi, 0 and pi.
                const double phase = ((double) k / (double) (copies - 1) - 0.5) * velmora::twoPi
                                     * (double) preset.unisonPhaseWidth;
                voice.osc1Phase[(size_t) k] = phase;
                voice.osc2Phase[(size_t) k] = 1.37 * phase;
            }
        }
    }

    // Reads voice.frequency and detuneCents as start() left them.
    updateVoicePhaseDelta (voice);
}

void VelmoraAudioProcessor::releasePadVoice (int note)
{
    // Every active voice on the note is released, so voices stacked by repeated note-ons end
    // together.
    for (auto& voice : padVoices)
        if (voice.active && voice.note == note)
            voice.release();
}

juce::uint32 VelmoraAudioProcessor::reseedXorshift (juce::uint32 counter, juce::uint32 constant) noexcept
{
    // A xorshift never leaves the state 0, so that one result is replaced.
    const auto state = counter ^ constant;
    return state != 0 ? state : constant;
}

void VelmoraAudioProcessor::panicPadVoices()
{
    for (auto& voice : padVoices)
        voice.reset();

    lfo1Phase = lfo2Phase = 0.0;
    slowPhaseB = slowPhaseA = 0.0;
    sparklePhase = sparklePhaseInc = 0.0;
    sparkleAmp = sparklePan = 0.0f;
    sparkleCountdown = 0;

    noiseState = reseedXorshift (juce::Time::getMillisecondCounter(), 0x2468ace1u);
    sparkleRng = reseedXorshift (juce::Time::getMillisecondCounter(), 0x13579bdfu);

    pinkB0 = pinkB1 = pinkB2 = 0.0f;

    smoothedGain = masterGainOf (clampedPadPreset);

    chorusEffect.reset();
    delayLineLeft.reset();
    delayLineRight.reset();
    noiseFilter.reset();
    reverbEffect.reset();
}

void VelmoraAudioProcessor::updateVoicePhaseDelta (PadVoice& voice)
{
    const auto& preset = clampedPadPreset;
    // At least one copy, even for unisonVoices of 0 or less.
    const int copies = juce::jlimit (1, PadVoice::maxUnison, preset.unisonVoices);

    const float detuneSemitones = preset.osc1Fine / 100.0f + voice.detuneCents / 100.0f;
    const float osc2Semitones = (float) preset.osc2Coarse + preset.osc2Fine / 100.0f;

    for (int k = 0; k < copies; ++k)
    {
        // Cents run linearly from -unisonSpread to +unisonSpread: 3 copies at spread 20 get -20, 0
        // and +20.
        const double spreadCents = preset.unisonVoices >= 2
                                       ? (2.0 * k / (double) (copies - 1) - 1.0) * (double) preset.unisonSpread
                                       : 0.0;
        const float osc1Semitones = (float) (spreadCents / 100.0) + detuneSemitones;
        const double frequency = voice.frequency * velmora::portable::exp2 (osc1Semitones / 12.0);

        // Radians per sample: 440 Hz at 48 kHz gives about 0.0576.
        voice.osc1Increment[(size_t) k] = velmora::twoPi * frequency / currentSampleRate;
        voice.osc2Increment[(size_t) k] = frequency * velmora::portable::exp2 (osc2Semitones / 12.0) * velmora::twoPi
                                          / currentSampleRate;
    }

    // Copies beyond the current count get zero increment, so copies left from a larger unison
    // count stop advancing.
    for (int k = copies; k < PadVoice::maxUnison; ++k)
    {
        voice.osc1Increment[(size_t) k] = 0.0;
        voice.osc2Increment[(size_t) k] = 0.0;
    }
}
