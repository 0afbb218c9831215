#pragma once

#include <juce_core/juce_core.h>

// One pad preset. Everything that makes a sound lives here; the field order is
// also the attribute order of the preset file. Producers start from a default
// record and overwrite fields, so the defaults are defined only here.
struct VelmoraPresetData
{
    juce::String name { "Ethereal Horizons" };
    juce::String category { "All Pads" };

    // The 21 values that applying the record also sets on the host parameters.
    float orvane = 0.35f;
    float mirrel = 0.25f;
    float tone = 0.5f;
    float motion = 0.5f;
    float depth = 0.5f;
    float width = 0.5f;
    float space = 0.5f;
    float air = 0.5f;
    float warmth = 0.5f;
    bool infinite = false;
    bool breathe = false;
    bool chorus = true;
    bool ensemble = false;
    bool dimension = false;
    bool reverb = true;
    float chorusAmount = 0.64f;
    float ensembleAmount = 0.0f;
    float dimensionAmount = 0.0f;
    float reverbAmount = 0.68f;
    float sparkleAmount = 0.22f;
    float glowAmount = 0.28f;

    juce::int64 seed = 1;

    // Engine settings that are not host parameters.
    int waveType = 0;
    int osc2WaveType = 2;
    int osc2Coarse = 0;
    float pulseWidth = 0.5f;
    bool pwmEnabled = false;
    float osc1Fine = 0.0f;
    float osc2Fine = 0.0f;
    float oscMix = 0.52f;
    float gain = 0.78f;
    bool softClipEnabled = true;
    float attack = 1.35f;
    float decay = 1.2f;
    float sustain = 0.86f;
    float release = 3.2f;
    float velocityToAmp = 0.0f;
    float velocityToFilter = 0.0f;
    float cutoff = 3200.0f;
    float resonance = 0.16f;
    float filterEnvAmount = 0.12f;
    float filterDrive = 0.24f;
    float filterKeyTrack = 0.25f;
    bool filterBypass = false;
    int filterMode = 0;
    int filterModel = 0;
    int filterSlope = 1;
    float glideTime = 0.0f;
    float whiteNoiseMix = 0.02f;
    float pinkNoiseMix = 0.04f;
    float noiseColor = 0.5f;
    float noiseFilterCutoff = 9000.0f;
    int unisonVoices = 4;
    float unisonSpread = 14.0f;
    float unisonPhaseWidth = 0.42f;
    bool unisonRandomPhaseEnabled = true;
    float chorusRate = 0.16f;
    float chorusDepth = 0.44f;
    float chorusMix = 0.26f;
    bool delayEnabled = false;
    float delayTime = 0.46f;
    float delayFeedback = 0.28f;
    float delayMix = 0.12f;
    float reverbSize = 0.78f;
    float reverbDamp = 0.48f;
    float reverbMix = 0.32f;
    float lfo1Rate = 0.08f;
    float lfo1Depth = 0.1f;
    int lfo1Target = 4;
    bool lfo2Enabled = false;
    float lfo2Rate = 0.1f;
    float lfo2Depth = 0.03f;
    int lfo2Target = 0;
    int auraCharacter = 0;
    float auraAmount = 0.18f;
    float auraMorph = 0.18f;
    float auraRate = 0.045f;
    float harmonicGlowAmount = 0.12f;
    float harmonicTilt = 0.5f;
    float airTextureAmount = 0.14f;
    float airTextureColor = 0.44f;
    float env2Amount = 0.22f;
    float env2Rate = 0.26f;
    float env3Amount = 0.18f;
    float env3Rate = 0.15f;
    float internalMotion1 = 0.14f;
    float internalMotion2 = 0.1f;
    float internalMotion3 = 0.12f;
    float slowMirrelAmount = 0.1f;
    float voiceVariation = 0.12f;
};
