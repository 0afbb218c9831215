#include "PluginProcessor.h"

VelmoraAudioProcessor::PresetData VelmoraAudioProcessor::makeInspiredFactoryPreset (juce::int64, const juce::String&, const juce::String&) const { return {}; }
void VelmoraAudioProcessor::configureHiddenPadLayers (PresetData&, juce::Random&) const {}
