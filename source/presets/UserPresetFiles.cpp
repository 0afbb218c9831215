#include "PluginProcessor.h"

juce::File VelmoraAudioProcessor::getUserPresetDirectory() const { return {}; }
void VelmoraAudioProcessor::reloadUserPresetsFromDisk() {}
bool VelmoraAudioProcessor::loadUserPresetFromFile (const juce::File&) { return false; }
bool VelmoraAudioProcessor::saveCurrentPresetToFile (const juce::File&, const juce::String&, const juce::String&) { return false; }
