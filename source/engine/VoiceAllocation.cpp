#include "PluginProcessor.h"

void VelmoraAudioProcessor::handleMidi (const juce::MidiBuffer&)
{
}

void VelmoraAudioProcessor::panicPadVoices()
{
    for (auto& voice : padVoices)
        voice.reset();
}

void VelmoraAudioProcessor::startPadVoice (int, float) {}
void VelmoraAudioProcessor::releasePadVoice (int) {}
void VelmoraAudioProcessor::updateVoicePhaseDelta (PadVoice&) {}
