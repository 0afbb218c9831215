#include "ComponentRendering.h"
#include "PresetStripFixture.h"

// These tests run with JUCE's font search limited to Liberation Sans, which
// has neither star (nor has Verdana, JUCE's face on Windows): the stars of
// the favourite button and the preset rows must still show as stars.

using velmora::test::brightestChannel;
using velmora::test::PresetStripTest;
using velmora::test::Strip;
using velmora::test::renderOnBlack;

namespace
{
    const auto filledStar = juce::String::fromUTF8 ("\xe2\x98\x85");
    const auto hollowStar = juce::String::fromUTF8 ("\xe2\x98\x86");

    // What a mark was drawn over: the same picture without it.
    struct Drawing
    {
        juce::Image drawn, beneath;

        bool isInk (int x, int y) const
        {
            return brightestChannel (drawn.getPixelAt (x, y)) > brightestChannel (beneath.getPixelAt (x, y)) + 40;
        }

        bool columnHasInk (int x) const
        {
            for (int y = 0; y < drawn.getHeight(); ++y)
                if (isInk (x, y))
                    return true;
            return false;
        }

        // The first mark from the left: the columns from the first with ink
        // to the next without, and the rows of the ink in them.
        juce::Rectangle<int> firstMark() const
        {
            const auto columns = velmora::test::firstMarkColumns (drawn.getWidth(), [this] (int x) { return columnHasInk (x); });
            const auto left = columns.getStart(), right = columns.getEnd();

            int top = drawn.getHeight(), bottom = 0;

            for (int y = 0; y < drawn.getHeight(); ++y)
                for (int x = left; x < right; ++x)
                    if (isInk (x, y))
                    {
                        top = juce::jmin (top, y);
                        bottom = juce::jmax (bottom, y + 1);
                    }

            return { left, top, right - left, juce::jmax (0, bottom - top) };
        }
    };

    // Whether a pixel is the text colour laid over what was beneath it, at
    // some coverage: every channel moved the same share of the way.
    bool isTint (juce::Colour pixel, juce::Colour beneath, juce::Colour text)
    {
        const auto over = text.withAlpha (1.0f);
        const float drawn[] { (float) pixel.getRed(), (float) pixel.getGreen(), (float) pixel.getBlue() };
        const float below[] { (float) beneath.getRed(), (float) beneath.getGreen(), (float) beneath.getBlue() };
        const float top[] { (float) over.getRed(), (float) over.getGreen(), (float) over.getBlue() };

        int widest = 0;
        for (int i = 1; i < 3; ++i)
            if (std::abs (top[i] - below[i]) > std::abs (top[widest] - below[widest]))
                widest = i;

        const auto share = (drawn[widest] - below[widest]) / (top[widest] - below[widest]);

        for (int i = 0; i < 3; ++i)
            if (std::abs (below[i] + share * (top[i] - below[i]) - drawn[i]) > 6.0f)
                return false;

        return share > 0.0f && share <= text.getFloatAlpha() + 0.02f;
    }

    // A star where a glyph of the font would stand: about as wide as high
    // (the box that a face shows for a missing glyph is taller than wide and
    // inked at its corners), empty at the corners of its box, solid or
    // hollow in the middle, and in the colour of the text.
    ::testing::AssertionResult showsStar (const Drawing& d, bool filled, float fontHeight, juce::Colour textColour)
    {
        const auto mark = d.firstMark();

        if (mark.getHeight() < 0.45f * fontHeight || mark.getHeight() > 0.8f * fontHeight)
            return ::testing::AssertionFailure() << "a mark of " << mark.toString() << " for a font of height " << fontHeight;

        if (std::abs (mark.getWidth() - mark.getHeight()) > juce::jmax (1, mark.getHeight() / 5))
            return ::testing::AssertionFailure() << "a mark of " << mark.toString() << " is not about as wide as high";

        for (const auto corner : { mark.getTopLeft(), mark.getTopRight() - juce::Point<int> (1, 0),
                                   mark.getBottomLeft() - juce::Point<int> (0, 1), mark.getBottomRight() - juce::Point<int> (1, 1) })
            if (d.isInk (corner.x, corner.y))
                return ::testing::AssertionFailure() << "ink in the corner " << corner.toString() << " of " << mark.toString();

        const auto centre = mark.getCentre();

        if (d.isInk (centre.x, centre.y) != filled)
            return ::testing::AssertionFailure() << "the middle of " << mark.toString() << (filled ? " is empty" : " is inked");

        for (int y = mark.getY(); y < mark.getBottom(); ++y)
            for (int x = mark.getX(); x < mark.getRight(); ++x)
                if (d.isInk (x, y) && ! isTint (d.drawn.getPixelAt (x, y), d.beneath.getPixelAt (x, y), textColour))
                    return ::testing::AssertionFailure() << "the pixel " << d.drawn.getPixelAt (x, y).toDisplayString (false)
                                                         << " at " << x << ", " << y << " is not in the text colour";

        return ::testing::AssertionSuccess();
    }
}

