/*
 * Opens the editor's members to the window tests and supplies a fixture that owns a processor with
 * its editor. The accessor specialisation hands out references and raw pointers into the editor,
 * so each is valid only while the fixture's editor lives. Tests resize the editor, snapshot it and
 * set parameters by ID. To drive the mouse they first call showOnDesktop, since press, drag and
 * release deliver events through the editor's peer and fail the test when there is none.
 */
#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "AboutOverlay.h"
#include "PluginEditor.h"

// The seam through which the window tests reach the editor's own controls.
struct EditorWindowSeam {};

// Each accessor reaches a member of the editor directly and returns it by reference or pointer,
// never a copy of the control.
template <>
struct VelmoraEditorTestAccess<EditorWindowSeam>
{
    using Editor = VelmoraAudioProcessorEditor;

    static auto designControls (Editor& e)                { return e.getDesignControls(); }
    // Taken with get(), so the result is null whenever the editor holds no overlay.
    static Editor::AboutOverlay* aboutOverlay (Editor& e) { return e.aboutOverlay.get(); }
    static juce::Slider& outputSlider (Editor& e)         { return e.outputSlider; }
    static juce::Label& titleLabel (Editor& e)            { return e.titleLabel; }
    static juce::Label& subtitleLabel (Editor& e)         { return e.subtitleLabel; }
    static juce::TextButton& aboutButton (Editor& e)      { return e.aboutButton; }
    static juce::TextButton& favouriteButton (Editor& e)  { return e.favouriteButton; }
    static juce::TextButton& modeSwitchButton (Editor& e) { return e.modeSwitchButton; }
    static juce::TextButton& chorusButton (Editor& e)     { return e.chorusButton; }
    static juce::ComboBox& presetBox (Editor& e)          { return e.presetBox; }
    static juce::ComboBox& categoryBox (Editor& e)        { return e.categoryBox; }
    static Editor::SmallMacroKnob& chorusKnob (Editor& e) { return e.chorusKnob; }
    static Editor::SmallMacroKnob& toneKnob (Editor& e)   { return e.toneKnob; }

    // The window's own painting drawn afresh, without its kept background picture.
    static void paintWithoutCache (Editor& e, juce::Graphics& g)
    {
        // Background first, then the knob on top, the order the kept-picture paint is compared
        // against.
        e.paintBackgroundLayers (g);
        e.paintOutputKnob (g);
    }

    static void paintOutputKnob (Editor& e, juce::Graphics& g) { e.paintOutputKnob (g); }

    static std::vector<juce::TextButton*> styledButtons (Editor& e)
    {
        // Copies whatever container the editor returns into a vector the tests can index.
        const auto buttons = e.getStyledButtons();
        return { buttons.begin(), buttons.end() };
    }

    // Every attached control with the ID of its parameter.
    static std::vector<std::pair<juce::Slider*, juce::String>> attachedSliders (Editor& e)
    {
        return { { &e.orvaneOrb.getSlider(), "orvane" }, { &e.mirrelOrb.getSlider(), "mirrel" },
                 { &e.outputSlider, "output" },
                 { &e.toneKnob.getSlider(), "tone" }, { &e.motionKnob.getSlider(), "motion" },
                 { &e.depthKnob.getSlider(), "depth" }, { &e.widthKnob.getSlider(), "width" },
                 { &e.spaceKnob.getSlider(), "space" }, { &e.airKnob.getSlider(), "air" },
                 { &e.warmthKnob.getSlider(), "warmth" },
                 { &e.chorusKnob.getSlider(), "chorusAmount" }, { &e.ensembleKnob.getSlider(), "ensembleAmount" },
                 { &e.dimensionKnob.getSlider(), "dimensionAmount" }, { &e.reverbKnob.getSlider(), "reverbAmount" },
                 { &e.sparkleKnob.getSlider(), "sparkleAmount" }, { &e.glowKnob.getSlider(), "glowAmount" } };
    }

    static std::vector<std::pair<juce::Button*, juce::String>> attachedButtons (Editor& e)
    {
        // Seven button and parameter-ID pairs, kept in step with the editor's attachments in the
        // same way.
        return { { &e.infiniteButton, "infinite" }, { &e.breatheButton, "breathe" }, { &e.chorusButton, "chorus" },
                 { &e.ensembleButton, "ensemble" }, { &e.dimensionButton, "dimension" }, { &e.reverbButton, "reverb" },
                 { &e.modeSwitchButton, "tovrakMode" } };
    }
};

using EditorAccess = VelmoraEditorTestAccess<EditorWindowSeam>;

namespace velmora::test
{
    // A processor with its editor, as a host holds them: the editor always goes first.
    class EditorWindowTest : public ::testing::Test
    {
    protected:
        void setEditorSize (int width, int height) { editor->setSize (width, height); }

        // Includes child components, at scale 1, so one image pixel is one unit of the editor's
        // bounds.
        juce::Image snapshot() { return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f); }

        // Opens the window on the (virtual) desktop, so that mouse events arrive
        // through its peer as a user's would.
        void showOnDesktop()
        {
            // The editor must be on the desktop before any mouse helper runs, since only then does
            // it have a peer.
            editor->addToDesktop (0);
            editor->setVisible (true);
        }

        // Press and drag send the same event with the left button held; the peer tells them apart
        // by whether the button was already down. Release sends no buttons.
        void press (juce::Point<float> position)   { sendMouse (position, juce::ModifierKeys::leftButtonModifier); }
        void drag (juce::Point<float> position)    { sendMouse (position, juce::ModifierKeys::leftButtonModifier); }
        void release (juce::Point<float> position) { sendMouse (position, 0); }

        void click (juce::Point<float> position)
        {
            press (position);
            release (position);
        }

        juce::RangedAudioParameter& parameter (const juce::String& parameterID)
        {
            // Dereferences the lookup, so the ID must name an existing parameter.
            return *processor.getParameterTree().getParameter (parameterID);
        }

        VelmoraAudioProcessor processor;
        // Declared after the processor, so with members destroyed in reverse order the editor is
        // released while its processor still exists.
        std::unique_ptr<VelmoraAudioProcessorEditor> editor = std::make_unique<VelmoraAudioProcessorEditor> (processor);

    private:
        void sendMouse (juce::Point<float> position, int buttons)
        {
            // An assertion failure here leaves only sendMouse, so the event is not sent and the
            // test is marked failed.
            ASSERT_NE (editor->getPeer(), nullptr);
            // Each event's time stamp is 50 ms after the previous one, keeping times strictly
            // increasing.
            editor->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position,
                                                 juce::ModifierKeys (buttons), juce::MouseInputSource::defaultPressure,
                                                 juce::MouseInputSource::defaultOrientation, eventTime += 50);
        }

        juce::int64 eventTime = juce::Time::currentTimeMillis();
    };
}
