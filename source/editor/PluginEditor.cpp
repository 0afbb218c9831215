/*
 * Builds the plug-in window. It creates the orbs, knobs, buttons, preset strip and output slider,
 * gives the buttons and combo boxes their look-and-feel objects, wires clicks to processor and
 * preset-strip methods, and binds controls to parameters through value-tree attachments. resized
 * places every control in fixed 1180 x 720 design coordinates and then applies one
 * scale-and-centre transform to all of them, so the layout keeps its shape at any window size. The
 * About overlay alone is sized in window pixels and stacked above the controls. The destructor
 * clears the look-and-feels that the constructor set.
 */
#include "PluginEditor.h"

#include "AboutOverlay.h"
#include "EditorFonts.h"
#include "EditorLookAndFeels.h"
#include "HiddenRotarySlider.h"

namespace
{
    // These must agree with the constructor's starting size and its aspect ratio, and with the
    // coordinates in resized.
    constexpr float designWidth = 1180.0f;
    constexpr float designHeight = 720.0f;
}

VelmoraAudioProcessorEditor::VelmoraAudioProcessorEditor (VelmoraAudioProcessor& p)
    : juce::AudioProcessorEditor (&p),
      audioProcessor (p),
      orvaneOrb ("ORVANE", juce::Colour (85, 190, 255)),
      mirrelOrb ("MIRREL", juce::Colour (255, 90, 220)),
      visionCore (p),
      toneKnob ("TONE", juce::Colour (150, 100, 255)),
      motionKnob ("MOTION", juce::Colour (70, 140, 255)),
      depthKnob ("DEPTH", juce::Colour (40, 210, 255)),
      widthKnob ("WIDTH", juce::Colour (30, 230, 220)),
      spaceKnob ("SPACE", juce::Colour (255, 170, 70)),
      airKnob ("AIR", juce::Colour (255, 125, 95)),
      warmthKnob ("WARMTH", juce::Colour (255, 80, 175)),
      chorusKnob ("CHORUS", juce::Colour (115, 124, 255)),
      ensembleKnob ("ENSEMBLE", juce::Colour (172, 112, 255)),
      dimensionKnob ("DIMENSION", juce::Colour (70, 214, 255)),
      reverbKnob ("REVERB", juce::Colour (255, 108, 190)),
      sparkleKnob ("SPARKLE", juce::Colour (255, 212, 96)),
      glowKnob ("GLOW", juce::Colour (180, 235, 255))
{
    // Starting at exactly the design size gives a scale of 1 with no margins.
    setSize (1180, 720);
    // The background gradient covers the whole window: nothing behind it needs drawing.
    setOpaque (true);
    setResizable (true, true);
    // The limits are 0.75 and 2 times the design size, and both keep its 1180:720 ratio.
    setResizeLimits (885, 540, 2360, 1440);

    // With the ratio fixed, the scaled content fills the window with no empty bands; the check
    // skips this step when no constrainer exists.
    if (auto* sizeLimits = getConstrainer())
        sizeLimits->setFixedAspectRatio (1180.0 / 720.0);

    // The title lies over the lower knobs' slider squares: neither label may
    // take their presses.
    titleLabel.setText ("V E L M O R A", juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::textColourId, juce::Colours::white.withAlpha (0.92f));
    titleLabel.setFont (makePlainFont (24.0f));
    titleLabel.setInterceptsMouseClicks (false, false);

    subtitleLabel.setText ("C I N E M A T I C   P A D   S Y N T H", juce::dontSendNotification);
    subtitleLabel.setJustificationType (juce::Justification::centred);
    subtitleLabel.setColour (juce::Label::textColourId, juce::Colours::white.withAlpha (0.52f));
    subtitleLabel.setFont (makePlainFont (11.0f));
    subtitleLabel.setInterceptsMouseClicks (false, false);

    inspireButton.setButtonText ("INSPIRE");
    modeSwitchButton.setButtonText ("SOFT");
    evolveButton.setButtonText ("EVOLVE");
    infiniteButton.setButtonText ("INFINITE");
    breatheButton.setButtonText ("BREATHE");
    chorusButton.setButtonText ("CHORUS");
    ensembleButton.setButtonText ("ENSEMBLE");
    dimensionButton.setButtonText ("DIMENSION");
    reverbButton.setButtonText ("REVERB");
    aboutButton.setButtonText ("ABOUT");
    previousPresetButton.setButtonText ("<");
    nextPresetButton.setButtonText (">");
    favouriteButton.setButtonText (juce::String::fromUTF8 ("\xe2\x98\x86")); // hollow star
    savePresetButton.setButtonText ("SAVE");
    loadPresetButton.setButtonText ("LOAD");

    // The destructor clears the look-and-feel from the same list.
    for (auto* button : getStyledButtons())
        button->setLookAndFeel (&orvaneButtonLookAndFeel());

    // The button look-and-feel picks its drawing by these IDs. The toggling buttons flip their own
    // state, and the attachments below keep that state in step with the parameters.
    modeSwitchButton.setComponentID ("mode-switch");
    modeSwitchButton.setClickingTogglesState (true);
    inspireButton.setComponentID ("primary-action");
    evolveButton.setComponentID ("secondary-action");

    for (auto* toggle : { &chorusButton, &ensembleButton, &dimensionButton, &reverbButton, &infiniteButton, &breatheButton })
    {
        toggle->setComponentID ("effect-toggle");
        toggle->setClickingTogglesState (true);
    }

    // Drawn by the editor itself; the slider only takes input, so a value change has to trigger a
    // repaint.
    setUpHiddenRotarySlider (outputSlider);

    // The output knob is part of the editor's own painting.
    outputSlider.onValueChange = [this] { repaint(); };
    aboutButton.onClick = [this] { openAboutPanel(); };
    previousPresetButton.onClick = [this] { stepVisiblePreset (-1); };
    nextPresetButton.onClick = [this] { stepVisiblePreset (1); };
    // The lists are rebuilt for the new category first, so the load reads the selection within
    // that category.
    categoryBox.onChange = [this]
    {
        refreshPresetControls();
        loadSelectedPreset();
    };
    presetBox.onChange = [this] { loadSelectedPreset(); };
    favouriteButton.onClick = [this]
    {
        // A preset in no list whose own name the box shows (one a host set)
        // keeps it shown, so that the star goes on acting on what is shown.
        const auto shownName = presetBox.getSelectedId() == 0 ? presetBox.getText() : juce::String();
        // Only a box showing no listed item (selected ID 0) whose text equals the processor's
        // current preset name counts.
        const bool showsUnlistedName = shownName.isNotEmpty() && shownName == audioProcessor.getCurrentPresetName();

        audioProcessor.toggleCurrentPresetFavourite();
        updatePresetFavouriteButton();
        // Rebuilding the lists may replace the box's text; restoring it without notification
        // avoids a preset load through onChange.
        refreshPresetControls();

        if (showsUnlistedName)
            presetBox.setText (shownName, juce::dontSendNotification);
    };
    savePresetButton.onClick = [this] { saveCurrentPreset(); };
    loadPresetButton.onClick = [this] { loadPresetFromDisk(); };

    // Transparent backgrounds let the window's own painting show through the boxes.
    for (auto* box : { &categoryBox, &presetBox })
    {
        box->setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
        box->setColour (juce::ComboBox::outlineColourId, juce::Colours::white.withAlpha (0.1f));
        box->setColour (juce::ComboBox::textColourId, juce::Colours::white.withAlpha (0.78f));
        box->setColour (juce::ComboBox::arrowColourId, juce::Colours::white.withAlpha (0.62f));
        box->setJustificationType (juce::Justification::centred);
        box->setLookAndFeel (&orvaneComboLookAndFeel());
    }

    // The generated record is not listed, so the preset box shows a free text.
    inspireButton.onClick = [this]
    {
        audioProcessor.applyPresetData (audioProcessor.createRandomPadPreset());
        presetBox.setText ("Inspired Sound", juce::dontSendNotification);
        updatePresetFavouriteButton();
        // Recording the count marks this change as already shown, so followProcessorPreset leaves
        // the free text in place.
        shownPresetChanges = audioProcessor.getPresetChangeCount();
    };
    evolveButton.onClick = [this]
    {
        audioProcessor.applyPresetData (audioProcessor.evolveCurrentPadPreset());
        presetBox.setText ("Evolved Mirrel", juce::dontSendNotification);
        updatePresetFavouriteButton();
        shownPresetChanges = audioProcessor.getPresetChangeCount();
    };

    // The array's order is the stacking order, so later controls sit above earlier ones where they
    // overlap.
    for (auto* control : getDesignControls())
        addAndMakeVisible (control);

    // Added after the design controls and hidden, so when shown it stacks above all of them.
    aboutOverlay = std::make_unique<AboutOverlay> (*this);
    addChildComponent (*aboutOverlay);

    auto& tree = audioProcessor.getParameterTree();
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    // The orbs get an attachment for their value and, separately, the parameter for their
    // gestures.
    orvaneAttachment = std::make_unique<SliderAttachment> (tree, "orvane", orvaneOrb.getSlider());
    mirrelAttachment = std::make_unique<SliderAttachment> (tree, "mirrel", mirrelOrb.getSlider());
    outputAttachment = std::make_unique<SliderAttachment> (tree, "output", outputSlider);
    orvaneOrb.setGestureParameter (tree.getParameter ("orvane"));
    mirrelOrb.setGestureParameter (tree.getParameter ("mirrel"));

    // Pairs each small knob with the ID of the parameter its slider is attached to.
    const std::pair<SmallMacroKnob*, const char*> knobParameters[] = {
        { &toneKnob, "tone" }, { &motionKnob, "motion" }, { &depthKnob, "depth" }, { &widthKnob, "width" },
        { &spaceKnob, "space" }, { &airKnob, "air" }, { &warmthKnob, "warmth" },
        { &chorusKnob, "chorusAmount" }, { &ensembleKnob, "ensembleAmount" }, { &dimensionKnob, "dimensionAmount" },
        { &reverbKnob, "reverbAmount" }, { &sparkleKnob, "sparkleAmount" }, { &glowKnob, "glowAmount" }
    };

    for (const auto& [knob, parameterID] : knobParameters)
        knobAttachments.push_back (std::make_unique<SliderAttachment> (tree, parameterID, knob->getSlider()));

    const std::pair<juce::Button*, const char*> buttonParameters[] = {
        { &infiniteButton, "infinite" }, { &breatheButton, "breathe" }, { &chorusButton, "chorus" },
        { &ensembleButton, "ensemble" }, { &dimensionButton, "dimension" }, { &reverbButton, "reverb" },
        { &modeSwitchButton, "tovrakMode" }
    };

    // The mode switch is bound to "tovrakMode" like the effect toggles, so its toggle state is
    // that parameter.
    for (const auto& [button, parameterID] : buttonParameters)
        buttonAttachments.push_back (std::make_unique<ButtonAttachment> (tree, parameterID, *button));

    // The strip is filled once here; after that, each VisionCore frame runs followProcessorPreset
    // to pick up outside preset changes.
    refreshPresetControls();
    visionCore.onFrame = [this] { followProcessorPreset(); };
}