// A window over an empty preset folder, its first preset not a favourite.
class StarlessFontTest : public PresetStripTest
{
protected:
    juce::TextButton& starButton() { return Strip::favouriteButton (*editor); }

    Drawing drawStarButton()
    {
        juce::Image beneath (juce::Image::ARGB, starButton().getWidth(), starButton().getHeight(), true);
        juce::Graphics g (beneath);
        g.fillAll (juce::Colours::black);
        starButton().getLookAndFeel().drawButtonBackground (g, starButton(), {}, starButton().isOver(), starButton().isDown());
        return { renderOnBlack (starButton()), beneath };
    }

    Drawing drawPresetBox()
    {
        auto* label = presetBox().getChildComponent (0);
        const auto drawn = renderOnBlack (presetBox());
        label->setVisible (false);
        const auto beneath = renderOnBlack (presetBox());
        label->setVisible (true);
        return { drawn, beneath };
    }

    // Beneath a row's text lies its backdrop, whose colour changes too
    // slowly along the row to tell from the one just left of the text.
    Drawing drawMenuRow (const juce::String& text, bool highlighted)
    {
        juce::Image drawn (juce::Image::ARGB, 200, 24, true);
        juce::Graphics g (drawn);
        g.fillAll (juce::Colours::black);
        presetBox().getLookAndFeel().drawPopupMenuItem (g, { 0, 0, 200, 24 }, false, true, highlighted, false, false,
                                                      text, {}, nullptr, nullptr);

        juce::Image beneath (juce::Image::ARGB, 200, 24, true);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 200; ++x)
                beneath.setPixelAt (x, y, drawn.getPixelAt (10, y));

        return { drawn, beneath };
    }

    void clickStarButton() { click (starButton()); }
};

TEST_F (StarlessFontTest, TheInterfaceFaceHasNoStar)
{
    // The premise of the tests below: JUCE draws with a face that has no star.
    ASSERT_EQ (juce::Font (16.0f).getTypefacePtr()->getName(), "Liberation Sans");
}

TEST_F (StarlessFontTest, StarButtonShowsAHollowThenAFilledStar)
{
    const auto textColour = [this] { return juce::Colours::white.withAlpha (starButton().isOver() ? 0.92f : 0.76f); };

    ASSERT_EQ (starButton().getButtonText(), hollowStar);
    EXPECT_TRUE (showsStar (drawStarButton(), false, 16.0f, textColour()));

    clickStarButton();
    ASSERT_EQ (starButton().getButtonText(), filledStar);
    EXPECT_TRUE (showsStar (drawStarButton(), true, 16.0f, textColour()));
}

TEST_F (StarlessFontTest, ClosedPresetBoxShowsTheRowsStar)
{
    const auto textColour = juce::Colours::white.withAlpha (0.78f);

    ASSERT_EQ (presetBox().getText(), hollowStar + " Ethereal Horizons");
    auto box = drawPresetBox();
    EXPECT_TRUE (showsStar (box, false, 16.0f, textColour));

    clickStarButton();
    ASSERT_EQ (presetBox().getText(), filledStar + " Ethereal Horizons");
    box = drawPresetBox();
    EXPECT_TRUE (showsStar (box, true, 16.0f, textColour));

    // The name follows the star.
    const auto star = box.firstMark();
    EXPECT_TRUE (box.columnHasInk (star.getRight() + 6));
}

TEST_F (StarlessFontTest, MenuRowsShowTheirStars)
{
    const juce::Colour amber (255, 188, 88), lilac (188, 194, 224);

    struct Case { juce::String text; bool highlighted; juce::Colour textColour; };

    for (const auto& c : { Case { filledStar + " Moon Wash", false, amber.withAlpha (0.96f) },
                           Case { filledStar + " Moon Wash", true, amber.brighter (0.18f) },
                           Case { hollowStar + " Moon Wash", false, lilac.withAlpha (0.82f) },
                           Case { hollowStar + " Moon Wash", true, lilac.brighter (0.18f) } })
    {
        SCOPED_TRACE (c.text + (c.highlighted ? ", highlighted" : ""));
        const auto row = drawMenuRow (c.text, c.highlighted);
        EXPECT_TRUE (showsStar (row, c.text.startsWith (filledStar), 13.0f, c.textColour));
        EXPECT_GE (row.firstMark().getX(), 12);
        EXPECT_TRUE (row.columnHasInk (row.firstMark().getRight() + 5));
    }
}
