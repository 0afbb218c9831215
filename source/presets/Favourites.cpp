#include "PluginProcessor.h"

juce::String VelmoraAudioProcessor::makePresetFavouriteId (juce::String name, bool isFactory) const { return (isFactory ? "F:" : "U:") + name; }
bool VelmoraAudioProcessor::isPresetFavourite (juce::String, bool) const { return false; }
bool VelmoraAudioProcessor::isCurrentPresetFavourite() const { return false; }
juce::File VelmoraAudioProcessor::getPresetFavouritesFile() const { return {}; }
void VelmoraAudioProcessor::loadPresetFavouritesFromDisk() {}
void VelmoraAudioProcessor::savePresetFavouritesToDisk() const {}
bool VelmoraAudioProcessor::toggleCurrentPresetFavourite() { return false; }
