/*
 * Checks the processor's 23 parameters and its by-name setters and getters. The layout test walks
 * expectedLayout by index against getParameters() and ParameterIDs::names, so all three must share
 * one order. GestureRecorder is attached as a listener and counts gesture begins, gesture ends and
 * value changes. The access tests use those counts to prove that each setter sends exactly one
 * gesture and an unknown ID sends none. Every test builds its own processor, and each recorder is
 * detached before it is destroyed.
 */
#include <gtest/gtest.h>

#include "PluginProcessor.h"

namespace
{
    // Ignores the parameter index, so one recorder attached to many parameters sums all their
    // callbacks. lastValue starts at -1, outside the 0 to 1 range a normalised change reports.
    struct GestureRecorder : juce::AudioProcessorParameter::Listener
    {
        int begins = 0, ends = 0, changes = 0;
        float lastValue = -1.0f;

        void parameterValueChanged (int, float newValue) override { ++changes; lastValue = newValue; }
        void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }
    };

    // One row per parameter. isSwitch chooses between the bool checks and the float checks.
    // defaultValue is the normalised default, which for the 0 to 1 float range is also the plain
    // value.
    struct ExpectedParameter
    {
        const char* id;
        const char* name;
        bool isSwitch;
        float defaultValue;
    };

    // Host order is 16 float parameters, output among them, then 7 switches. The output default
    // 28/39 maps through 39x - 36 to exactly -8 dB, as DefaultOutputLevelIsMinusEightDecibels
    // checks.
    const ExpectedParameter expectedLayout[] = {
        { "orvane", "Orvane", false, 0.35f },
        { "mirrel", "Mirrel", false, 0.25f },
        { "tone", "Tone", false, 0.5f },
        { "motion", "Motion", false, 0.5f },
        { "depth", "Depth", false, 0.5f },
        { "width", "Width", false, 0.5f },
        { "space", "Space", false, 0.5f },
        { "air", "Air", false, 0.5f },
        { "warmth", "Warmth", false, 0.5f },
        { "output", "Output", false, 28.0f / 39.0f },
        { "chorusAmount", "Chorus Amount", false, 0.64f },
        { "ensembleAmount", "Ensemble Amount", false, 0.0f },
        { "dimensionAmount", "Dimension Amount", false, 0.0f },
        { "reverbAmount", "Reverb Amount", false, 0.68f },
        { "sparkleAmount", "Sparkle Amount", false, 0.22f },
        { "glowAmount", "Glow Amount", false, 0.28f },
        { "infinite", "Infinite", true, 0.0f },
        { "breathe", "Breathe", true, 0.0f },
        { "chorus", "Chorus", true, 1.0f },
        { "ensemble", "Ensemble", true, 0.0f },
        { "dimension", "Dimension", true, 0.0f },
        { "reverb", "Reverb", true, 1.0f },
        { "tovrakMode", "Tovrak Mode", true, 0.0f },
    };
}

TEST (ParameterLayout, ListsTheTwentyThreeParametersInHostOrder)
{
    VelmoraAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    // ASSERT ends the test here, so the loop below never indexes past a shorter list.
    ASSERT_EQ (parameters.size(), 23);

    for (int i = 0; i < 23; ++i)
    {
        const auto& expected = expectedLayout[i];
        SCOPED_TRACE (expected.id);
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), expected.id);
        EXPECT_EQ (ranged->getName (100), expected.name);
        EXPECT_EQ (ranged->getVersionHint(), 0);
        // Other tests look up a name by parameter index, which only works while this table follows
        // the processor's order.
        EXPECT_STREQ (ParameterIDs::names[i], expected.id);

        if (expected.isSwitch)
        {
            EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (ranged), nullptr);
        }
        else
        {
            auto* floatParameter = dynamic_cast<juce::AudioParameterFloat*> (ranged);
            ASSERT_NE (floatParameter, nullptr);
            EXPECT_EQ (floatParameter->range.start, 0.0f);
            EXPECT_EQ (floatParameter->range.end, 1.0f);
            EXPECT_FLOAT_EQ (floatParameter->range.interval, 0.001f);
            EXPECT_EQ (floatParameter->range.skew, 1.0f);
        }

        // The framework snaps defaults to the 0.001 grid.
        const float tolerance = std::string (expected.id) == "output" ? 1.0e-3f : 1.0e-6f;
        // Example: output's 28/39 is about 0.717949 and snaps to 0.718, 0.000051 away and inside
        // the 1e-3 tolerance; every other default already lies on the grid.
        EXPECT_NEAR (ranged->getDefaultValue(), expected.defaultValue, tolerance);

        // Construction loads factory preset 0, which sets every parameter a
        // preset carries; the level and the mode keep their defaults.
        const bool carriedByPresets = std::string (expected.id) != "output" && std::string (expected.id) != "tovrakMode";
        // Only output and tovrakMode still hold their defaults after construction, so only they
        // are checked for their current value.
        if (! carriedByPresets)
        {
            EXPECT_NEAR (processor.getFloatParameter (expected.id, -1.0f), expected.defaultValue, tolerance);
        }
    }
}

