/*
 * Exercises what the processor's preset file dialogs do once a file has been chosen, by calling
 * their load and save handlers directly instead of showing a file chooser. A save whose chosen
 * name, after the extension rule, reaches a different existing file opens a modal alert. The tests
 * find that alert through the modal component manager, answer it with real mouse events on its
 * peer, and pump messages so the answer's callback runs. Results are checked by reading the stored
 * preset name back from the file and by listing the folder, and TearDown deletes any alert left
 * open before the base teardown.
 */
#include "GuardedXml.h"
#include "MessagePump.h"
#include "PresetStripFixture.h"
#include "PresetXml.h"

using namespace velmora::test;

namespace
{
    // Index 0 is the most recently shown modal component; no modal component, or one that is not
    // an AlertWindow, gives nullptr.
    juce::AlertWindow* openAlertWindow()
    {
        auto& modal = *juce::ModalComponentManager::getInstance();
        return modal.getNumModalComponents() > 0 ? dynamic_cast<juce::AlertWindow*> (modal.getModalComponent (0)) : nullptr;
    }

    // Searches direct children only and returns the first TextButton whose text matches exactly.
    juce::TextButton* findButton (juce::Component& parent, const juce::String& text)
    {
        for (auto* child : parent.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == text)
                return button;
        return nullptr;
    }

    // A press and release of the mouse on the button, through the window's peer.
    void clickInAlert (juce::AlertWindow& alert, const juce::String& buttonText)
    {
        auto* button = findButton (alert, buttonText);
        // An ASSERT in a void helper returns from the helper only; the calling test then continues
        // and fails on its later checks.
        ASSERT_NE (button, nullptr) << buttonText;
        auto* peer = alert.getPeer();
        ASSERT_NE (peer, nullptr);

        // The button's centre is converted into the alert's own coordinates, which the peer's
        // mouse events use.
        const auto position = alert.getLocalPoint (button, button->getLocalBounds().getCentre()).toFloat();
        const auto time = juce::Time::currentTimeMillis();
        // A left-button press, then a release 20 ms later at the same point, makes one click.
        for (const auto& [modifiers, when] : { std::pair (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), time),
                                               std::pair (juce::ModifierKeys(), time + 20) })
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, modifiers,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, when);

        // The modal manager calls the box's callback from its next message.
        pumpMessages (20);
    }

    // Anything other than an element with the preset tag, including a missing or unparsable file,
    // gives the "(no preset)" marker in place of a name.
    juce::String presetNameIn (const juce::File& file)
    {
        const auto element = velmora::readGuardedXmlFile (file);
        return element != nullptr && element->hasTagName ("VELMORA_PRESET") ? element->getStringAttribute ("name")
                                                                             : juce::String ("(no preset)");
    }

    // Lists files and folders non-recursively and sorts them case-sensitively, so two listings
    // compare in a fixed order.
    juce::StringArray fileNamesIn (const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (file.getFileName());
        names.sort (false);
        return names;
    }

    // A folder outside the preset folder, as a user may pick anywhere.
    struct ElsewhereFolder
    {
        ElsewhereFolder() { folder.createDirectory(); }
        ~ElsewhereFolder() { folder.deleteRecursively(); }

        // A fresh, previously unused name under the temp directory; the destructor removes the
        // folder and its contents.
        juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("velmora-elsewhere", "");
    };

    class PresetFileDialogTest : public PresetStripTest
    {
    protected:
        void TearDown() override
        {
            // A box a failed test left open would block every later one.
            while (auto* alert = openAlertWindow())
                delete alert;
            pumpMessages (20);
            PresetStripTest::TearDown();
        }

        // Both helpers call the handlers as if a chooser had returned the file; an empty File is
        // how a cancelled chooser is passed in.
        void chooseForSave (const juce::File& file) { Strip::fileChosenForSave (*processor, file); }
        void chooseForLoad (const juce::File& file) { Strip::fileChosenForLoad (*processor, file); }

        // Away from "User", with a tweak a reload would undo.
        void leaveUserCategory()
        {
            // Row 3 of Wide Pads is not in User, and the tone change would show in stripState if
            // anything reloaded a preset.
            chooseCategory ("Wide Pads");
            choosePresetRow (3);
            setParameter ("tone", 0.93f);
        }
    };
}

