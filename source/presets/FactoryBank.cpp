#include "PluginProcessor.h"

void VelmoraAudioProcessor::ensureFactoryPresetsBuilt() const {}
int VelmoraAudioProcessor::getNumFactoryPresets() const { return 0; }
int VelmoraAudioProcessor::getBuiltInFactoryPresetCount() const { return 0; }
juce::StringArray VelmoraAudioProcessor::getFactoryCategories() const { return {}; }
juce::StringArray VelmoraAudioProcessor::getFactoryPresetNames (const juce::String&) const { return {}; }
int VelmoraAudioProcessor::findFactoryPresetIndex (const juce::String&, const juce::String&) const { return -1; }
void VelmoraAudioProcessor::loadFactoryPreset (int) {}
void VelmoraAudioProcessor::loadNextFactoryPreset (int) {}
