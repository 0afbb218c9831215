/*
 * Checks that the editor's sliders and switches stay tied to their parameters in both directions,
 * and that building and destroying the editor tells the host nothing. Each test walks the pairs of
 * control and parameter ID that the editor reports, so every attached control is checked by the
 * same code.
 */
#include "EditorWindowFixture.h"
#include "HostView.h"
#include "MessagePump.h"

using velmora::test::EditorWindowTest;
using velmora::test::HostView;

TEST_F (EditorWindowTest, SlidersFollowTheirParametersBothWays)
{
    for (const auto& [slider, parameterID] : EditorAccess::attachedSliders (*editor))
    {
        SCOPED_TRACE (parameterID);
        auto& attached = parameter (parameterID);

        attached.setValueNotifyingHost (0.25f);
        // A parameter's normalised value must show on the slider as the same number, within 1e-6.
        EXPECT_NEAR (slider->getValue(), 0.25, 1.0e-6);

        slider->setValue (0.75, juce::sendNotificationSync);
        EXPECT_NEAR (attached.getValue(), 0.75f, 1.0e-6f);
    }
}

TEST_F (EditorWindowTest, SwitchesFollowTheirParametersBothWays)
{
    for (const auto& [button, parameterID] : EditorAccess::attachedButtons (*editor))
    {
        SCOPED_TRACE (parameterID);
        auto& attached = parameter (parameterID);

        // Setting on, off, then on checks both changes. The switch ends on, so the later switch to
        // off is a real change.
        for (const auto on : { true, false, true })
        {
            attached.setValueNotifyingHost (on ? 1.0f : 0.0f);
            EXPECT_EQ (button->getToggleState(), on);
        }

        button->setToggleState (false, juce::sendNotificationSync);
        EXPECT_EQ (attached.getValue(), 0.0f);
    }
}

TEST_F (EditorWindowTest, SwitchesToggleWhenClicked)
{
    for (const auto& [button, parameterID] : EditorAccess::attachedButtons (*editor))
    {
        SCOPED_TRACE (parameterID);
        const auto before = parameter (parameterID).getValue();
        // A triggered click is delivered through the message queue, so messages are pumped before
        // the parameter is read.
        button->triggerClick();
        velmora::test::pumpMessages (20);
        // Switch parameters hold 0 or 1, so one click must turn a value v into 1 - v.
        EXPECT_EQ (parameter (parameterID).getValue(), 1.0f - before);
    }
}

TEST_F (EditorWindowTest, OpeningAndClosingTheWindowTellsTheHostNothing)
{
    // The fixture's editor is destroyed first, so each round counts only what a newly built editor
    // causes.
    editor.reset();

    const auto rawValues = [this]
    {
        std::vector<float> values;

        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                values.push_back (processor.getParameterTree().getRawParameterValue (ranged->getParameterID())->load());

        return values;
    };

    const auto before = rawValues();

    for (int round = 0; round < 2; ++round)
    {
        // The listener is attached before the editor exists. It goes out of scope after the editor
        // is destroyed, so it sees the editor's whole lifetime.
        HostView host (processor);
        editor = std::make_unique<VelmoraAudioProcessorEditor> (processor);
        // Pumping messages lets any deferred updates from the new editor run before it is
        // destroyed.
        velmora::test::pumpMessages (150);
        editor.reset();
        velmora::test::pumpMessages (20);

        EXPECT_EQ (host.changes, 0);
        EXPECT_EQ (host.gestures, 0);
        // The raw values in the parameter tree must also come back unchanged after each round.
        EXPECT_EQ (rawValues(), before);
    }
}
