/*
 * Checks the editor's painting pixel by pixel. Each window test sets parameters or the window size
 * through the fixture, takes a snapshot of the whole editor and compares chosen pixels with
 * colours from ExpectedColours.h or with coarse brightness tests. Coordinates are design units,
 * which equal pixels at 1180 x 720. Wider or taller windows add centred bands, and a double-size
 * window doubles every coordinate. One plain test covers the output level text.
 */
#include "ComponentRendering.h"
#include "EditorWindowFixture.h"
#include "ExpectedColours.h"
#include "OutputKnobPainting.h"

using velmora::test::brightestChannel;
using velmora::test::colourNear;
using velmora::test::EditorWindowTest;
using velmora::test::editorBackgroundAt;
using velmora::test::linearGradientAt;

namespace
{
    // The meter bar's opaque gradient runs from x 851 to 934 in design units.
    velmora::test::Rgb meterBarAt (int designX)
    {
        // At design x 855 the pixel centre 855.5 lies (855.5 − 851) / 83 ≈ 0.054 along the line,
        // which gives about (136.8, 92.7, 250.3).
        return linearGradientAt ({ 851.0f, 664.0f }, { 934.0f, 664.0f },
                                 { { 0.0f, { 130, 92, 255 } }, { 1.0f, { 255, 104, 168 } } }, designX, 664);
    }

    // Both gradient ends have red and blue above 120, so any part of the bar passes, while the
    // background, whose channels stay at or below 26, fails both this test and passes isDark.
    bool isBarColoured (juce::Colour c) { return c.getRed() > 120 && c.getBlue() > 120; }
    bool isDark (juce::Colour c)        { return brightestChannel (c) < 40; }
}

TEST (OutputLevelText, ReadsTheLevelInDecibels)
{
    struct Case { float value; const char* text; };

    // The cases fit a straight line from −36 dB at 0 to +3 dB at 1, shown to one decimal: 0.5
    // gives −36 + 19.5 = −16.5, and 0.718 gives −7.998, which must print the same as the exact
    // 28/39.
    for (const auto& c : { Case { 0.0f, "-36.0 dB" }, Case { 0.5f, "-16.5 dB" }, Case { 28.0f / 39.0f, "-8.0 dB" },
                           Case { 0.718f, "-8.0 dB" }, Case { 1.0f, "3.0 dB" } })
        EXPECT_EQ (makeOutputLevelText (c.value), c.text) << c.value;
}

TEST_F (EditorWindowTest, BackgroundFillsTheWindowAndTheLetterboxBands)
{
    struct Probe { int width, height, x, y; };

    // The first four probes sit near the corners and top middle at design size. A width of 1300
    // adds 60-pixel bands left and right, a height of 800 adds 40-pixel bands above and below, and
    // 2360 x 1440 is double size; the expected gradient spans the whole window, bands included.
    for (const auto& probe : { Probe { 1180, 720, 2, 2 }, Probe { 1180, 720, 810, 2 }, Probe { 1180, 720, 1177, 2 },
                               Probe { 1180, 720, 2, 717 }, Probe { 1300, 720, 30, 360 }, Probe { 1300, 720, 1270, 100 },
                               Probe { 1180, 800, 590, 20 }, Probe { 2360, 1440, 4, 1400 } })
    {
        SCOPED_TRACE (juce::String (probe.width) + " x " + juce::String (probe.height) + " at "
                      + juce::String (probe.x) + ", " + juce::String (probe.y));
        setEditorSize (probe.width, probe.height);
        EXPECT_TRUE (colourNear (snapshot().getPixelAt (probe.x, probe.y),
                                 editorBackgroundAt (probe.x, probe.y, probe.width, probe.height), 2.5f));
    }
}

TEST_F (EditorWindowTest, MeterBarGrowsWithTheOutputLevel)
{
    auto& output = parameter ("output");

    for (const auto value : { 0.0f, 0.25f, 0.5f, 0.718f, 1.0f })
    {
        SCOPED_TRACE (value);
        output.setValueNotifyingHost (value);
        const auto image = snapshot();
        // The bar's end moves 78 units over the full range, so 0.5 gives 890 and 1.0 gives 929;
        // the pixel two inside the end must be coloured and the one two past it dark.
        const auto end = juce::roundToInt (851.0f + 78.0f * value);

        // At zero the bar has no length, so only the dark check applies.
        if (value > 0.0f)
        {
            EXPECT_TRUE (isBarColoured (image.getPixelAt (end - 2, 664)));
        }

        EXPECT_TRUE (isDark (image.getPixelAt (end + 2, 664)));
    }

    // Full scale: the opaque gradient from violet to pink.
    const auto image = snapshot();
    EXPECT_TRUE (colourNear (image.getPixelAt (855, 664), meterBarAt (855), 4.0f));
    EXPECT_TRUE (colourNear (image.getPixelAt (927, 664), meterBarAt (927), 4.0f));
}

TEST_F (EditorWindowTest, PointerTurnsClockwiseWithTheOutputLevel)
{
    auto& output = parameter ("output");
    const auto isBright = [] (juce::Colour c) { return c.getRed() > 180 && c.getGreen() > 180 && c.getBlue() > 180; };

    // Each position is probed at both settings, so a pointer that grew instead of turning would
    // fail.
    output.setValueNotifyingHost (0.5f);
    auto image = snapshot();
    EXPECT_TRUE (isBright (image.getPixelAt (809, 657)));   // straight up
    EXPECT_FALSE (isBright (image.getPixelAt (802, 676)));

    output.setValueNotifyingHost (0.0f);
    image = snapshot();
    EXPECT_TRUE (isBright (image.getPixelAt (802, 676)));   // lower left
    EXPECT_FALSE (isBright (image.getPixelAt (809, 657)));
}

TEST_F (EditorWindowTest, PaintingScalesAndCentresWithTheControls)
{
    parameter ("output").setValueNotifyingHost (1.0f);
    const auto expected = meterBarAt (855);

    // A wider window keeps the scale and shifts right by half the extra width, 60. At double size
    // design pixel 855 covers device pixels 1710 and 1711. A taller window shifts down by 40.
    setEditorSize (1300, 720);
    EXPECT_TRUE (colourNear (snapshot().getPixelAt (855 + 60, 664), expected, 4.0f));

    setEditorSize (2360, 1440);
    EXPECT_TRUE (colourNear (snapshot().getPixelAt (2 * 855 + 1, 2 * 664 + 1), expected, 4.0f));

    setEditorSize (1180, 800);
    EXPECT_TRUE (colourNear (snapshot().getPixelAt (855, 664 + 40), expected, 4.0f));
}

TEST_F (EditorWindowTest, EffectToggleLightShowsTheSwitch)
{
    // The chorus button's status light sits at design (1121, 580).
    auto& chorus = parameter ("chorus");

    chorus.setValueNotifyingHost (1.0f);
    EXPECT_TRUE (colourNear (snapshot().getPixelAt (1121, 580), { 186, 127, 250 }, 12.0f));

    chorus.setValueNotifyingHost (0.0f);
    EXPECT_LT (brightestChannel (snapshot().getPixelAt (1121, 580)), 70);
}
