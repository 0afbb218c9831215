#include "PluginEditor.h"

// Placeholder bodies until the preset file dialogs are built.
void VelmoraAudioProcessorEditor::loadPresetFromDisk() {}
void VelmoraAudioProcessorEditor::saveCurrentPreset() {}
