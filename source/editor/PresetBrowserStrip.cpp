#include "PluginEditor.h"

// The strip keeps no preset state of its own: every operation asks the
// processor again. The combo boxes' notifications default to asynchronous ones,
// which would reload the preset later and throw away the user's tweaks, so each
// call below says which notification it wants.

namespace
{
    const juce::String favouriteRowPrefix = juce::String::fromUTF8 ("\xe2\x98\x85 ");
    const juce::String plainRowPrefix = juce::String::fromUTF8 ("\xe2\x98\x86 ");
    const juce::String favouriteStar = juce::String::fromUTF8 ("\xe2\x98\x85");
    const juce::String plainStar = juce::String::fromUTF8 ("\xe2\x98\x86");

    juce::String visibleCategory (const juce::ComboBox& categoryBox)
    {
        const auto text = categoryBox.getText();
        return text.isNotEmpty() ? text : juce::String ("All Pads");
    }
}

void VelmoraAudioProcessorEditor::refreshPresetControls()
{
    // Read before the preset: a change made meanwhile shows at the next frame.
    shownPresetChanges = audioProcessor.getPresetChangeCount();

    const auto previousCategory = visibleCategory (categoryBox);
    const auto builtInCount = audioProcessor.getBuiltInFactoryPresetCount();

    categoryBox.clear (juce::dontSendNotification);
    const auto categories = audioProcessor.getFactoryCategories();
    for (int i = 0; i < categories.size(); ++i)
        categoryBox.addItem (categories[i], i + 1);

    const auto category = categories.contains (previousCategory) ? previousCategory : juce::String ("All Pads");
    categoryBox.setText (category, juce::dontSendNotification);

    presetBox.clear (juce::dontSendNotification);
    const auto names = audioProcessor.getFactoryPresetNames (category);
    const auto indices = audioProcessor.findFactoryPresetIndices (category, names);
    for (int i = 0; i < names.size(); ++i)
    {
        const auto index = indices[(size_t) i];
        const bool starred = index >= 0 && audioProcessor.isPresetFavourite (names[i], index < builtInCount);
        presetBox.addItem ((starred ? favouriteRowPrefix : plainRowPrefix) + names[i], i + 1);
    }

    // When the current preset is not listed, the first row is shown selected
    // while the sound stays as it is.
    auto current = audioProcessor.getCurrentPresetName();
    if (! names.contains (current) && ! names.isEmpty())
        current = names[0];

    const auto position = names.indexOf (current);
    if (current.isNotEmpty() && position >= 0)
        presetBox.setSelectedId (position + 1, juce::dontSendNotification);

    updatePresetFavouriteButton();
}

void VelmoraAudioProcessorEditor::followProcessorPreset()
{
    const auto changes = audioProcessor.getPresetChangeCount();
    if (changes == shownPresetChanges)
        return;

    // The visible category while it lists the current preset, else the
    // preset's own, else all of them.
    const auto name = audioProcessor.getCurrentPresetName();
    const auto lists = [this, &name] (const juce::String& category)
    {
        return audioProcessor.getFactoryCategories().contains (category)
               && audioProcessor.getFactoryPresetNames (category).contains (name);
    };

    auto category = visibleCategory (categoryBox);
    if (! lists (category))
    {
        const auto own = audioProcessor.getCurrentPresetCategory();
        category = lists (own) ? own : juce::String ("All Pads");
    }

    // Nothing is loaded and no notification sent: the sound, and any tweak
    // made since the preset was set, stay as they are.
    categoryBox.setText (category, juce::dontSendNotification);
    refreshPresetControls();

    // A preset in no list (a generated sound restored with a project) shows
    // its name as a free text, as INSPIRE does, so that the star and SAVE act
    // on what is shown.
    if (! lists (category))
        presetBox.setText (name, juce::dontSendNotification);

    // The count read before the name: a change since then shows at the next frame.
    shownPresetChanges = changes;
}

void VelmoraAudioProcessorEditor::updatePresetFavouriteButton()
{
    favouriteButton.setButtonText (audioProcessor.isCurrentPresetFavourite() ? favouriteStar : plainStar);
    favouriteButton.repaint();
}

void VelmoraAudioProcessorEditor::stepVisiblePreset (int delta)
{
    const auto names = audioProcessor.getFactoryPresetNames (visibleCategory (categoryBox));
    const auto count = names.size();
    if (count == 0)
        return;

    const auto selectedId = presetBox.getSelectedId();
    const auto position = (selectedId >= 1 && selectedId <= count)
                              ? selectedId - 1
                              : juce::jmax (0, names.indexOf (audioProcessor.getCurrentPresetName()));

    // Synchronous, so the preset is loaded before this returns; an unchanged
    // selection (a list of one) sends nothing and loads nothing.
    presetBox.setSelectedId (((position + delta) % count + count) % count + 1, juce::sendNotificationSync);
}

void VelmoraAudioProcessorEditor::loadSelectedPreset()
{
    const auto category = visibleCategory (categoryBox);
    const auto names = audioProcessor.getFactoryPresetNames (category);
    const auto selectedId = presetBox.getSelectedId();
    if (selectedId < 1 || selectedId > names.size())
        return;

    // The row text is only for show: the name comes from the processor's list.
    const auto index = audioProcessor.findFactoryPresetIndex (category, names[selectedId - 1]);
    if (index < 0)
        return;

    audioProcessor.loadFactoryPreset (index);
    refreshPresetControls();
}
