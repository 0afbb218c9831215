/*
 * Builds the host parameter layout and provides access to parameters by string ID. Writes go
 * through the parameter tree as single host gestures. Reads resolve the ID to an index and then
 * read the cached atomic value, with the same non-number guard that the audio thread uses.
 */
#include <cmath>

#include "PluginProcessor.h"

namespace
{
    // Every float parameter spans 0..1 linearly (skew 1) with a 0.001 step, and uses parameter ID
    // version 0.
    std::unique_ptr<juce::AudioParameterFloat> makeFloat (const char* id, const char* name, float defaultValue)
    {
        return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 0 }, name,
                                                            juce::NormalisableRange<float> (0.0f, 1.0f, 0.001f, 1.0f),
                                                            defaultValue);
    }

    std::unique_ptr<juce::AudioParameterBool> makeBool (const char* id, const char* name, bool defaultValue)
    {
        return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 0 }, name, defaultValue);
    }
}

// Parameters are pushed in the same order as ParameterIDs::Index.
juce::AudioProcessorValueTreeState::ParameterLayout VelmoraAudioProcessor::createParameterLayout()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameters;

    parameters.push_back (makeFloat ("orvane", "Orvane", 0.35f));
    parameters.push_back (makeFloat ("mirrel", "Mirrel", 0.25f));
    parameters.push_back (makeFloat ("tone", "Tone", 0.5f));
    parameters.push_back (makeFloat ("motion", "Motion", 0.5f));
    parameters.push_back (makeFloat ("depth", "Depth", 0.5f));
    parameters.push_back (makeFloat ("width", "Width", 0.5f));
    parameters.push_back (makeFloat ("space", "Space", 0.5f));
    parameters.push_back (makeFloat ("air", "Air", 0.5f));
    parameters.push_back (makeFloat ("warmth", "Warmth", 0.5f));
    // 28/39 is exactly -8 dB through the output-level formula; the framework
    // then snaps it to the 0.001 grid, within 0.01 dB of that.
    parameters.push_back (makeFloat ("output", "Output", (float) (28.0 / 39.0)));
    parameters.push_back (makeFloat ("chorusAmount", "Chorus Amount", 0.64f));
    parameters.push_back (makeFloat ("ensembleAmount", "Ensemble Amount", 0.0f));
    parameters.push_back (makeFloat ("dimensionAmount", "Dimension Amount", 0.0f));
    parameters.push_back (makeFloat ("reverbAmount", "Reverb Amount", 0.68f));
    parameters.push_back (makeFloat ("sparkleAmount", "Sparkle Amount", 0.22f));
    parameters.push_back (makeFloat ("glowAmount", "Glow Amount", 0.28f));
    parameters.push_back (makeBool ("infinite", "Infinite", false));
    parameters.push_back (makeBool ("breathe", "Breathe", false));
    parameters.push_back (makeBool ("chorus", "Chorus", true));
    parameters.push_back (makeBool ("ensemble", "Ensemble", false));
    parameters.push_back (makeBool ("dimension", "Dimension", false));
    parameters.push_back (makeBool ("reverb", "Reverb", true));
    parameters.push_back (makeBool ("tovrakMode", "Tovrak Mode", false));

    // The unique pointers are moved into the layout, which then owns the parameters.
    return { parameters.begin(), parameters.end() };
}

void VelmoraAudioProcessor::setFloatParameter (const juce::String& parameterID, float value)
{
    auto* parameter = parameterTree.getParameter (parameterID);
    if (parameter == nullptr)
        return;

    // The value is clamped to 0..1 first; because the range is 0..1, the normalised value equals
    // the clamped one, so 1.4 is stored as 1.
    const auto normalised = parameter->convertTo0to1 (juce::jlimit (0.0f, 1.0f, value));
    // The begin/end pair makes the host see one complete edit.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalised);
    parameter->endChangeGesture();
}

void VelmoraAudioProcessor::setBoolParameter (const juce::String& parameterID, bool on)
{
    auto* parameter = parameterTree.getParameter (parameterID);
    if (parameter == nullptr)
        return;

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (on ? 1.0f : 0.0f);
    parameter->endChangeGesture();
}

// A linear search over the 23 names; an unknown ID returns fallback.
float VelmoraAudioProcessor::getFloatParameter (const juce::String& parameterID, float fallback) const
{
    for (int i = 0; i < ParameterIDs::count; ++i)
        if (parameterID == ParameterIDs::names[i])
            return readParameter ((ParameterIDs::Index) i, fallback);
    return fallback;
}

bool VelmoraAudioProcessor::getBoolParameter (const juce::String& parameterID, bool fallback) const
{
    // A stored value of 0.5 or more counts as on.
    return getFloatParameter (parameterID, fallback ? 1.0f : 0.0f) >= 0.5f;
}

float VelmoraAudioProcessor::readParameter (ParameterIDs::Index index, float fallback) const noexcept
{
    // Null when the tree had no parameter of that name when the processor was constructed.
    auto* value = parameterValues[(size_t) index];
    if (value == nullptr)
        return fallback;

    // The VST3 contract rules out non-numbers, yet some hosts send them.
    const float raw = value->load (std::memory_order_relaxed);
    // A NaN or infinite value yields the parameter's default in its own range, for example 28/39
    // for output.
    return std::isfinite (raw) ? raw : parameterDefaults[(size_t) index];
}

bool VelmoraAudioProcessor::readSwitch (ParameterIDs::Index index, bool fallback) const noexcept
{
    return readParameter (index, fallback ? 1.0f : 0.0f) >= 0.5f;
}
