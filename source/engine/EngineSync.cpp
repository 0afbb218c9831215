#include "PluginProcessor.h"

void VelmoraAudioProcessor::syncTovrakEngineFromPad()
{
}
