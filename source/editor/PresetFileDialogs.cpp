#include "PresetFileDialogs.h"

#include <algorithm>

#include "PluginEditor.h"
#include "PresetFileNames.h"

VelmoraPresetFileDialogs::VelmoraPresetFileDialogs (VelmoraAudioProcessor& p) : processor (p) {}

VelmoraPresetFileDialogs::~VelmoraPresetFileDialogs()
{
    closeAll();
}

void VelmoraPresetFileDialogs::openLoadDialog()
{
    launch (std::make_unique<juce::FileChooser> ("Load Velmora preset", processor.getUserPresetDirectory(),
                                                 "*.vmpreset", true, false, nullptr),
            juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
            &VelmoraPresetFileDialogs::presetFileChosenForLoad);
}

void VelmoraPresetFileDialogs::openSaveDialog()
{
    const auto initialFile = velmora::makeProposedPresetFile (processor.getUserPresetDirectory(),
                                                              processor.getCurrentPresetName());

    launch (std::make_unique<juce::FileChooser> ("Save Velmora preset", initialFile, "*.vmpreset", true, false, nullptr),
            juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                | juce::FileBrowserComponent::warnAboutOverwriting,
            &VelmoraPresetFileDialogs::presetFileChosenForSave);
}

bool VelmoraPresetFileDialogs::isAnyDialogOpen() const
{
    return ! openChoosers.empty() || replaceQuestion != nullptr;
}

// The chooser's callback is only ever called while the chooser lives, and
// every chooser lives in openChoosers until it has answered or this closes it.
void VelmoraPresetFileDialogs::launch (std::unique_ptr<juce::FileChooser> chooser, int flags,
                                       void (VelmoraPresetFileDialogs::*chosen) (const juce::File&))
{
    auto& launched = *openChoosers.emplace_back (std::move (chooser));

    // Where zenity shows the dialog, the framework moves the whole process
    // into the dialog's folder to start it; the host keeps its own.
    const auto workingFolder = juce::File::getCurrentWorkingDirectory();

    launched.launchAsync (flags, [this, chosen] (const juce::FileChooser& answered)
    {
        const auto file = answered.getResult();

        // Kept until this returns: the framework is still inside the chooser.
        std::unique_ptr<juce::FileChooser> finished;
        const auto found = std::find_if (openChoosers.begin(), openChoosers.end(),
                                         [&answered] (const auto& open) { return open.get() == &answered; });
        if (found != openChoosers.end())
        {
            finished = std::move (*found);
            openChoosers.erase (found);
        }

        (this->*chosen) (file);
    });

    workingFolder.setAsCurrentWorkingDirectory();
}

void VelmoraPresetFileDialogs::presetFileChosenForLoad (const juce::File& file)
{
    if (file == juce::File() || ! processor.loadUserPresetFromFile (file))
        return;

    showUserPresetsInWindow();
}

void VelmoraPresetFileDialogs::presetFileChosenForSave (const juce::File& file)
{
    if (file == juce::File())
        return;

    const auto target = velmora::withPresetFileExtension (file);
    if (target == file || ! target.exists())
        savePresetAs (target);
    else
        // The dialog only asked about the file the user picked; the extension
        // rule has led to another one that is already there.
        askBeforeReplacing (target);
}

void VelmoraPresetFileDialogs::askBeforeReplacing (const juce::File& target)
{
    // A previous question still open is answered with Cancel.
    if (auto* previous = replaceQuestion.getComponent())
        delete previous;

    auto* question = juce::LookAndFeel::getDefaultLookAndFeel().createAlertWindow (
        "Replace preset?",
        "A preset file named \"" + target.getFileName() + "\" already exists in this folder. Do you want to replace it?",
        "Replace", "Cancel", {}, juce::MessageBoxIconType::WarningIcon, 2, nullptr);

    replaceQuestion = question;
    question->enterModalState (true, juce::ModalCallbackFunction::create (
                                         [dialogs = juce::WeakReference<VelmoraPresetFileDialogs> (this), target] (int result)
                                         {
                                             if (dialogs != nullptr && result == 1)
                                                 dialogs->savePresetAs (target);
                                         }),
                               true);
}

void VelmoraPresetFileDialogs::savePresetAs (const juce::File& target)
{
    if (processor.saveCurrentPresetToFile (target, target.getFileNameWithoutExtension(), "User"))
        showUserPresetsInWindow();
}

// The window that opened the dialog may be gone, and another one open.
void VelmoraPresetFileDialogs::showUserPresetsInWindow()
{
    if (auto* editor = dynamic_cast<VelmoraAudioProcessorEditor*> (processor.getActiveEditor()))
        editor->showUserPresets();
}

void VelmoraPresetFileDialogs::closeAll()
{
    if (! isAnyDialogOpen())
        return;

    // A host may release the processor on a thread other than the one that
    // runs the dialogs.
    const juce::MessageManagerLock lock;
    if (! lock.lockWasGained())
        return;

    // Each chooser closes its dialog (or ends the desktop's dialog program)
    // without calling back.
    openChoosers.clear();

    // Its callback finds this gone and saves nothing.
    if (auto* question = replaceQuestion.getComponent())
        delete question;
}

//==============================================================================
// The window's side: its SAVE and LOAD buttons, and what it shows afterwards.

void VelmoraAudioProcessorEditor::loadPresetFromDisk()
{
    audioProcessor.getPresetFileDialogs().openLoadDialog();
}

void VelmoraAudioProcessorEditor::saveCurrentPreset()
{
    audioProcessor.getPresetFileDialogs().openSaveDialog();
}

void VelmoraAudioProcessorEditor::showUserPresets()
{
    categoryBox.setText ("User", juce::dontSendNotification);
    refreshPresetControls();
}
