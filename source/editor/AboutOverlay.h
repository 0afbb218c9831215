#pragma once

#include <vector>

#include "PluginEditor.h"

// The about box: a veil over the whole editor with a centred panel of product
// texts and a Close button. It takes every click in the window while shown;
// a click outside the panel closes it. The panel scales with the editor's GUI
// scale, the texts do not.
class VelmoraAudioProcessorEditor::AboutOverlay : public juce::Component
{
public:
    explicit AboutOverlay (VelmoraAudioProcessorEditor& owner);
    ~AboutOverlay() override;

    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // One row of the panel, top to bottom; rows without text are gaps.
    struct TextRow
    {
        juce::String text;
        int height;
        float fontHeight;
        juce::Colour colour;
    };

    static std::vector<TextRow> getTextRows();

private:
    juce::Rectangle<int> getPanelBounds() const;

    VelmoraAudioProcessorEditor& editor;
    juce::TextButton closeButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutOverlay)
};
