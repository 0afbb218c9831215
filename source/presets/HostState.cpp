#include "PluginProcessor.h"

void VelmoraAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = parameterTree.copyState();
    std::unique_ptr<juce::XmlElement> xml (state.createXml());
    if (xml == nullptr)
        return;

    xml->setAttribute ("factoryPresetIndex", currentFactoryPresetIndex);
    copyXmlToBinary (*xml, destData);
}

void VelmoraAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    std::unique_ptr<juce::XmlElement> xml (getXmlFromBinary (data, sizeInBytes));
    if (xml == nullptr || ! xml->hasTagName (parameterTree.state.getType()))
        return;

    currentFactoryPresetIndex = xml->getIntAttribute ("factoryPresetIndex", -1);
    parameterTree.replaceState (juce::ValueTree::fromXml (*xml));
}