TEST_F (PresetFileDialogTest, SavingNamesTheFileAndThePresetAfterTheChoice)
{
    // Each case gives the chosen name, the file written and the stored preset name. A name that
    // already ends in the preset extension, in any case, is kept; a name with no dot gains
    // .vmpreset; otherwise the part after the last dot is replaced, so "Pad 1.5" becomes "Pad
    // 1.vmpreset".
    const struct { const char* chosen; const char* written; const char* presetName; } cases[] = {
        { "Night Pad",          "Night Pad.vmpreset",  "Night Pad" },
        { "night pad.VMPRESET", "night pad.VMPRESET", "night pad" },
        { "Pad 1.5",            "Pad 1.vmpreset",      "Pad 1" },
        { "Pad.txt",            "Pad.vmpreset",        "Pad" },
    };

    const auto folder = userPresetFolder();

    for (const auto& c : cases)
    {
        // Each case starts away from User with a tweak, so the switch to User afterwards comes
        // from the save itself.
        leaveUserCategory();
        const auto filesBefore = fileNamesIn (folder);

        chooseForSave (folder.getChildFile (c.chosen));

        // The folder must gain the written file and nothing else.
        auto expectedFiles = filesBefore;
        expectedFiles.addIfNotAlreadyThere (c.written);
        expectedFiles.sort (false);
        EXPECT_EQ (fileNamesIn (folder), expectedFiles) << c.chosen;
        EXPECT_EQ (presetNameIn (folder.getChildFile (c.written)), c.presetName);
        EXPECT_EQ (processor->getCurrentPresetName(), c.presetName);
        EXPECT_EQ (categoryBox().getText(), "User");
        EXPECT_EQ (presetBox().getText(), plainRow + c.presetName);
        EXPECT_TRUE (processor->getFactoryPresetNames ("User").contains (c.presetName));
    }
}

TEST_F (PresetFileDialogTest, CancelledDialogsChangeNothing)
{
    leaveUserCategory();
    const auto before = stripState();

    // Empty files for both handlers: neither may save, load or switch category.
    chooseForSave (juce::File());
    chooseForLoad (juce::File());

    EXPECT_EQ (stripState(), before);
    EXPECT_EQ (categoryBox().getText(), "Wide Pads");
    // The user folder stays empty, as SetUp left it.
    EXPECT_TRUE (fileNamesIn (userPresetFolder()).isEmpty());
}

TEST_F (PresetFileDialogTest, AnotherFileReachedByTheExtensionRuleIsReplacedOnlyWhenTheUserSaysSo)
{
    // Made so that "Pad 1.5", after the extension rule, lands on this existing file.
    const auto target = userPresetFolder().getChildFile ("Pad 1.vmpreset");
    ASSERT_TRUE (target.replaceWithText ("someone else's file"));
    leaveUserCategory();
    const auto before = stripState();

    // The save stops at a question: nothing is written and the strip does not change until the
    // alert is answered.
    chooseForSave (userPresetFolder().getChildFile ("Pad 1.5"));

    EXPECT_EQ (target.loadFileAsString(), "someone else's file");
    EXPECT_EQ (stripState(), before);
    auto* alert = openAlertWindow();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Replace preset?");
    // Exactly two buttons: "Replace" and "Cancel".
    EXPECT_EQ (alert->getNumButtons(), 2);
    EXPECT_NE (findButton (*alert, "Cancel"), nullptr);

    clickInAlert (*alert, "Cancel");

    EXPECT_EQ (openAlertWindow(), nullptr);
    EXPECT_EQ (target.loadFileAsString(), "someone else's file");
    EXPECT_EQ (stripState(), before);
    // After Cancel the folder still holds only the original file.
    EXPECT_EQ (fileNamesIn (userPresetFolder()), juce::StringArray ("Pad 1.vmpreset"));

    chooseForSave (userPresetFolder().getChildFile ("Pad 1.5"));
    alert = openAlertWindow();
    ASSERT_NE (alert, nullptr);
    // Replace overwrites the file with a preset named "Pad 1" and moves the strip to User.
    clickInAlert (*alert, "Replace");

    EXPECT_EQ (openAlertWindow(), nullptr);
    EXPECT_EQ (presetNameIn (target), "Pad 1");
    EXPECT_EQ (processor->getCurrentPresetName(), "Pad 1");
    EXPECT_EQ (categoryBox().getText(), "User");
    EXPECT_EQ (presetBox().getText(), plainRow + "Pad 1");
    // Still one file, because the existing file was overwritten rather than joined by a second.
    EXPECT_EQ (fileNamesIn (userPresetFolder()), juce::StringArray ("Pad 1.vmpreset"));
}

