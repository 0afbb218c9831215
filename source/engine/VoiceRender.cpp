#include "PluginProcessor.h"

void VelmoraAudioProcessor::renderPadVoices (juce::AudioBuffer<float>&)
{
}
