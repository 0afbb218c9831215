/*
 * Pushes the pad preset into the engine's objects: it stores a range-clamped copy, then configures
 * the chorus, reverb, noise filter and every pad voice's envelopes and filters from that copy.
 * Voices already sounding also get their phase increment recomputed.
 */
#include "PluginProcessor.h"

#include "EngineMath.h"
#include "EngineRanges.h"

namespace
{
    // The framework's chorus takes rates from 0 up to, but not including, 100 Hz.
    constexpr float highestChorusRate = 99.9f;

    // Filters stay stable only below half the sample rate; keep a margin.
    float highestCutoffFor (double sampleRate)
    {
        // Example: at 44100 Hz the cap is 21609 Hz.
        return (float) (0.49 * sampleRate);
    }
}

void VelmoraAudioProcessor::syncTovrakEngineFromPad()
{
    // The clamped copy is also what processPadEffects and updateTovrakNoiseFilter read, so it is
    // stored first.
    clampedPadPreset = velmora::clampToEngineRanges (currentPadPreset);
    const auto& preset = clampedPadPreset;

    // Values read from preset files are clamped to what the framework objects
    // accept.
    chorusEffect.setRate (velmora::clampSafe (preset.chorusRate, 0.0f, highestChorusRate));
    chorusEffect.setDepth (velmora::clampSafe (preset.chorusDepth, 0.0f, 1.0f));
    chorusEffect.setMix (1.0f);

    reverbParameters.roomSize = velmora::clampSafe (preset.reverbSize, 0.0f, 1.0f);
    reverbParameters.damping = velmora::clampSafe (preset.reverbDamp, 0.0f, 1.0f);
    reverbParameters.wetLevel = 1.0f;
    reverbParameters.dryLevel = 0.0f;
    reverbParameters.width = 1.0f;
    reverbParameters.freezeMode = 0.0f;
    reverbEffect.setParameters (reverbParameters);

    updateTovrakNoiseFilter();

    using FilterType = juce::dsp::StateVariableTPTFilterType;
    auto filterType = FilterType::lowpass;
    // Only filter model 0 honours the mode (1 band-pass, 2 high-pass); every other combination is
    // low-pass.
    if (preset.filterModel == 0 && preset.filterMode == 1)
        filterType = FilterType::bandpass;
    else if (preset.filterModel == 0 && preset.filterMode == 2)
        filterType = FilterType::highpass;

    // Clamped to 20..20000 Hz, then capped below half the rate: at 32 kHz a 20000 Hz preset cutoff
    // becomes 15680 Hz.
    const float cutoff = juce::jmin (velmora::clampSafe (preset.cutoff, 20.0f, 20000.0f),
                                     highestCutoffFor (currentSampleRate));
    // Resonance has a floor of 0.01 but no upper bound here.
    const float resonance = preset.resonance > 0.01f ? preset.resonance : 0.01f;

    for (auto& voice : padVoices)
    {
        voice.ampBase = { preset.attack, preset.decay, preset.sustain, preset.release };
        voice.ampEnvelope.setParameters (voice.ampBase);
        // The filter envelope takes the same attack, decay, sustain and release as the amplitude
        // envelope.
        voice.filterBase = voice.ampBase;
        voice.filterEnvelope.setParameters (voice.filterBase);

        voice.filterA.setType (filterType);
        voice.filterB.setType (filterType);
        voice.filterA.setCutoffFrequency (cutoff);
        voice.filterB.setCutoffFrequency (cutoff);
        voice.filterA.setResonance (resonance);
        voice.filterB.setResonance (resonance);

        if (voice.active)
            updateVoicePhaseDelta (voice);
    }
}

void VelmoraAudioProcessor::updateTovrakNoiseFilter()
{
    const float cutoff = juce::jmin (velmora::clampSafe (clampedPadPreset.noiseFilterCutoff, 20.0f, 20000.0f),
                                     highestCutoffFor (currentSampleRate));

    noiseFilter.setType (juce::dsp::StateVariableTPTFilterType::lowpass);
    noiseFilter.setCutoffFrequency (cutoff);
    noiseFilter.setResonance (0.7f);
}
