/*
 * Shared setup for the strip tests. A tag type selects a specialisation of the editor's
 * test-access template, which returns the strip's controls from an editor and forwards chosen
 * files to the processor's dialog handlers. PresetStripTest builds a processor and its editor over
 * an emptied user preset folder, and tears them down editor first. Its helpers act as the UI
 * would, but synchronously: combo choices run their change handlers at once and clicks call
 * onClick directly, so a test can assert right after each action. stripState condenses the visible
 * strip, the processor's preset data and every parameter into one string for before-and-after
 * comparison.
 */
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "PluginEditor.h"
#include "PresetFileDialogs.h"

// An empty type used only to select the specialisation below.
struct PresetStripTag {};

template <>
struct VelmoraEditorTestAccess<PresetStripTag>
{
    using E = VelmoraAudioProcessorEditor;
    using SafeEditor = juce::Component::SafePointer<E>;

    // Each accessor returns a reference into the given editor, valid only while that editor
    // exists.
    static juce::ComboBox& categoryBox (E& e) { return e.categoryBox; }
    static juce::ComboBox& presetBox (E& e) { return e.presetBox; }
    static juce::TextButton& previousButton (E& e) { return e.previousPresetButton; }
    static juce::TextButton& nextButton (E& e) { return e.nextPresetButton; }
    static juce::TextButton& favouriteButton (E& e) { return e.favouriteButton; }
    static juce::TextButton& inspireButton (E& e) { return e.inspireButton; }
    static juce::TextButton& evolveButton (E& e) { return e.evolveButton; }

    // What the processor's load and save dialogs do with the file the user chose.
    static void fileChosenForLoad (VelmoraAudioProcessor& p, const juce::File& file) { p.getPresetFileDialogs().presetFileChosenForLoad (file); }
    static void fileChosenForSave (VelmoraAudioProcessor& p, const juce::File& file) { p.getPresetFileDialogs().presetFileChosenForSave (file); }
};

namespace velmora::test
{
    using Strip = VelmoraEditorTestAccess<PresetStripTag>;

    // The row prefixes end with a space before the name; the two star strings are the same
    // prefixes without it, as the favourite button shows them.
    inline const juce::String favouriteRow = juce::String::fromUTF8 ("\xe2\x98\x85 ");
    inline const juce::String plainRow = juce::String::fromUTF8 ("\xe2\x98\x86 ");
    inline const juce::String favouriteStar = juce::String::fromUTF8 ("\xe2\x98\x85");
    inline const juce::String plainStar = juce::String::fromUTF8 ("\xe2\x98\x86");

    // SetUp and TearDown delete this folder recursively, so each test starts and ends without a
    // user preset folder.
    inline juce::File userPresetFolder()
    {
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
            .getChildFile ("Tessavane/Velmora/Presets");
    }

    // Item texts by index in list order; an empty box gives an empty array.
    inline juce::StringArray itemTexts (const juce::ComboBox& box)
    {
        juce::StringArray texts;
        for (int i = 0; i < box.getNumItems(); ++i)
            texts.add (box.getItemText (i));
        return texts;
    }

    // A processor and its window over an empty preset folder (no user
    // presets, no favourites). The window goes before the processor.
    class PresetStripTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Cleared before open() so the new processor finds no user presets and no favourites
            // file.
            userPresetFolder().deleteRecursively();
            open();
        }

        void TearDown() override
        {
            // Closing comes first, so the editor and processor are gone before the folder is
            // removed.
            close();
            userPresetFolder().deleteRecursively();
        }

        // The window is made and closed as a host does.
        void open()
        {
            // A new processor each time; the dynamic_cast gives null if the created editor is not
            // the expected type, which the ASSERT catches.
            processor = std::make_unique<VelmoraAudioProcessor>();
            editor.reset (dynamic_cast<VelmoraAudioProcessorEditor*> (processor->createEditorIfNeeded()));
            ASSERT_NE (editor, nullptr);
        }

        void closeWindow()
        {
            // The processor is told its editor is going before the editor is destroyed.
            if (editor != nullptr)
                processor->editorBeingDeleted (editor.get());
            editor.reset();
        }

        void close()
        {
            // Window first, then processor, matching the order the fixture's comment requires.
            closeWindow();
            processor.reset();
        }

        juce::ComboBox& categoryBox() { return Strip::categoryBox (*editor); }
        juce::ComboBox& presetBox() { return Strip::presetBox (*editor); }
        juce::StringArray rows() { return itemTexts (presetBox()); }

        // As a choice from the box's menu, with the handler run at once.
        void chooseCategory (const juce::String& category)
        {
            // Selection ids are list position plus one, so "All Pads" at position 0 gets id 1; an
            // unknown category fails the test.
            const auto position = itemTexts (categoryBox()).indexOf (category);
            ASSERT_GE (position, 0) << category;
            categoryBox().setSelectedId (position + 1, juce::sendNotificationSync);
        }

        // Ids are 1-based rows, and the change handler runs before this returns.
        void choosePresetRow (int id) { presetBox().setSelectedId (id, juce::sendNotificationSync); }

        static void click (juce::Button& button)
        {
            // A button with no handler fails the test and is not called.
            ASSERT_TRUE (button.onClick != nullptr);
            button.onClick();
        }

        // Reads the normalised value directly, so any reload or host change shows at once.
        float parameterValue (const char* id) { return processor->getParameterTree().getParameter (id)->getValue(); }

        void setParameter (const char* id, float normalised)
        {
            // Goes through setValueNotifyingHost, so host listeners such as a HostView see the
            // change.
            processor->getParameterTree().getParameter (id)->setValueNotifyingHost (normalised);
        }

        // What the strip shows and what the processor holds, in one line.
        std::string stripState()
        {
            // Parts are joined with " | ", and parameters are written to six decimals, so two
            // snapshots compare as plain strings.
            juce::StringArray parts { categoryBox().getText(), presetBox().getText(),
                                      juce::String (presetBox().getSelectedId()), juce::String (presetBox().getNumItems()),
                                      processor->getCurrentPresetName(),
                                      juce::String (processor->getCurrentFactoryPresetIndex()),
                                      processor->getFactoryPresetNames ("User").joinIntoString (",") };
            for (auto* parameter : processor->getParameters())
                parts.add (juce::String (parameter->getValue(), 6));
            return parts.joinIntoString (" | ").toStdString();
        }

        // Members are destroyed in reverse order, so even without TearDown the editor would go
        // before the processor.
        std::unique_ptr<VelmoraAudioProcessor> processor;
        std::unique_ptr<VelmoraAudioProcessorEditor> editor;
    };
}
