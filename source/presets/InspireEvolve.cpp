#include "PluginProcessor.h"

VelmoraAudioProcessor::PresetData VelmoraAudioProcessor::createRandomPadPreset() { return {}; }
VelmoraAudioProcessor::PresetData VelmoraAudioProcessor::evolveCurrentPadPreset() { return {}; }
