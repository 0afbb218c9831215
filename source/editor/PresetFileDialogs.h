#pragma once

#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "SystemDialogThreads.h"

class VelmoraAudioProcessor;

template <typename Tag>
struct VelmoraEditorTestAccess;

// The SAVE and LOAD dialogs of one processor and what is done with their
// answers. They belong to the processor, not to its window: a dialog the
// host leaves open when it closes the window is still carried out, and
// releasing the processor closes every dialog it has open, unanswered, so
// that none outlives it or the framework that shows it.
class VelmoraPresetFileDialogs
{
public:
    explicit VelmoraPresetFileDialogs (VelmoraAudioProcessor& processor);
    ~VelmoraPresetFileDialogs();

    void openLoadDialog();
    void openSaveDialog();

    // Whether any dialog, or the question that may follow SAVE, is open.
    bool isAnyDialogOpen() const;

private:
    template <typename Tag>
    friend struct VelmoraEditorTestAccess;

    // What the dialogs do with the file chosen; the empty file stands for a
    // cancelled dialog.
    void presetFileChosenForLoad (const juce::File& file);
    void presetFileChosenForSave (const juce::File& file);
    void savePresetAs (const juce::File& target);
    void askBeforeReplacing (const juce::File& target);

    struct OpenDialog
    {
        std::unique_ptr<juce::FileChooser> chooser;
        // Where the framework shows a dialog of its own, its window: the
        // questions and boxes it opens stand above it, modal to every
        // window of the module.
        juce::Component::SafePointer<juce::Component> frameworkWindow;
       #if JUCE_WINDOWS
        // The threads started as the system's dialog launched: its own, and
        // any it started at once.
        std::vector<velmora::ThreadId> systemDialogThreads;
       #endif
    };

    void launch (std::unique_ptr<juce::FileChooser> chooser, int flags, void (VelmoraPresetFileDialogs::*chosen) (const juce::File&));
    std::vector<OpenDialog>::iterator findOpenDialog (const juce::FileChooser& chooser);
    void showUserPresetsInWindow();
    void closeAll();
    void closeWindowsOpenedByDialogs();

    VelmoraAudioProcessor& processor;
    std::vector<OpenDialog> openDialogs;
    juce::Component::SafePointer<juce::AlertWindow> replaceQuestion;

    JUCE_DECLARE_WEAK_REFERENCEABLE (VelmoraPresetFileDialogs)
    JUCE_DECLARE_NON_COPYABLE (VelmoraPresetFileDialogs)
};
