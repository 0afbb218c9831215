#include <cmath>
#include <optional>

#include "GuardedXml.h"
#include "PluginProcessor.h"
#include "PresetNames.h"

namespace
{
    // The current record travels inside the parameter state as one child in
    // the preset file's form, with the browser's bookkeeping beside it. The
    // parameter state ignores children it does not know, so a build without
    // this simply keeps the parameters.
    const char* const savedPresetTag = "VELMORA_PRESET";
    const char* const savedNameAttribute = "currentPresetName";
    const char* const savedCategoryAttribute = "currentPresetCategory";
    const char* const savedIsFactoryAttribute = "currentPresetIsFactory";
    const char* const indexAttribute = "factoryPresetIndex";

    // The parameter state as the plug-in itself writes it, taken from an
    // accepted one: one PARAM per parameter, in the order the framework keeps
    // them (so that projects save as they always did), with its id and value
    // and nothing else. Anything more would be written back with every save,
    // and could carry the project past what the reader accepts. The values
    // are those the framework would take from the state: the last child
    // naming a parameter wins, a child without a value gives the default, and
    // a parameter no child names keeps its value. A value that is not a number
    // gives the default, as the engine would play it; the parameter clamps
    // the rest.
    juce::ValueTree parameterStateFrom (const juce::XmlElement& xml, juce::AudioProcessorValueTreeState& parameterTree)
    {
        const auto current = parameterTree.copyState();
        juce::StringArray ids;
        for (const auto& child : current)
            ids.addIfNotAlreadyThere (child.getProperty ("id").toString());
        for (const auto* id : ParameterIDs::names)
            ids.addIfNotAlreadyThere (id);

        juce::ValueTree state (current.getType());

        for (const auto& id : ids)
        {
            auto* parameter = parameterTree.getParameter (id);
            if (parameter == nullptr)
                continue;

            const auto defaultValue = parameter->convertFrom0to1 (parameter->getDefaultValue());
            auto value = parameterTree.getRawParameterValue (id)->load();

            for (const auto* child : xml.getChildIterator())
                if (child->getStringAttribute ("id") == id)
                    value = child->hasAttribute ("value") ? (float) child->getStringAttribute ("value").getDoubleValue()
                                                          : defaultValue;

            if (std::isnan (value))
                value = defaultValue;

            juce::ValueTree param ("PARAM");
            param.setProperty ("id", id, nullptr);
            param.setProperty ("value", (double) value, nullptr);
            state.appendChild (param, nullptr);
        }

        return state;
    }
}

void VelmoraAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = parameterTree.copyState();

    // A host may have set a parameter to a non-number; the project keeps the
    // default, as the engine plays it.
    for (auto child : state)
        if (auto* parameter = parameterTree.getParameter (child.getProperty ("id").toString()))
            if (! std::isfinite ((float) child.getProperty ("value")))
                child.setProperty ("value", parameter->convertFrom0to1 (parameter->getDefaultValue()), nullptr);

    PresetData preset;
    juce::String name, category;
    bool isFactory = false;
    int index = -1;
    {
        // The host may ask from any thread; preset changes write these under this lock.
        const juce::ScopedLock lock (getCallbackLock());
        preset = currentPadPreset;
        name = currentPresetName;
        category = currentPresetCategory;
        isFactory = currentPresetIsFactory;
        index = currentFactoryPresetIndex;
    }

    state.setProperty (indexAttribute, index, nullptr);
    std::unique_ptr<juce::XmlElement> xml (state.createXml());
    if (xml == nullptr)
        return;

    if (auto saved = presetDataToValueTree (preset).createXml())
    {
        saved->setAttribute (savedNameAttribute, name);
        saved->setAttribute (savedCategoryAttribute, category);
        saved->setAttribute (savedIsFactoryAttribute, isFactory);
        xml->addChildElement (saved.release());
    }

    copyXmlToBinary (*xml, destData);
}

void VelmoraAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = velmora::xmlFromStateBlob (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (parameterTree.state.getType().toString()))
        return;

    struct SavedPreset
    {
        PresetData preset;
        juce::String name, category;
        bool isFactory;
    };

    std::optional<SavedPreset> saved;
    if (const auto* element = xml->getChildByName (savedPresetTag))
    {
        auto preset = valueTreeToPresetData (juce::ValueTree::fromXml (*element));
        saved = SavedPreset { preset,
                              velmora::boundedPresetName (element->getStringAttribute (savedNameAttribute, preset.name)),
                              velmora::boundedPresetName (element->getStringAttribute (savedCategoryAttribute, preset.category)),
                              element->getBoolAttribute (savedIsFactoryAttribute, false) };
    }

    // The record is not part of the parameter state.
    xml->deleteAllChildElementsWithTagName (savedPresetTag);

    const int index = xml->getIntAttribute (indexAttribute, -1);
    parameterTree.replaceState (parameterStateFrom (*xml, parameterTree));

    // The audio thread reads the record, voices and effects every block.
    const juce::ScopedLock lock (getCallbackLock());

    // The engine side only: the parameters just restored stay as they are.
    if (saved.has_value())
        loadPresetIntoEngine (saved->preset);

    const juce::ScopedLock bookkeepingLock (currentPresetLock);
    currentFactoryPresetIndex = index;

    if (saved.has_value())
    {
        currentPresetName = saved->name;
        currentPresetCategory = saved->category;
        currentPresetIsFactory = saved->isFactory;
        ++presetChangeCount;
    }
}
