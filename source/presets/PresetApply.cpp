#include "PluginProcessor.h"

void VelmoraAudioProcessor::applyPresetData (const PresetData&) {}
VelmoraAudioProcessor::PresetData VelmoraAudioProcessor::captureCurrentPresetData() const { return currentPadPreset; }
int VelmoraAudioProcessor::getCurrentFactoryPresetIndex() const { return currentFactoryPresetIndex; }
juce::String VelmoraAudioProcessor::getCurrentPresetName() const { return currentPresetName; }
juce::String VelmoraAudioProcessor::getCurrentPresetCategory() const { return currentPresetCategory; }
bool VelmoraAudioProcessor::isCurrentPresetFactory() const { return currentPresetIsFactory; }
