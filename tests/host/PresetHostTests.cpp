/*
 * Loads one instance through the host harness and checks that its first 23 parameters carry the
 * names and values of the first factory preset before anything else touches them.
 */
#include <gtest/gtest.h>

#include "HostHarness.h"

using namespace velmora::host;

TEST (PresetHost, ParametersHoldFactoryPresetZeroRightAfterLoading)
{
    auto instance = loadInstance();
    ASSERT_NE (instance, nullptr);

    // "Ethereal Horizons", on the parameters' 0.001 grid, in host order.
    struct Case { const char* name; float value; };
    // One entry per parameter, in the order getParameters returns them; a negative value marks the
    // one entry whose expected value is the parameter's own default.
    const Case expected[] = {
        { "Orvane", 0.692f }, { "Mirrel", 0.429f }, { "Tone", 0.736f }, { "Motion", 0.493f },
        { "Depth", 0.9f }, { "Width", 0.873f }, { "Space", 0.642f }, { "Air", 0.698f }, { "Warmth", 0.522f },
        { "Output", -1.0f }, // not a preset value: checked against its default below
        { "Chorus Amount", 0.941f }, { "Ensemble Amount", 0.621f }, { "Dimension Amount", 0.485f },
        { "Reverb Amount", 0.746f }, { "Sparkle Amount", 0.486f }, { "Glow Amount", 0.506f },
        { "Infinite", 0.0f }, { "Breathe", 0.0f }, { "Chorus", 1.0f }, { "Ensemble", 1.0f },
        { "Dimension", 1.0f }, { "Reverb", 1.0f }, { "Tovrak Mode", 0.0f },
    };

    const auto& parameters = instance->getParameters();
    // ASSERT_GE lets the instance expose more parameters than the table lists; only the first 23
    // are checked.
    ASSERT_GE (parameters.size(), (int) std::size (expected));
    for (int i = 0; i < (int) std::size (expected); ++i)
    {
        SCOPED_TRACE (expected[i].name);
        // 100 is the longest name asked for, so no name here comes back shortened.
        EXPECT_EQ (parameters[i]->getName (100), expected[i].name);
        // Output, listed as -1, is compared with its getDefaultValue(); Depth, for example, with
        // 0.9 to within 1e-6.
        const float value = expected[i].value < 0.0f ? parameters[i]->getDefaultValue() : expected[i].value;
        EXPECT_NEAR (parameters[i]->getValue(), value, 1.0e-6f);
    }
}
