#pragma once

#include <array>
#include <memory>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "LayerCache.h"
#include "MacroOrb.h"
#include "PluginProcessor.h"
#include "SmallMacroKnob.h"
#include "VisionCore.h"

template <typename Tag>
struct VelmoraEditorTestAccess;

// The plug-in window. Every control lives in one 1180 x 720 design space and
// carries the transform that scales and centres it in the window.
class VelmoraAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    using MacroOrb = VelmoraMacroOrb;
    using SmallMacroKnob = VelmoraSmallMacroKnob;
    using VisionCore = VelmoraVisionCore;
    class AboutOverlay;

    explicit VelmoraAudioProcessorEditor (VelmoraAudioProcessor& processor);
    ~VelmoraAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    float getGuiScale() const;
    juce::Rectangle<float> getGuiContentBounds() const;
    juce::AffineTransform getGuiTransform() const;

    void openAboutPanel();
    void closeAboutPanel();

    // Preset browser strip
    void refreshPresetControls();
    void updatePresetFavouriteButton();
    void stepVisiblePreset (int delta);
    void loadSelectedPreset();

    // Preset file dialogs: opened by the window, owned by the processor.
    void loadPresetFromDisk();
    void saveCurrentPreset();
    // The user presets, with the current one selected, as after a file was
    // loaded or saved.
    void showUserPresets();

private:
    template <typename Tag>
    friend struct VelmoraEditorTestAccess;

    // The controls placed in the design space, in stacking order.
    std::array<juce::Component*, 36> getDesignControls() noexcept;
    // The buttons that carry the shared button look.
    std::array<juce::TextButton*, 15> getStyledButtons() noexcept;

    // What the window paints beneath its controls: the layers that depend only
    // on its size, then the output knob, which follows its value.
    void paintBackgroundLayers (juce::Graphics& g);
    void paintOutputKnob (juce::Graphics& g);

    // Shows the processor's current preset in the strip when it changed
    // elsewhere (a host restoring its state, say); run at every frame.
    void followProcessorPreset();

    VelmoraAudioProcessor& audioProcessor;

    MacroOrb orvaneOrb, mirrelOrb;
    VisionCore visionCore;
    SmallMacroKnob toneKnob, motionKnob, depthKnob, widthKnob, spaceKnob, airKnob, warmthKnob,
                   chorusKnob, ensembleKnob, dimensionKnob, reverbKnob, sparkleKnob, glowKnob;
    juce::Label titleLabel, subtitleLabel;
    juce::Slider outputSlider;
    juce::TextButton aboutButton, previousPresetButton, nextPresetButton, favouriteButton,
                     savePresetButton, loadPresetButton;
    juce::ComboBox categoryBox, presetBox;
    juce::TextButton inspireButton, modeSwitchButton, evolveButton, infiniteButton, breatheButton,
                     chorusButton, ensembleButton, dimensionButton, reverbButton;

    // The processor's preset change count when the strip last showed its preset.
    juce::uint32 shownPresetChanges = 0;

    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> orvaneAttachment, mirrelAttachment, outputAttachment;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> knobAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;
    std::unique_ptr<AboutOverlay> aboutOverlay;
    LayerCache backgroundLayers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraAudioProcessorEditor)
};
