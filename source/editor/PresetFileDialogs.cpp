#include "PluginEditor.h"
#include "PresetFileNames.h"

// Each dialog's callback also holds the chooser itself, so a dialog stays
// alive while open even after a newer one, or the editor's destructor, has
// released `fileChooser`.

void VelmoraAudioProcessorEditor::loadPresetFromDisk()
{
    fileChooser = std::make_shared<juce::FileChooser> ("Load Velmora preset", audioProcessor.getUserPresetDirectory(),
                                                       "*.vmpreset", true, false, nullptr);

    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [editor = SafeEditorPointer (this), chooser = fileChooser] (const juce::FileChooser&)
                              {
                                  presetFileChosenForLoad (editor, chooser->getResult());
                              });
}

void VelmoraAudioProcessorEditor::saveCurrentPreset()
{
    const auto initialFile = velmora::makeProposedPresetFile (audioProcessor.getUserPresetDirectory(),
                                                              audioProcessor.getCurrentPresetName());

    fileChooser = std::make_shared<juce::FileChooser> ("Save Velmora preset", initialFile, "*.vmpreset", true, false, nullptr);

    fileChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting,
                              [editor = SafeEditorPointer (this), chooser = fileChooser] (const juce::FileChooser&)
                              {
                                  presetFileChosenForSave (editor, chooser->getResult());
                              });
}

void VelmoraAudioProcessorEditor::presetFileChosenForLoad (SafeEditorPointer editor, const juce::File& file)
{
    if (editor == nullptr || file == juce::File())
        return;

    if (! editor->audioProcessor.loadUserPresetFromFile (file))
        return;

    editor->categoryBox.setText ("User", juce::dontSendNotification);
    editor->refreshPresetControls();
}

void VelmoraAudioProcessorEditor::presetFileChosenForSave (SafeEditorPointer editor, const juce::File& file)
{
    if (editor == nullptr || file == juce::File())
        return;

    const auto target = velmora::withPresetFileExtension (file);
    if (target == file || ! target.exists())
    {
        savePresetAs (editor, target);
        return;
    }

    // The dialog only asked about the file the user picked; the extension
    // rule has led to another one that is already there.
    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon, "Replace preset?",
                                        "A preset file named \"" + target.getFileName()
                                            + "\" already exists in this folder. Do you want to replace it?",
                                        "Replace", "Cancel", nullptr,
                                        juce::ModalCallbackFunction::create ([editor, target] (int result)
                                        {
                                            replacePresetAnswered (editor, target, result);
                                        }));
}

void VelmoraAudioProcessorEditor::replacePresetAnswered (SafeEditorPointer editor, const juce::File& target, int result)
{
    if (result == 1)
        savePresetAs (editor, target);
}

void VelmoraAudioProcessorEditor::savePresetAs (SafeEditorPointer editor, const juce::File& target)
{
    if (editor == nullptr)
        return;

    if (! editor->audioProcessor.saveCurrentPresetToFile (target, target.getFileNameWithoutExtension(), "User"))
        return;

    editor->categoryBox.setText ("User", juce::dontSendNotification);
    editor->refreshPresetControls();
}
