#include "PluginEditor.h"

// Placeholder bodies until the preset browser strip is built.
void VelmoraAudioProcessorEditor::refreshPresetControls() {}
void VelmoraAudioProcessorEditor::updatePresetFavouriteButton() {}
void VelmoraAudioProcessorEditor::stepVisiblePreset (int) {}
void VelmoraAudioProcessorEditor::loadSelectedPreset() {}