TEST_F (PresetFileDialogTest, LoadingShowsTheUserListOnlyWhenTheFileHeldAPreset)
{
    ElsewhereFolder elsewhere;
    VelmoraPresetData found;
    found.name = "Found Pad";
    // The file's category is Cinematic, yet the checks below expect the loaded preset under User.
    found.category = "Cinematic";
    const auto valid = elsewhere.folder.getChildFile ("found.vmpreset");
    ASSERT_TRUE (valid.replaceWithText (velmora::presetDataToXml (found)->toString()));
    const auto notXml = elsewhere.folder.getChildFile ("notes.vmpreset");
    ASSERT_TRUE (notXml.replaceWithText ("these are just notes"));
    const auto missing = elsewhere.folder.getChildFile ("missing.vmpreset");

    // Text that is not XML, and a path that does not exist, must both leave the strip and
    // processor exactly as they were.
    for (const auto& file : { notXml, missing })
    {
        // Re-run on every pass so the second file starts from the same state as the first.
        leaveUserCategory();
        const auto before = stripState();

        chooseForLoad (file);

        EXPECT_EQ (stripState(), before) << file.getFileName();
    }

    chooseForLoad (valid);

    EXPECT_EQ (processor->getCurrentPresetName(), "Found Pad");
    EXPECT_EQ (categoryBox().getText(), "User");
    EXPECT_EQ (rows(), juce::StringArray (plainRow + "Found Pad"));
    EXPECT_EQ (presetBox().getSelectedId(), 1);
    // The loaded preset takes the first index after the built-ins, as a user preset does.
    EXPECT_EQ (processor->getCurrentFactoryPresetIndex(), processor->getBuiltInFactoryPresetCount());
}

TEST_F (PresetFileDialogTest, AnswersArrivingAfterTheWindowClosedAreCarriedOut)
{
    ElsewhereFolder elsewhere;
    VelmoraPresetData found;
    found.name = "Found Pad";
    const auto valid = elsewhere.folder.getChildFile ("found.vmpreset");
    ASSERT_TRUE (valid.replaceWithText (velmora::presetDataToXml (found)->toString()));
    const auto existing = userPresetFolder().getChildFile ("Pad 1.vmpreset");
    ASSERT_TRUE (existing.replaceWithText ("someone else's file"));

    // The replace box is open when the host closes the window.
    chooseForSave (userPresetFolder().getChildFile ("Pad 1.5"));
    auto* alert = openAlertWindow();
    ASSERT_NE (alert, nullptr);
    // Only the editor goes; the processor whose dialogs asked the question remains.
    closeWindow();

    // The alert outlives the window, so it can still be answered.
    clickInAlert (*alert, "Replace");
    EXPECT_EQ (openAlertWindow(), nullptr);
    EXPECT_EQ (presetNameIn (existing), "Pad 1");
    EXPECT_EQ (processor->getCurrentPresetName(), "Pad 1");

    chooseForLoad (valid);
    EXPECT_EQ (processor->getCurrentPresetName(), "Found Pad");
    chooseForSave (userPresetFolder().getChildFile ("Night Pad"));
    EXPECT_EQ (presetNameIn (userPresetFolder().getChildFile ("Night Pad.vmpreset")), "Night Pad");
    EXPECT_EQ (processor->getCurrentPresetName(), "Night Pad");
    // The three names appear in the order they were saved or loaded, not in alphabetical order.
    EXPECT_EQ (processor->getFactoryPresetNames ("User"), juce::StringArray ({ "Pad 1", "Found Pad", "Night Pad" }));

    // A window opened afterwards shows the result as after any save.
    editor.reset (dynamic_cast<VelmoraAudioProcessorEditor*> (processor->createEditorIfNeeded()));
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (presetBox().getText(), plainRow + "Night Pad");

    // An answer while a new window is open shows in that window.
    chooseForLoad (valid);
    EXPECT_EQ (categoryBox().getText(), "User");
    EXPECT_EQ (presetBox().getText(), plainRow + "Found Pad");
}

TEST_F (PresetFileDialogTest, ReleasingTheProcessorClosesItsQuestionUnanswered)
{
    const auto existing = userPresetFolder().getChildFile ("Pad 1.vmpreset");
    ASSERT_TRUE (existing.replaceWithText ("someone else's file"));

    chooseForSave (userPresetFolder().getChildFile ("Pad 1.5"));
    ASSERT_NE (openAlertWindow(), nullptr);
    EXPECT_TRUE (processor->getPresetFileDialogs().isAnyDialogOpen());

    // Destroys the processor while its replace alert is still open.
    close();
    // More rounds than a click uses, so any deferred close or late callback has run before the
    // checks.
    pumpMessages (50);

    EXPECT_EQ (openAlertWindow(), nullptr);
    EXPECT_EQ (existing.loadFileAsString(), "someone else's file");
    EXPECT_EQ (fileNamesIn (userPresetFolder()), juce::StringArray ("Pad 1.vmpreset"));
}
