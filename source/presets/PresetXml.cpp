#include "PluginProcessor.h"

juce::ValueTree VelmoraAudioProcessor::presetDataToValueTree (const PresetData&) const { return {}; }
VelmoraAudioProcessor::PresetData VelmoraAudioProcessor::valueTreeToPresetData (const juce::ValueTree&) const { return {}; }
