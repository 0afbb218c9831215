#pragma once

#include <vector>

#include "PluginProcessor.h"
#include "PresetXml.h"

// Saving, restoring and comparing what a host state carries.
namespace velmora::test
{
    inline juce::MemoryBlock stateOf (VelmoraAudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    inline void restore (VelmoraAudioProcessor& processor, const juce::MemoryBlock& block)
    {
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }

    // The record as its preset-file text: equal text, equal record, bit for bit.
    inline juce::String recordText (const VelmoraAudioProcessor::PresetData& preset)
    {
        return velmora::presetDataToXml (preset)->toString();
    }

    // The raw values of the 23 parameters, in host order.
    inline std::vector<float> rawValues (VelmoraAudioProcessor& processor)
    {
        std::vector<float> values;
        for (const auto* id : ParameterIDs::names)
            values.push_back (processor.getParameterTree().getRawParameterValue (id)->load());
        return values;
    }

    // Everything a state carries and a restore could change, as the processor
    // holds it; the current record comes from the caller's test access.
    struct HeldState
    {
        std::vector<float> parameters;
        int index;
        juce::String name, category, record;
        bool isFactory;

        HeldState (VelmoraAudioProcessor& p, const VelmoraAudioProcessor::PresetData& current)
            : parameters (rawValues (p)), index (p.getCurrentFactoryPresetIndex()),
              name (p.getCurrentPresetName()), category (p.getCurrentPresetCategory()),
              record (recordText (current)), isFactory (p.isCurrentPresetFactory())
        {
        }

        bool operator== (const HeldState& o) const
        {
            return parameters == o.parameters && index == o.index && name == o.name && category == o.category
                   && record == o.record && isFactory == o.isFactory;
        }
    };
}
