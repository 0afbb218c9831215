#include <gtest/gtest.h>

#include "DesktopDialogs.h"
#include "HostHarness.h"
#include "ModuleWindows.h"
#include "ProjectState.h"

using namespace velmora::host;

// The module's SAVE and LOAD dialogs while the host closes its window and
// releases it, as a user closes a project or quits with a dialog still open.
// On Linux the module decides between the framework's own dialog and the
// desktop's program once per process: the tests that use a stand-in for the
// program run, as ctest runs every test, in a process of their own. On
// Windows the framework shows the system's dialog, on a thread of its own.
#if JUCE_LINUX || JUCE_WINDOWS
using namespace velmora::host::controls;

namespace
{
    const juce::String saveTitle { "Save Velmora preset" };
    const juce::String loadTitle { "Load Velmora preset" };

    enum class Dialog { save, load };

    juce::StringArray presetFilesIn (const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.vmpreset"))
            names.add (file.getFileName());
        return names;
    }

    // An instance with its window open, as a host shows it.
    struct Shown
    {
        std::unique_ptr<juce::AudioPluginInstance> instance = loadInstance();
        std::unique_ptr<juce::AudioProcessorEditor> window = instance != nullptr ? openWindow (*instance) : nullptr;

        bool isReady() const
        {
            return window != nullptr && runMessageLoopUntil ([this] { return isModuleViewShownAt (*window, saveButton); });
        }

        void closeWindow()
        {
            window.reset();
            runMessageLoop (50);
        }

        void release()
        {
            window.reset();
            instance.reset();
            runMessageLoop (50);
        }
    };

    // Clicks SAVE or LOAD; the framework's own dialog, when one opened.
    NativeWindow openDialogIn (Shown& shown, Dialog dialog)
    {
        const auto title = dialog == Dialog::save ? saveTitle : loadTitle;
        clickAt (*shown.window, dialog == Dialog::save ? saveButton : loadButton);
        NativeWindow opened = 0;
        runMessageLoopUntil ([&] { return (opened = findShownWindowTitled (title)) != 0; });
        return opened;
    }
}

TEST (DialogLifetimeHost, ReleasingAnInstanceClosesItsOpenDialogsUnanswered)
{
    const struct { const char* what; Dialog dialog; bool windowClosedFirst; } cases[] = {
        { "SAVE, window open", Dialog::save, false },
        { "LOAD, window open", Dialog::load, false },
        { "SAVE, window closed first", Dialog::save, true },
        { "LOAD, window closed first", Dialog::load, true },
    };

    const DesktopDialogsHidden hidden;
    userPresetFolder().deleteRecursively();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto title = c.dialog == Dialog::save ? saveTitle : loadTitle;

        Shown shown;
        ASSERT_TRUE (shown.isReady());
        ASSERT_NE (openDialogIn (shown, c.dialog), 0u);

        if (c.windowClosedFirst)
        {
            shown.closeWindow();
            EXPECT_NE (findShownWindowTitled (title), 0u) << "the dialog stays while the instance lives";
        }

        // The framework shuts down with the last instance: a dialog left on
        // its stack brought the host down here.
        shown.release();

        EXPECT_TRUE (runMessageLoopUntil ([&] { return findShownWindowTitled (title) == 0; }, 2000));
        EXPECT_TRUE (presetFilesIn (userPresetFolder()).isEmpty());
    }
}

// The framework's own dialog is modal to every window of the module: one
// instance's dialog is open at a time.
TEST (DialogLifetimeHost, ReleasingOneInstanceLeavesTheOthersDialogWorking)
{
    const DesktopDialogsHidden hidden;
    userPresetFolder().deleteRecursively();

    Shown released, kept;
    ASSERT_TRUE (released.isReady());
    ASSERT_TRUE (kept.isReady());
    const auto dialog = openDialogIn (kept, Dialog::save);
    ASSERT_NE (dialog, 0u);

    released.release();
    ASSERT_EQ (findShownWindowTitled (saveTitle), dialog);

    pressKey (dialog, Key::returnKey);
    EXPECT_TRUE (runMessageLoopUntil ([] { return ! presetFilesIn (userPresetFolder()).isEmpty(); }));
    EXPECT_EQ (presetFilesIn (userPresetFolder()), juce::StringArray ("Ethereal Horizons.vmpreset"));
    EXPECT_EQ (currentPresetOf (*kept.instance), std::make_pair (juce::String ("Ethereal Horizons"), juce::String ("User")));

    kept.release();
}