VelmoraAudioProcessorEditor::~VelmoraAudioProcessorEditor()
{
    // Clears every look-and-feel the constructor set, for the same buttons and both boxes.
    for (auto* button : getStyledButtons())
        button->setLookAndFeel (nullptr);

    categoryBox.setLookAndFeel (nullptr);
    presetBox.setLookAndFeel (nullptr);
}

std::array<juce::Component*, 36> VelmoraAudioProcessorEditor::getDesignControls() noexcept
{
    return { &orvaneOrb, &mirrelOrb, &visionCore,
             &toneKnob, &motionKnob, &depthKnob, &widthKnob, &spaceKnob, &airKnob, &warmthKnob,
             &chorusKnob, &ensembleKnob, &dimensionKnob, &reverbKnob, &sparkleKnob, &glowKnob,
             &titleLabel, &subtitleLabel, &outputSlider,
             &aboutButton, &previousPresetButton, &nextPresetButton, &favouriteButton, &savePresetButton, &loadPresetButton,
             &categoryBox, &presetBox,
             &inspireButton, &modeSwitchButton, &evolveButton, &infiniteButton, &breatheButton,
             &chorusButton, &ensembleButton, &dimensionButton, &reverbButton };
}

std::array<juce::TextButton*, 15> VelmoraAudioProcessorEditor::getStyledButtons() noexcept
{
    return { &inspireButton, &modeSwitchButton, &evolveButton, &infiniteButton, &breatheButton,
             &chorusButton, &ensembleButton, &dimensionButton, &reverbButton,
             &aboutButton, &previousPresetButton, &nextPresetButton, &favouriteButton, &savePresetButton, &loadPresetButton };
}

