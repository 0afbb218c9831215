#include "PluginProcessor.h"

void VelmoraAudioProcessor::syncTovrakEngineFromPad()
{
}

void VelmoraAudioProcessor::updateTovrakNoiseFilter() {}