TEST (DialogLifetimeHost, ASaveChosenAfterTheWindowClosedIsCarriedOut)
{
    userPresetFolder().deleteRecursively();
    const DesktopDialogsHidden hidden;
    Shown shown;
    ASSERT_TRUE (shown.isReady());
    const auto dialog = openDialogIn (shown, Dialog::save);
    ASSERT_NE (dialog, 0u);

    shown.closeWindow();
    pressKey (dialog, Key::returnKey);

    // With no window open on Linux, the module answers on a thread of its
    // own: the file is there before the preset is made current.
    const auto saved = std::make_pair (juce::String ("Ethereal Horizons"), juce::String ("User"));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return currentPresetOf (*shown.instance) == saved; }))
        << currentPresetOf (*shown.instance).second;
    EXPECT_EQ (presetFilesIn (userPresetFolder()), juce::StringArray ("Ethereal Horizons.vmpreset"));
    shown.release();
}

#endif

#if JUCE_LINUX
namespace
{
    // The preset a dialog's answer leads to: a file of its own outside the
    // preset folder.
    juce::File writeFoundPreset()
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Elsewhere");
        folder.createDirectory();
        const auto file = folder.getChildFile ("found.vmpreset");
        file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<VELMORA_PRESET name=\"Found Pad\" category=\"Cinematic\"/>\n");
        return file;
    }
}

// Where zenity or kdialog shows the dialog, the plug-in's process waits for
// the program's answer; it must not be left running.
TEST (DialogLifetimeHost, ReleasingAnInstanceEndsTheDesktopsDialogProgram)
{
    userPresetFolder().deleteRecursively();

    for (const auto* program : { "zenity", "kdialog" })
    {
        for (const bool windowClosedFirst : { false, true })
        {
            SCOPED_TRACE (juce::String (program) + (windowClosedFirst ? ", window closed first" : ", window open"));
            const FakeDesktopDialog fake (program);

            Shown shown;
            ASSERT_TRUE (shown.isReady());
            clickAt (*shown.window, saveButton);
            ASSERT_TRUE (runMessageLoopUntil ([&] { return fake.isRunning(); }));
            EXPECT_TRUE (fake.arguments().contains ("Save Velmora preset"));

            if (windowClosedFirst)
                shown.closeWindow();
            shown.release();

            EXPECT_TRUE (runMessageLoopUntil ([&] { return ! fake.isRunning(); }, 2000));
            fake.answer (userPresetFolder().getChildFile ("Too Late.vmpreset"));
            runMessageLoop (200);
            EXPECT_TRUE (presetFilesIn (userPresetFolder()).isEmpty());
        }
    }
}

TEST (DialogLifetimeHost, ALoadChosenAfterTheWindowClosedIsCarriedOut)
{
    const auto found = writeFoundPreset();
    const FakeDesktopDialog fake ("zenity");
    Shown shown;
    ASSERT_TRUE (shown.isReady());
    const auto workingFolder = juce::File::getCurrentWorkingDirectory();
    clickAt (*shown.window, loadButton);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return fake.isRunning(); }));
    // The host's working folder is its own.
    EXPECT_EQ (juce::File::getCurrentWorkingDirectory(), workingFolder);

    shown.closeWindow();
    fake.answer (found);

    EXPECT_TRUE (runMessageLoopUntil ([&] { return currentPresetOf (*shown.instance).first == "Found Pad"; }));
    shown.release();
}
#endif
