/*
 * Test helpers that turn a VelmoraPresetData record into an ordered list of named text values, so
 * two records compare exactly, field by field. describeFields builds that list by hand, with
 * floatBits giving each float as its bit pattern. makeOddPreset builds a record in which each
 * float, integer and flag is set by its own rule. Tests round-trip that record, convert both ends
 * with describeFields, and compare the vectors with FieldValue's operator== and PrintTo.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "PresetData.h"

namespace velmora::test
{
    // Says how a value was turned into text, so a reader of a stored property can check it has the
    // matching type; seed is kept apart from integer because it is a 64-bit value.
    enum class FieldKind { text, real, integer, flag, seed };

    // One field of a record with its exact value as text (a float as its bit
    // pattern), so two records compare bit for bit, field by field.
    struct FieldValue
    {
        std::string name;
        FieldKind kind;
        std::string value;

        // All three parts must match, so a right value under the wrong name or kind still fails;
        // EXPECT_EQ on two vectors of fields uses this.
        bool operator== (const FieldValue& other) const
        {
            return name == other.name && kind == other.kind && value == other.value;
        }
    };

    // Googletest finds this overload by argument-dependent lookup and uses it to print a field in
    // a failure message, as for example cutoff=0x3f800000.
    inline void PrintTo (const FieldValue& field, std::ostream* os)
    {
        *os << field.name << "=" << field.value;
    }

    // Exact text for a float, so -0.0f (0x80000000) and 0.0f (0x00000000) differ, and a NaN equals
    // itself, neither of which holds under float ==.
    inline std::string floatBits (float value)
    {
        std::uint32_t bits = 0;
        // The bytes are copied with memcpy to read the float's bits as an integer without breaking
        // type aliasing rules; float and uint32_t are both four bytes here.
        std::memcpy (&bits, &value, sizeof bits);
        char text[16];
        // "0x" plus eight hex digits plus the terminator is 11 characters, inside the 16-byte
        // buffer; 1.0f gives "0x3f800000".
        std::snprintf (text, sizeof text, "0x%08x", bits);
        return text;
    }

    // Written out by hand in the record's field order, independently of the
    // production code, so a field written under the wrong name shows up.
    inline std::vector<FieldValue> describeFields (const VelmoraPresetData& p)
    {
        using K = FieldKind;
        // Short converters keep each table entry to one line; strings become UTF-8 std::string,
        // flags "1" or "0", and ints plain decimals.
        const auto s = [] (const juce::String& v) { return v.toStdString(); };
        const auto f = [] (float v) { return floatBits (v); };
        const auto i = [] (int v) { return std::to_string (v); };
        const auto b = [] (bool v) { return std::string (v ? "1" : "0"); };

        // The list order is the order the XML tests expect for tree properties and XML attributes,
        // and those tests assert 92 entries.
        return {
            { "name", K::text, s (p.name) }, { "category", K::text, s (p.category) },
            { "orvane", K::real, f (p.orvane) }, { "mirrel", K::real, f (p.mirrel) }, { "tone", K::real, f (p.tone) },
            { "motion", K::real, f (p.motion) }, { "depth", K::real, f (p.depth) }, { "width", K::real, f (p.width) },
            { "space", K::real, f (p.space) }, { "air", K::real, f (p.air) }, { "warmth", K::real, f (p.warmth) },
            { "infinite", K::flag, b (p.infinite) }, { "breathe", K::flag, b (p.breathe) },
            { "chorus", K::flag, b (p.chorus) }, { "ensemble", K::flag, b (p.ensemble) },
            { "dimension", K::flag, b (p.dimension) }, { "reverb", K::flag, b (p.reverb) },
            { "chorusAmount", K::real, f (p.chorusAmount) }, { "ensembleAmount", K::real, f (p.ensembleAmount) },
            { "dimensionAmount", K::real, f (p.dimensionAmount) }, { "reverbAmount", K::real, f (p.reverbAmount) },
            { "sparkleAmount", K::real, f (p.sparkleAmount) }, { "glowAmount", K::real, f (p.glowAmount) },
            { "seed", K::seed, std::to_string (p.seed) },
            { "waveType", K::integer, i (p.waveType) }, { "osc2WaveType", K::integer, i (p.osc2WaveType) },
            { "osc2Coarse", K::integer, i (p.osc2Coarse) }, { "pulseWidth", K::real, f (p.pulseWidth) },
            { "pwmEnabled", K::flag, b (p.pwmEnabled) }, { "osc1Fine", K::real, f (p.osc1Fine) },
            { "osc2Fine", K::real, f (p.osc2Fine) }, { "oscMix", K::real, f (p.oscMix) }, { "gain", K::real, f (p.gain) },
            { "softClipEnabled", K::flag, b (p.softClipEnabled) }, { "attack", K::real, f (p.attack) },
            { "decay", K::real, f (p.decay) }, { "sustain", K::real, f (p.sustain) }, { "release", K::real, f (p.release) },
            { "velocityToAmp", K::real, f (p.velocityToAmp) }, { "velocityToFilter", K::real, f (p.velocityToFilter) },
            { "cutoff", K::real, f (p.cutoff) }, { "resonance", K::real, f (p.resonance) },
            { "filterEnvAmount", K::real, f (p.filterEnvAmount) }, { "filterDrive", K::real, f (p.filterDrive) },
            { "filterKeyTrack", K::real, f (p.filterKeyTrack) }, { "filterBypass", K::flag, b (p.filterBypass) },
            { "filterMode", K::integer, i (p.filterMode) }, { "filterModel", K::integer, i (p.filterModel) },
            { "filterSlope", K::integer, i (p.filterSlope) }, { "glideTime", K::real, f (p.glideTime) },
            { "whiteNoiseMix", K::real, f (p.whiteNoiseMix) }, { "pinkNoiseMix", K::real, f (p.pinkNoiseMix) },
            { "noiseColor", K::real, f (p.noiseColor) }, { "noiseFilterCutoff", K::real, f (p.noiseFilterCutoff) },
            { "unisonVoices", K::integer, i (p.unisonVoices) }, { "unisonSpread", K::real, f (p.unisonSpread) },
            { "unisonPhaseWidth", K::real, f (p.unisonPhaseWidth) },
            { "unisonRandomPhaseEnabled", K::flag, b (p.unisonRandomPhaseEnabled) },
            { "chorusRate", K::real, f (p.chorusRate) }, { "chorusDepth", K::real, f (p.chorusDepth) },
            { "chorusMix", K::real, f (p.chorusMix) }, { "delayEnabled", K::flag, b (p.delayEnabled) },
            { "delayTime", K::real, f (p.delayTime) }, { "delayFeedback", K::real, f (p.delayFeedback) },
            { "delayMix", K::real, f (p.delayMix) }, { "reverbSize", K::real, f (p.reverbSize) },
            { "reverbDamp", K::real, f (p.reverbDamp) }, { "reverbMix", K::real, f (p.reverbMix) },
            { "lfo1Rate", K::real, f (p.lfo1Rate) }, { "lfo1Depth", K::real, f (p.lfo1Depth) },
            { "lfo1Target", K::integer, i (p.lfo1Target) }, { "lfo2Enabled", K::flag, b (p.lfo2Enabled) },
            { "lfo2Rate", K::real, f (p.lfo2Rate) }, { "lfo2Depth", K::real, f (p.lfo2Depth) },
            { "lfo2Target", K::integer, i (p.lfo2Target) }, { "auraCharacter", K::integer, i (p.auraCharacter) },
            { "auraAmount", K::real, f (p.auraAmount) }, { "auraMorph", K::real, f (p.auraMorph) },
            { "auraRate", K::real, f (p.auraRate) }, { "harmonicGlowAmount", K::real, f (p.harmonicGlowAmount) },
            { "harmonicTilt", K::real, f (p.harmonicTilt) }, { "airTextureAmount", K::real, f (p.airTextureAmount) },
            { "airTextureColor", K::real, f (p.airTextureColor) }, { "env2Amount", K::real, f (p.env2Amount) },
            { "env2Rate", K::real, f (p.env2Rate) }, { "env3Amount", K::real, f (p.env3Amount) },
            { "env3Rate", K::real, f (p.env3Rate) }, { "internalMotion1", K::real, f (p.internalMotion1) },
            { "internalMotion2", K::real, f (p.internalMotion2) }, { "internalMotion3", K::real, f (p.internalMotion3) },
            { "slowMirrelAmount", K::real, f (p.slowMirrelAmount) }, { "voiceVariation", K::real, f (p.voiceVariation) },
        };
    }

    // Every field away from its default, each with a value no other field has.
    inline VelmoraPresetData makeOddPreset()
    {
        // Starts from the defaults, so a field left out of every loop below would keep its
        // default.
        VelmoraPresetData p;
        // The name holds XML-special characters, quotes, a multi-byte UTF-8 character, a tab and a
        // newline, so any writer that escapes or trims text loses bits here.
        p.name = juce::String::fromUTF8 ("Odd <\"Pad\"> & \xe2\x98\x85 \t tab\nline");
        p.category = juce::String::fromUTF8 ("Caf\xc3\xa9 Pads");

        // Each call of odd multiplies next by more than one and adds a little, so the sequence
        // only rises and no two floats get the same value: the first call gives about 0.2000742,
        // stored as (0.2000742 - 7) / 3, about -2.2666.
        float next = 0.1234567f;
        const auto odd = [&next] { next = next * 1.618034f + 0.0003171f; return next; };
        for (auto* field : { &p.orvane, &p.mirrel, &p.tone, &p.motion, &p.depth, &p.width, &p.space, &p.air,
                             &p.warmth, &p.chorusAmount, &p.ensembleAmount, &p.dimensionAmount, &p.reverbAmount,
                             &p.sparkleAmount, &p.glowAmount, &p.pulseWidth, &p.osc1Fine, &p.osc2Fine, &p.oscMix,
                             &p.gain, &p.attack, &p.decay, &p.sustain, &p.release, &p.velocityToAmp,
                             &p.velocityToFilter, &p.cutoff, &p.resonance, &p.filterEnvAmount, &p.filterDrive,
                             &p.filterKeyTrack, &p.glideTime, &p.whiteNoiseMix, &p.pinkNoiseMix, &p.noiseColor,
                             &p.noiseFilterCutoff, &p.unisonSpread, &p.unisonPhaseWidth, &p.chorusRate,
                             &p.chorusDepth, &p.chorusMix, &p.delayTime, &p.delayFeedback, &p.delayMix,
                             &p.reverbSize, &p.reverbDamp, &p.reverbMix, &p.lfo1Rate, &p.lfo1Depth, &p.lfo2Rate,
                             &p.lfo2Depth, &p.auraAmount, &p.auraMorph, &p.auraRate, &p.harmonicGlowAmount,
                             &p.harmonicTilt, &p.airTextureAmount, &p.airTextureColor, &p.env2Amount, &p.env2Rate,
                             &p.env3Amount, &p.env3Rate, &p.internalMotion1, &p.internalMotion2, &p.internalMotion3,
                             &p.slowMirrelAmount, &p.voiceVariation })
            *field = (odd() - 7.0f) / 3.0f;

        // Each integer field gets the previous value plus 13: -27, -14, -1, 12 and so on up to 90
        // for the tenth field.
        int nextInt = -40;
        for (auto* field : { &p.waveType, &p.osc2WaveType, &p.osc2Coarse, &p.filterMode, &p.filterModel,
                             &p.filterSlope, &p.unisonVoices, &p.lfo1Target, &p.lfo2Target, &p.auraCharacter })
            *field = (nextInt += 13);

        // Each flag is inverted, so it ends up opposite to its default whatever that default is.
        for (auto* field : { &p.infinite, &p.breathe, &p.chorus, &p.ensemble, &p.dimension, &p.reverb,
                             &p.pwmEnabled, &p.softClipEnabled, &p.filterBypass, &p.unisonRandomPhaseEnabled,
                             &p.delayEnabled, &p.lfo2Enabled })
            *field = ! *field;

        // A large negative seed, within the int64 range, so a reader that goes through int or
        // double would lose digits.
        p.seed = -7'654'321'098'765'432'101LL;
        return p;
    }
}
