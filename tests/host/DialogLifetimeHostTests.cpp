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

namespace
{
    constexpr int chorusParameter = 18;

    // A preset file already in the folder under the name SAVE proposes.
    juce::File writeExistingPreset()
    {
        const auto file = userPresetFolder().getChildFile ("Ethereal Horizons.vmpreset");
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<VELMORA_PRESET name=\"Kept Pad\" category=\"User\"/>\n");
        return file;
    }

    juce::StringArray everythingIn (const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false))
            names.add (file.getFileName());
        names.sort (false);
        return names;
    }

    // What a SAVE dialog opens over itself: its question before it
    // overwrites a file (the framework's own titles it, Windows gives it the
    // dialog's title), and the framework's box for a new folder's name.
    enum class Opened { overwriteQuestion, newFolderBox };

    NativeWindow shownOver (NativeWindow dialog, Opened opened)
    {
       #if JUCE_LINUX
        juce::ignoreUnused (dialog);
        return findShownWindowTitled (opened == Opened::overwriteQuestion ? "File already exists" : "New Folder");
       #else
        juce::ignoreUnused (opened);
        return findShownWindowTitled (saveTitle, dialog);
       #endif
    }

    NativeWindow openFromSaveDialog (NativeWindow dialog, Opened opened)
    {
        if (opened == Opened::overwriteQuestion)
            pressKey (dialog, Key::returnKey);
       #if JUCE_LINUX
        else
            // The framework's New Folder button stands at the left of the
            // row of buttons along the bottom.
            clickInWindow (dialog, { 40, boundsOf (dialog).getHeight() - 24 });
       #endif

        NativeWindow shown = 0;
        runMessageLoopUntil ([&] { return (shown = shownOver (dialog, opened)) != 0; });
        return shown;
    }
}

// The dialog asks before it overwrites a file, and the framework's own has a
// New Folder button that opens a box. The framework's own are modal to every
// window of the module: left behind by a released instance, they blocked the
// others' windows until answered, and answering them did nothing. Windows'
// question kept the release (and the host) waiting until it was answered.
TEST (DialogLifetimeHost, ReleasingAnInstanceClosesWhatItsDialogOpenedAndFreesTheOthersWindows)
{
    const struct { const char* what; Opened opened; } cases[] = {
        { "overwrite question", Opened::overwriteQuestion },
       #if JUCE_LINUX
        { "New Folder box", Opened::newFolderBox },
       #endif
    };

    const DesktopDialogsHidden hidden;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        userPresetFolder().deleteRecursively();
        const auto existing = writeExistingPreset();
        const auto existingText = existing.loadFileAsString();

        Shown released, kept;
        ASSERT_TRUE (released.isReady());
        ASSERT_TRUE (kept.isReady());
        const auto dialog = openDialogIn (released, Dialog::save);
        ASSERT_NE (dialog, 0u);
        ASSERT_NE (openFromSaveDialog (dialog, c.opened), 0u);
        const auto filesBefore = everythingIn (userPresetFolder());

        released.release();

        // With nothing answered: before, the click waited for an answer.
        auto* chorus = kept.instance->getParameters()[chorusParameter];
        ASSERT_EQ (chorus->getName (64), "Chorus");
        const auto before = chorus->getValue();
        clickAt (*kept.window, chorusButton);
        EXPECT_TRUE (runMessageLoopUntil ([&] { return chorus->getValue() != before; }))
            << "the other window takes no click";
        EXPECT_TRUE (runMessageLoopUntil ([&] { return shownOver (dialog, c.opened) == 0
                                                      && findShownWindowTitled (saveTitle) == 0; }));

        const auto keptsDialog = openDialogIn (kept, Dialog::save);
        ASSERT_NE (keptsDialog, 0u) << "the other window's SAVE opens nothing";
        EXPECT_EQ (existing.loadFileAsString(), existingText);
        EXPECT_EQ (everythingIn (userPresetFolder()), filesBefore);

        // The last instance, with the framework shutting down after it.
        ASSERT_NE (openFromSaveDialog (keptsDialog, c.opened), 0u);
        kept.release();
        EXPECT_TRUE (runMessageLoopUntil ([&] { return shownOver (keptsDialog, c.opened) == 0
                                                      && findShownWindowTitled (saveTitle) == 0; }));
        EXPECT_EQ (existing.loadFileAsString(), existingText);
        EXPECT_EQ (everythingIn (userPresetFolder()), filesBefore);
    }
}

