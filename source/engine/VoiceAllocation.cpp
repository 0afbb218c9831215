#include "PluginProcessor.h"

void VelmoraAudioProcessor::handleMidi (const juce::MidiBuffer&)
{
}

void VelmoraAudioProcessor::panicPadVoices()
{
    for (auto& voice : padVoices)
        voice.reset();
}
