/*
 * Provides the one ordered walk over a preset record, handing each field to a visitor together
 * with its text name. The template takes a const or a mutable record, so the same list drives both
 * writing a record out and reading values back into one. A visitor has to accept every field type
 * used here: juce::String, float, bool, int and juce::int64. A field of VelmoraPresetData that is
 * not listed here is never visited, so it is neither written to a file nor read back, and it keeps
 * its default.
 */
#pragma once

#include "PresetData.h"

namespace velmora
{
    // The one list of the record's 92 field names, in record order: the file
    // form and every other walk over a record use it, so the order cannot drift.
    template <typename Record, typename Visitor>
    void forEachPresetField (Record& p, Visitor&& visit)
    {
        // Each string is both the property name in a tree and the attribute name in a file;
        // renaming one means files written under the old name load that field at its default.
        visit ("name", p.name);
        visit ("category", p.category);
        // The 21 fields from here through glowAmount are the values that applying a record also
        // sets on the host parameters.
        visit ("orvane", p.orvane);
        visit ("mirrel", p.mirrel);
        visit ("tone", p.tone);
        visit ("motion", p.motion);
        visit ("depth", p.depth);
        visit ("width", p.width);
        visit ("space", p.space);
        visit ("air", p.air);
        visit ("warmth", p.warmth);
        visit ("infinite", p.infinite);
        visit ("breathe", p.breathe);
        visit ("chorus", p.chorus);
        visit ("ensemble", p.ensemble);
        visit ("dimension", p.dimension);
        visit ("reverb", p.reverb);
        visit ("chorusAmount", p.chorusAmount);
        visit ("ensembleAmount", p.ensembleAmount);
        visit ("dimensionAmount", p.dimensionAmount);
        visit ("reverbAmount", p.reverbAmount);
        visit ("sparkleAmount", p.sparkleAmount);
        visit ("glowAmount", p.glowAmount);
        // The seed is the only 64-bit field, so a visitor needs a juce::int64 overload separate
        // from its int one, or the call is ambiguous or narrows.
        visit ("seed", p.seed);
        // From here to the end come the engine settings that are not host parameters.
        visit ("waveType", p.waveType);
        visit ("osc2WaveType", p.osc2WaveType);
        visit ("osc2Coarse", p.osc2Coarse);
        visit ("pulseWidth", p.pulseWidth);
        visit ("pwmEnabled", p.pwmEnabled);
        visit ("osc1Fine", p.osc1Fine);
        visit ("osc2Fine", p.osc2Fine);
        visit ("oscMix", p.oscMix);
        visit ("gain", p.gain);
        visit ("softClipEnabled", p.softClipEnabled);
        visit ("attack", p.attack);
        visit ("decay", p.decay);
        visit ("sustain", p.sustain);
        visit ("release", p.release);
        visit ("velocityToAmp", p.velocityToAmp);
        visit ("velocityToFilter", p.velocityToFilter);
        visit ("cutoff", p.cutoff);
        visit ("resonance", p.resonance);
        visit ("filterEnvAmount", p.filterEnvAmount);
        visit ("filterDrive", p.filterDrive);
        visit ("filterKeyTrack", p.filterKeyTrack);
        visit ("filterBypass", p.filterBypass);
        visit ("filterMode", p.filterMode);
        visit ("filterModel", p.filterModel);
        visit ("filterSlope", p.filterSlope);
        visit ("glideTime", p.glideTime);
        visit ("whiteNoiseMix", p.whiteNoiseMix);
        visit ("pinkNoiseMix", p.pinkNoiseMix);
        visit ("noiseColor", p.noiseColor);
        visit ("noiseFilterCutoff", p.noiseFilterCutoff);
        visit ("unisonVoices", p.unisonVoices);
        visit ("unisonSpread", p.unisonSpread);
        visit ("unisonPhaseWidth", p.unisonPhaseWidth);
        visit ("unisonRandomPhaseEnabled", p.unisonRandomPhaseEnabled);
        visit ("chorusRate", p.chorusRate);
        visit ("chorusDepth", p.chorusDepth);
        visit ("chorusMix", p.chorusMix);
        visit ("delayEnabled", p.delayEnabled);
        visit ("delayTime", p.delayTime);
        visit ("delayFeedback", p.delayFeedback);
        visit ("delayMix", p.delayMix);
        visit ("reverbSize", p.reverbSize);
        visit ("reverbDamp", p.reverbDamp);
        visit ("reverbMix", p.reverbMix);
        visit ("lfo1Rate", p.lfo1Rate);
        visit ("lfo1Depth", p.lfo1Depth);
        visit ("lfo1Target", p.lfo1Target);
        visit ("lfo2Enabled", p.lfo2Enabled);
        visit ("lfo2Rate", p.lfo2Rate);
        visit ("lfo2Depth", p.lfo2Depth);
        visit ("lfo2Target", p.lfo2Target);
        visit ("auraCharacter", p.auraCharacter);
        visit ("auraAmount", p.auraAmount);
        visit ("auraMorph", p.auraMorph);
        visit ("auraRate", p.auraRate);
        visit ("harmonicGlowAmount", p.harmonicGlowAmount);
        visit ("harmonicTilt", p.harmonicTilt);
        visit ("airTextureAmount", p.airTextureAmount);
        visit ("airTextureColor", p.airTextureColor);
        visit ("env2Amount", p.env2Amount);
        visit ("env2Rate", p.env2Rate);
        visit ("env3Amount", p.env3Amount);
        visit ("env3Rate", p.env3Rate);
        visit ("internalMotion1", p.internalMotion1);
        visit ("internalMotion2", p.internalMotion2);
        visit ("internalMotion3", p.internalMotion3);
        visit ("slowMirrelAmount", p.slowMirrelAmount);
        // A new field goes on its own line in record order, with a name that is not already used,
        // since tree properties are keyed by name.
        visit ("voiceVariation", p.voiceVariation);
    }
}