TEST (ParameterLayout, DefaultOutputLevelIsMinusEightDecibels)
{
    VelmoraAudioProcessor processor;
    const float x = processor.getFloatParameter ("output", -1.0f);
    // 39x - 36 maps the normalised level to decibels: the stored 0.718 gives 28.002 - 36 = -7.998
    // dB, within 0.01 of -8.
    EXPECT_NEAR (39.0f * x - 36.0f, -8.0f, 0.01f);
}

TEST (ParameterAccess, SetFloatClampsSnapsAndSendsOneGesture)
{
    struct Case { const char* id; float value; float expected; int gestures; };
    // Values above and below the range are clamped, and 0.3504 snaps to the 0.001 grid. An unknown
    // ID produces no callbacks and leaves the getter on its -1 fallback.
    const Case cases[] = {
        { "space", 1.7f, 1.0f, 1 },
        { "space", -0.2f, 0.0f, 1 },
        { "space", 0.3504f, 0.35f, 1 },
        { "nope", 0.5f, -1.0f, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.value));
        // A fresh processor and recorder for each case keep counts from earlier cases out of this
        // one.
        VelmoraAudioProcessor processor;
        GestureRecorder recorder;
        // Listening on every parameter means the unknown-ID case would catch a stray callback on
        // any of them.
        for (auto* parameter : processor.getParameters())
            parameter->addListener (&recorder);

        processor.setFloatParameter (c.id, c.value);

        EXPECT_EQ (recorder.begins, c.gestures);
        EXPECT_EQ (recorder.ends, c.gestures);
        EXPECT_EQ (recorder.changes, c.gestures);
        if (c.gestures > 0)
        {
            EXPECT_NEAR (recorder.lastValue, c.expected, 1.0e-6f);
            EXPECT_NEAR (processor.getFloatParameter (c.id, -1.0f), c.expected, 1.0e-6f);
        }
        else
        {
            EXPECT_EQ (processor.getFloatParameter (c.id, -1.0f), -1.0f);
        }

        // The recorder, declared after the processor, is destroyed first at the end of each
        // iteration, so it is detached here.
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (&recorder);
    }
}

TEST (ParameterAccess, SetBoolSendsZeroOrOneInOneGesture)
{
    VelmoraAudioProcessor processor;
    GestureRecorder recorder;
    auto* reverb = processor.getParameterTree().getParameter ("reverb");
    reverb->addListener (&recorder);

    processor.setBoolParameter ("reverb", false);
    EXPECT_EQ (recorder.begins, 1);
    EXPECT_EQ (recorder.ends, 1);
    // A switch reports its normalised value, so false arrives as exactly 0 and true as exactly 1.
    EXPECT_EQ (recorder.lastValue, 0.0f);
    // Each fallback is the opposite of the expected answer, so a missed lookup would fail.
    EXPECT_FALSE (processor.getBoolParameter ("reverb", true));

    processor.setBoolParameter ("reverb", true);
    EXPECT_EQ (recorder.lastValue, 1.0f);
    EXPECT_TRUE (processor.getBoolParameter ("reverb", false));
    reverb->removeListener (&recorder);

    GestureRecorder unrelated;
    for (auto* parameter : processor.getParameters())
        parameter->addListener (&unrelated);
    processor.setBoolParameter ("nope", true);
    // Begins and changes are summed: zero means no parameter saw anything from the unknown ID.
    EXPECT_EQ (unrelated.begins + unrelated.changes, 0);
    for (auto* parameter : processor.getParameters())
        parameter->removeListener (&unrelated);
}

TEST (ParameterAccess, GettersFallBackForUnknownIds)
{
    VelmoraAudioProcessor processor;
    EXPECT_EQ (processor.getFloatParameter ("nope", 0.123f), 0.123f);
    EXPECT_TRUE (processor.getBoolParameter ("nope", true));
    EXPECT_FALSE (processor.getBoolParameter ("nope", false));
}

TEST (ParameterAccess, SwitchIsOnFromOneHalf)
{
    // The tree holds a switch as 0 or 1, so the threshold is observed on the
    // raw value of a float parameter read through the switch getter.
    VelmoraAudioProcessor processor;
    // Storing straight into the atomic bypasses the setter. 0.5 then reads as on and 0.499 as off,
    // so the threshold counts one half as on.
    auto* raw = processor.getParameterTree().getRawParameterValue ("chorus");
    raw->store (0.5f);
    EXPECT_TRUE (processor.getBoolParameter ("chorus", false));
    raw->store (0.499f);
    EXPECT_FALSE (processor.getBoolParameter ("chorus", true));
}