#endif

#if JUCE_LINUX
// While its instance lives, the question is the user's to answer, with the
// window open or closed.
TEST (DialogLifetimeHost, AnOverwriteAnsweredWhileTheInstanceLivesIsCarriedOut)
{
    const DesktopDialogsHidden hidden;

    for (const bool windowClosedFirst : { false, true })
    {
        SCOPED_TRACE (windowClosedFirst ? "window closed first" : "window open");
        userPresetFolder().deleteRecursively();
        const auto existing = writeExistingPreset();

        Shown shown;
        ASSERT_TRUE (shown.isReady());
        const auto dialog = openDialogIn (shown, Dialog::save);
        ASSERT_NE (dialog, 0u);
        const auto question = openFromSaveDialog (dialog, Opened::overwriteQuestion);
        ASSERT_NE (question, 0u);

        if (windowClosedFirst)
            shown.closeWindow();
        pressKey (question, Key::returnKey);

        const auto saved = std::make_pair (juce::String ("Ethereal Horizons"), juce::String ("User"));
        EXPECT_TRUE (runMessageLoopUntil ([&] { return currentPresetOf (*shown.instance) == saved; }))
            << currentPresetOf (*shown.instance).first;
        EXPECT_TRUE (existing.loadFileAsString().contains ("name=\"Ethereal Horizons\""));
        EXPECT_EQ (findShownWindowTitled (saveTitle), 0u);
        shown.release();
    }
}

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
// the program's answer; it must not be left running. The framework takes
// kdialog in a KDE session or where zenity is missing, zenity otherwise.
TEST (DialogLifetimeHost, ReleasingAnInstanceEndsTheDesktopsDialogProgram)
{
    using Session = FakeDesktop::Session;
    const struct { const char* what; juce::StringArray installed; Session session; const char* shown; } desktops[] = {
        { "zenity",                  { "zenity" },            Session::other, "zenity" },
        { "kdialog",                 { "kdialog" },           Session::other, "kdialog" },
        { "kdialog in a KDE session", { "kdialog" },          Session::kde,   "kdialog" },
        { "both",                    { "zenity", "kdialog" }, Session::other, "zenity" },
        { "both in a KDE session",   { "zenity", "kdialog" }, Session::kde,   "kdialog" },
    };

    userPresetFolder().deleteRecursively();

    for (const auto& desktop : desktops)
    {
        for (const bool windowClosedFirst : { false, true })
        {
            SCOPED_TRACE (juce::String (desktop.what) + (windowClosedFirst ? ", window closed first" : ", window open"));
            const FakeDesktop fake (desktop.installed, desktop.session);
            const auto& shown = fake.program (desktop.shown);

            Shown instance;
            ASSERT_TRUE (instance.isReady());
            clickAt (*instance.window, saveButton);
            ASSERT_TRUE (runMessageLoopUntil ([&] { return shown.isRunning(); }));
            EXPECT_TRUE (shown.arguments().contains ("Save Velmora preset"));
            for (const auto& program : fake.programs())
                EXPECT_EQ (program->wasStarted(), program.get() == &shown) << program->name();

            if (windowClosedFirst)
                instance.closeWindow();
            instance.release();

            EXPECT_TRUE (runMessageLoopUntil ([&] { return ! shown.isRunning(); }, 2000));
            shown.answer (userPresetFolder().getChildFile ("Too Late.vmpreset"));
            runMessageLoop (200);
            EXPECT_TRUE (presetFilesIn (userPresetFolder()).isEmpty());
        }
    }
}

TEST (DialogLifetimeHost, ALoadChosenAfterTheWindowClosedIsCarriedOut)
{
    const auto found = writeFoundPreset();
    const FakeDesktop fake ({ "zenity" }, FakeDesktop::Session::other);
    const auto& zenity = fake.program ("zenity");
    Shown shown;
    ASSERT_TRUE (shown.isReady());
    const auto workingFolder = juce::File::getCurrentWorkingDirectory();
    clickAt (*shown.window, loadButton);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return zenity.isRunning(); }));
    // The host's working folder is its own.
    EXPECT_EQ (juce::File::getCurrentWorkingDirectory(), workingFolder);

    shown.closeWindow();
    zenity.answer (found);

    EXPECT_TRUE (runMessageLoopUntil ([&] { return currentPresetOf (*shown.instance).first == "Found Pad"; }));
    shown.release();
}
#endif
