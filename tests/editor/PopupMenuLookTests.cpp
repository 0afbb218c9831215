/*
 * Renders single popup-menu rows and the menu background into off-screen images on a black fill,
 * using the preset box's look-and-feel, then checks sampled pixels against expected colours.
 * drawRow is the one path for rows: it paints a 200x24 image and passes a RowState's flags and
 * optional text colour to drawPopupMenuItem. Each test can then compare images that differ in one
 * flag, or only in the row's leading prefix. brightestPixel reduces a row image to the colour of
 * its ink, so colour and brightness checks are not thrown off by the background or by anti-aliased
 * edges.
 */
#include "ComponentRendering.h"
#include "EditorWindowFixture.h"
#include "ExpectedColours.h"

using velmora::test::blend;
using velmora::test::brightestChannel;
using velmora::test::colourNear;
using velmora::test::EditorWindowTest;
using velmora::test::imagesEqual;
using velmora::test::linearGradientAt;

namespace
{
    // Both rows carry the same name and differ only in the leading character sequence, so any
    // colour difference between them comes from how the look treats that prefix.
    const auto favouriteRow = juce::String::fromUTF8 ("\xe2\x98\x85 Moon Wash");
    const auto plainRow = juce::String::fromUTF8 ("\xe2\x98\x86 Moon Wash");

    // Aggregate initialisation fills the fields in declaration order, so { false } gives an
    // inactive row, { true, true } a highlighted one, and {} an active, plain, unticked row.
    struct RowState
    {
        bool active = true, highlighted = false, ticked = false;
        // Null lets the look choose the text colour; a non-null pointer must stay valid for the
        // drawRow call that uses it.
        const juce::Colour* textColour = nullptr;
    };

    // The brightest pixel of an image: the text's ink.
    juce::Colour brightestPixel (const juce::Image& image)
    {
        // Starts with every channel at zero, so an all-black image returns it unchanged; the
        // strict comparison keeps the first pixel found on a tie in row-major order.
        juce::Colour brightest;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (brightestChannel (image.getPixelAt (x, y)) > brightestChannel (brightest))
                    brightest = image.getPixelAt (x, y);

        return brightest;
    }
}

class PopupMenuLookTest : public EditorWindowTest
{
protected:
    // Initialised during fixture construction, before SetUp, so the base class must already have
    // built the editor by the time its constructor finishes.
    juce::LookAndFeel& look = EditorAccess::presetBox (*editor).getLookAndFeel();