//==============================================================================
float VelmoraAudioProcessorEditor::getGuiScale() const
{
    // The smaller ratio makes the whole design fit: a 1500 x 720 window gives min(1.0, 1.27) = 1.
    return juce::jmin ((float) getHeight() / designHeight, (float) getWidth() / designWidth);
}

juce::Rectangle<float> VelmoraAudioProcessorEditor::getGuiContentBounds() const
{
    const auto scale = getGuiScale();
    const auto bounds = getLocalBounds().toFloat();

    // Centres the scaled design. At 1500 x 720 and scale 1 the content starts at x = (1500 - 1180)
    // / 2 = 160, y = 0, leaving 160-pixel side bands.
    return { bounds.getX() + bounds.getWidth() * 0.5f - designWidth * scale * 0.5f,
             bounds.getY() + bounds.getHeight() * 0.5f - designHeight * scale * 0.5f,
             designWidth * scale,
             designHeight * scale };
}

juce::AffineTransform VelmoraAudioProcessorEditor::getGuiTransform() const
{
    const auto scale = getGuiScale();
    const auto content = getGuiContentBounds();

    // Maps a design point (x, y) to (scale * x + content x, scale * y + content y) in the window.
    return { scale, 0.0f, content.getX(), 0.0f, scale, content.getY() };
}

