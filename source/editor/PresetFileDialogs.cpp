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
    return ! openDialogs.empty() || replaceQuestion != nullptr;
}

// The chooser's callback is only ever called while the chooser lives, and
// every chooser lives in openDialogs until it has answered or this closes it.
void VelmoraPresetFileDialogs::launch (std::unique_ptr<juce::FileChooser> chooser, int flags,
                                       void (VelmoraPresetFileDialogs::*chosen) (const juce::File&))
{
    auto& launched = *chooser;
    openDialogs.emplace_back().chooser = std::move (chooser);
    const auto* frontBefore = juce::Component::getCurrentlyModalComponent();
   #if JUCE_WINDOWS
    const auto threadsBefore = velmora::threadsOfThisProcess();
   #endif

    // Where zenity shows the dialog, the framework moves the whole process
    // into the dialog's folder to start it; the host keeps its own.
    const auto workingFolder = juce::File::getCurrentWorkingDirectory();

    launched.launchAsync (flags, [this, chosen] (const juce::FileChooser& answered)
    {
        const auto file = answered.getResult();

        // Kept until this returns: the framework is still inside the chooser.
        std::unique_ptr<juce::FileChooser> finished;
        if (const auto found = findOpenDialog (answered); found != openDialogs.end())
        {
            finished = std::move (found->chooser);
            openDialogs.erase (found);
        }

        (this->*chosen) (file);
    });

    workingFolder.setAsCurrentWorkingDirectory();

    const auto found = findOpenDialog (launched);
    if (found == openDialogs.end())
        return;

    // The framework's own dialog enters its modal state as it launches.
    if (auto* front = juce::Component::getCurrentlyModalComponent(); front != frontBefore && dynamic_cast<juce::FileChooserDialogBox*> (front) != nullptr)
        found->frameworkWindow = front;

   #if JUCE_WINDOWS
    for (const auto thread : velmora::threadsOfThisProcess())
        if (std::find (threadsBefore.begin(), threadsBefore.end(), thread) == threadsBefore.end())
            found->systemDialogThreads.push_back (thread);
   #endif
}

std::vector<VelmoraPresetFileDialogs::OpenDialog>::iterator VelmoraPresetFileDialogs::findOpenDialog (const juce::FileChooser& chooser)
{
    return std::find_if (openDialogs.begin(), openDialogs.end(),
                         [&chooser] (const auto& dialog) { return dialog.chooser.get() == &chooser; });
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

    closeWindowsOpenedByDialogs();

    // Each chooser closes its dialog (or ends the desktop's dialog program)
    // without calling back.
    openDialogs.clear();

    // Its callback finds this gone and saves nothing.
    if (auto* question = replaceQuestion.getComponent())
        delete question;
}

// The dialogs ask before overwriting a file, and the framework's own opens a
// box for a new folder's name. The framework closes none of these with their
// dialog: left open, the framework's own would block every window of the
// module until answered, and the system's would keep the framework waiting
// for its dialog's thread, and the host for this release.
void VelmoraPresetFileDialogs::closeWindowsOpenedByDialogs()
{
    // Whatever stands above one of the framework's dialogs on the modal stack
    // was opened from it, or from what it opened: the dialog is modal to
    // every other window of the module.
    std::vector<juce::Component::SafePointer<juce::AlertWindow>> above, openedFromOurs;

    for (int i = 0; i < juce::Component::getNumCurrentlyModalComponents(); ++i)
    {
        auto* component = juce::Component::getCurrentlyModalComponent (i);
        const auto isOurs = std::any_of (openDialogs.begin(), openDialogs.end(), [component] (const auto& dialog)
                                         { return dialog.frameworkWindow == component; });
        if (isOurs)
            openedFromOurs = above;
        else if (auto* alert = dynamic_cast<juce::AlertWindow*> (component))
            above.emplace_back (alert);
    }

    for (auto& window : openedFromOurs)
        if (auto* alert = window.getComponent())
            delete alert;

   #if JUCE_WINDOWS
    for (const auto& dialog : openDialogs)
        for (const auto thread : dialog.systemDialogThreads)
            velmora::dismissOwnedWindowsOfThread (thread);
   #endif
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