    juce::Image drawRow (const juce::String& text, RowState state = {}, bool separator = false)
    {
        // The constructor clears the image and fillAll then paints it black, so any non-black
        // pixel is paint from the look.
        juce::Image image (juce::Image::ARGB, 200, 24, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        // After the ticked flag come no submenu, empty shortcut text, no icon and the row's
        // optional text colour.
        look.drawPopupMenuItem (g, { 0, 0, 200, 24 }, separator, state.active, state.highlighted, state.ticked,
                                false, text, {}, nullptr, state.textColour);
        return image;
    }
};

TEST_F (PopupMenuLookTest, BothListsUseTheMenuLook)
{
    // Pointer comparisons: both lists must share one look object, and the about button must use a
    // different one.
    EXPECT_EQ (&EditorAccess::categoryBox (*editor).getLookAndFeel(), &look);
    EXPECT_NE (&look, &EditorAccess::aboutButton (*editor).getLookAndFeel());
    EXPECT_EQ (look.getPopupMenuFont().getHeight(), 13.0f);
}

TEST_F (PopupMenuLookTest, MenuBackgroundRunsDarkerDownwards)
{
    juce::Image image (juce::Image::ARGB, 200, 100, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    // Drawn over opaque black, so each expected colour is a gradient sample passed through blend
    // with 0.98 and black.
    look.drawPopupMenuBackground (g, 200, 100);

    const auto backgroundAt = [] (int y)
    {
        // Stops at 0, 0.45 and 1 of a 100-pixel height, so the sample at y = 45 lands exactly on
        // the middle stop.
        const auto colour = linearGradientAt ({ 0.0f, 0.0f }, { 0.0f, 100.0f },
                                              { { 0.0f, { 24, 28, 40 } }, { 0.45f, { 18, 22, 32 } }, { 1.0f, { 8, 10, 18 } } },
                                              100, y);
        return blend (colour, 0.98f, { 0, 0, 0 });
    };

    // Samples near the top, on the middle stop and near the bottom, at x = 100 so the edge frame
    // does not interfere; tolerance is 2.
    for (const auto y : { 2, 45, 97 })
        EXPECT_TRUE (colourNear (image.getPixelAt (100, y), backgroundAt (y), 2.0f)) << y;

    // A faint frame on the edge.
    EXPECT_TRUE (colourNear (image.getPixelAt (0, 50), blend ({ 255, 255, 255 }, 0.10f, backgroundAt (50)), 3.0f));
}

TEST_F (PopupMenuLookTest, FavouriteRowsAreAmberAndOthersLilac)
{
    // With default state, the favourite's wash at (7, 12) is expected to be amber scaled by 0.08:
    // red 255 becomes about 20, green 188 about 15 and blue 88 about 7, within a tolerance of 3.
    const auto favourite = drawRow (favouriteRow);
    const auto plain = drawRow (plainRow);

    // Beside the text: a faint amber wash behind favourites only.
    EXPECT_TRUE (colourNear (favourite.getPixelAt (7, 12), { 255.0f * 0.08f, 188.0f * 0.08f, 88.0f * 0.08f }, 3.0f));
    // Exact black: a plain row paints nothing at this spot.
    EXPECT_EQ (plain.getPixelAt (7, 12), juce::Colours::black);

    const auto amber = brightestPixel (favourite);
    const auto lilac = brightestPixel (plain);
    // Favourite ink must have red more than 60 above blue; plain ink only needs blue at least
    // equal to red.
    EXPECT_GT ((int) amber.getRed(), (int) amber.getBlue() + 60);
    EXPECT_GE (lilac.getBlue(), lilac.getRed());

    // An item colour of its own replaces both.
    const auto green = juce::Colour (40, 220, 40);
    // { true, false, false, &green }: active, not highlighted, not ticked, with green as the
    // item's own colour, drawn on a favourite row to show it overrides amber.
    const auto ownColour = brightestPixel (drawRow (favouriteRow, { true, false, false, &green }));
    EXPECT_GT ((int) ownColour.getGreen(), (int) ownColour.getRed() + 60);
}

TEST_F (PopupMenuLookTest, HighlightedRowsBrightenAndInactiveRowsDim)
{
    for (const auto& text : { favouriteRow, plainRow })
    {
        SCOPED_TRACE (text);
        const auto normal = drawRow (text);
        const auto highlighted = drawRow (text, { true, true });
        const auto inactive = drawRow (text, { false });

        EXPECT_GT (brightestPixel (highlighted).getBrightness(), brightestPixel (normal).getBrightness());
        // Pixel (7, 4) is left of the text and above its middle, so it measures the highlight
        // background rather than the ink.
        EXPECT_GT (highlighted.getPixelAt (7, 4).getBrightness(), normal.getPixelAt (7, 4).getBrightness());
        // Inactive ink must stay under half of the normal ink's brightest channel; for example, a
        // normal peak of 200 allows at most 99.
        EXPECT_LT (brightestChannel (brightestPixel (inactive)), 0.5f * (float) brightestChannel (brightestPixel (normal)));
    }
}

TEST_F (PopupMenuLookTest, TicksAreNeverDrawnAndSeparatorsAreAThinLine)
{
    // Ticked rows must match their unticked versions pixel for pixel, both for a plain row and for
    // a highlighted favourite.
    EXPECT_TRUE (imagesEqual (drawRow (plainRow, { true, false, true }), drawRow (plainRow)));
    EXPECT_TRUE (imagesEqual (drawRow (favouriteRow, { true, true, true }), drawRow (favouriteRow, { true, true })));

    const auto separator = drawRow (plainRow, {}, true);
    // Rows 11 and 12 straddle the middle of the 24-pixel row, so summing them accepts a one-pixel
    // line on either.
    EXPECT_GT (brightestChannel (separator.getPixelAt (100, 11)) + brightestChannel (separator.getPixelAt (100, 12)), 15);
    // Black at x = 5 and x = 195 means the line is inset from both ends; black at y = 4 means no
    // text is drawn on a separator row.
    EXPECT_EQ (separator.getPixelAt (5, 12), juce::Colours::black);
    EXPECT_EQ (separator.getPixelAt (195, 12), juce::Colours::black);
    EXPECT_EQ (separator.getPixelAt (100, 4), juce::Colours::black);
}
