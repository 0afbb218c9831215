#include "PluginProcessor.h"

namespace
{
    using PresetData = VelmoraAudioProcessor::PresetData;

    struct FloatField
    {
        ParameterIDs::Index id;
        float PresetData::*field;
    };

    struct SwitchField
    {
        ParameterIDs::Index id;
        bool PresetData::*field;
    };

    // The record fields that are also host parameters, in the order a preset
    // change reports them to the host. output and tovrakMode are absent on
    // purpose: a preset never changes the level or the synthesis mode.
    constexpr FloatField floatFields[] = {
        { ParameterIDs::orvane, &PresetData::orvane },
        { ParameterIDs::mirrel, &PresetData::mirrel },
        { ParameterIDs::tone, &PresetData::tone },
        { ParameterIDs::motion, &PresetData::motion },
        { ParameterIDs::depth, &PresetData::depth },
        { ParameterIDs::width, &PresetData::width },
        { ParameterIDs::space, &PresetData::space },
        { ParameterIDs::air, &PresetData::air },
        { ParameterIDs::warmth, &PresetData::warmth },
        { ParameterIDs::chorusAmount, &PresetData::chorusAmount },
        { ParameterIDs::ensembleAmount, &PresetData::ensembleAmount },
        { ParameterIDs::dimensionAmount, &PresetData::dimensionAmount },
        { ParameterIDs::reverbAmount, &PresetData::reverbAmount },
        { ParameterIDs::sparkleAmount, &PresetData::sparkleAmount },
        { ParameterIDs::glowAmount, &PresetData::glowAmount },
    };

    constexpr SwitchField switchFields[] = {
        { ParameterIDs::infinite, &PresetData::infinite },
        { ParameterIDs::breathe, &PresetData::breathe },
        { ParameterIDs::chorus, &PresetData::chorus },
        { ParameterIDs::ensemble, &PresetData::ensemble },
        { ParameterIDs::dimension, &PresetData::dimension },
        { ParameterIDs::reverb, &PresetData::reverb },
    };
}

void VelmoraAudioProcessor::applyPresetData (const PresetData& preset)
{
    {
        const juce::ScopedLock audioLock (getCallbackLock());
        loadPresetIntoEngine (preset);
        setCurrentPresetBookkeeping (-1, false);
    }

    // Outside the lock: hosts react to these notifications synchronously.
    for (const auto& f : floatFields)
        setFloatParameter (ParameterIDs::names[f.id], preset.*(f.field));

    for (const auto& s : switchFields)
        setBoolParameter (ParameterIDs::names[s.id], preset.*(s.field));
}

void VelmoraAudioProcessor::loadPresetIntoEngine (const PresetData& preset)
{
    // The audio thread reads all of this every block: callers hold the callback lock.
    panicPadVoices();
    currentPadPreset = preset;
    engineRandom = juce::Random (preset.seed);
    smoothedGain = masterGainOf (preset);
    syncTovrakEngineFromPad();
}

void VelmoraAudioProcessor::setCurrentPresetBookkeeping (int index, bool isFactory)
{
    // The host may save its state from another thread while a preset loads.
    const juce::ScopedLock audioLock (getCallbackLock());
    const juce::ScopedLock bookkeepingLock (currentPresetLock);
    currentFactoryPresetIndex = index;
    currentPresetIsFactory = isFactory;
    currentPresetName = currentPadPreset.name;
    currentPresetCategory = currentPadPreset.category;
    ++presetChangeCount;
}

VelmoraAudioProcessor::PresetData VelmoraAudioProcessor::captureCurrentPresetData() const
{
    const PresetData defaults;

    // Seed and engine settings come from the current record; the name and
    // category are left to the caller.
    PresetData captured = currentPadPreset;
    captured.name = defaults.name;
    captured.category = defaults.category;

    for (const auto& f : floatFields)
        captured.*(f.field) = getFloatParameter (ParameterIDs::names[f.id], defaults.*(f.field));

    for (const auto& s : switchFields)
        captured.*(s.field) = getBoolParameter (ParameterIDs::names[s.id], defaults.*(s.field));

    return captured;
}

int VelmoraAudioProcessor::getCurrentFactoryPresetIndex() const
{
    const juce::ScopedLock lock (currentPresetLock);
    return currentFactoryPresetIndex;
}

juce::String VelmoraAudioProcessor::getCurrentPresetName() const
{
    const juce::ScopedLock lock (currentPresetLock);
    return currentPresetName;
}

juce::String VelmoraAudioProcessor::getCurrentPresetCategory() const
{
    const juce::ScopedLock lock (currentPresetLock);
    return currentPresetCategory;
}

bool VelmoraAudioProcessor::isCurrentPresetFactory() const
{
    const juce::ScopedLock lock (currentPresetLock);
    return currentPresetIsFactory;
}

juce::uint32 VelmoraAudioProcessor::getPresetChangeCount() const noexcept { return presetChangeCount.load(); }