void VelmoraAudioProcessorEditor::resized()
{
    // Some hosts create the view before sizing it; a scale of 0 has no inverse.
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    // All bounds below are in design units; the window transform is applied to every control at
    // the end.
    aboutButton.setBounds (1074, 50, 76, 25);
    visionCore.setBounds (450, 30, 280, 320);
    orvaneOrb.setBounds (18, 55, 450, 390);
    mirrelOrb.setBounds (712, 55, 450, 390);

    toneKnob.setBounds (256, 430, 80, 100);
    motionKnob.setBounds (354, 420, 80, 100);
    depthKnob.setBounds (452, 410, 80, 100);
    widthKnob.setBounds (550, 402, 80, 100);
    spaceKnob.setBounds (648, 410, 80, 100);
    airKnob.setBounds (746, 420, 80, 100);
    warmthKnob.setBounds (844, 430, 80, 100);
    chorusKnob.setBounds (407, 508, 72, 82);
    ensembleKnob.setBounds (505, 500, 72, 82);
    dimensionKnob.setBounds (603, 500, 72, 82);
    reverbKnob.setBounds (701, 508, 72, 82);
    sparkleKnob.setBounds (799, 514, 72, 82);
    glowKnob.setBounds (309, 514, 72, 82);

    modeSwitchButton.setBounds (42, 534, 184, 25);
    inspireButton.setBounds (42, 568, 184, 25);
    evolveButton.setBounds (42, 601, 184, 25);
    infiniteButton.setBounds (42, 634, 92, 25);
    breatheButton.setBounds (42, 667, 92, 25);
    chorusButton.setBounds (954, 568, 184, 25);
    ensembleButton.setBounds (954, 601, 184, 25);
    dimensionButton.setBounds (954, 634, 184, 25);
    reverbButton.setBounds (954, 667, 184, 25);

    titleLabel.setBounds (244, 572, 692, 44);
    subtitleLabel.setBounds (244, 616, 692, 18);

    // The strip hangs from the subtitle's bottom, design y 634, so moving the labels moves the
    // whole strip.
    const auto stripTop = subtitleLabel.getBottom();
    previousPresetButton.setBounds (185, stripTop + 19, 30, 30);
    nextPresetButton.setBounds (225, stripTop + 19, 30, 30);
    categoryBox.setBounds (268, stripTop + 29, 108, 20);
    presetBox.setBounds (386, stripTop + 29, 200, 20);
    favouriteButton.setBounds (595, stripTop + 19, 26, 30);
    savePresetButton.setBounds (629, stripTop + 19, 48, 30);
    loadPresetButton.setBounds (685, stripTop + 19, 48, 30);
    // The output knob and meter are painted around these bounds, which must therefore leave room
    // up to 98 units to the right.
    outputSlider.setBounds (784, stripTop + 8, 52, 52);

    const auto transform = getGuiTransform();

    // One shared transform scales and centres every control together with the painted background.
    for (auto* control : getDesignControls())
        control->setTransform (transform);

    // The overlay is not a design control: it covers the real window in pixels, untransformed.
    if (aboutOverlay != nullptr)
        aboutOverlay->setBounds (getLocalBounds());
}

//==============================================================================
void VelmoraAudioProcessorEditor::openAboutPanel()
{
    if (aboutOverlay == nullptr)
        return;

    aboutOverlay->setBounds (getLocalBounds());
    aboutOverlay->setVisible (true);
    // Bringing it to the front also asks for keyboard focus, so keys go to the overlay.
    aboutOverlay->toFront (true);
}

void VelmoraAudioProcessorEditor::closeAboutPanel()
{
    if (aboutOverlay != nullptr)
        aboutOverlay->setVisible (false);

    // The About button is brought forward with focus even when no overlay exists, so focus returns
    // to the control that opened the panel.
    aboutButton.toFront (true);
}
