#include "PluginProcessor.h"

void VelmoraAudioProcessor::processPadEffects (juce::AudioBuffer<float>&)
{
}
