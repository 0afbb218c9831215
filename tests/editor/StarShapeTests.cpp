#include <gtest/gtest.h>

#include "ComponentRendering.h"
#include "EditorFonts.h"
#include "StarShape.h"

using velmora::test::brightestChannel;

// These tests run with DejaVu Sans, which has both stars: the shapes must
// stand where its glyphs stand, and leave the rest of the line as it was.
namespace
{
    const auto filled = juce::String::fromUTF8 ("\xe2\x98\x85");
    const auto hollow = juce::String::fromUTF8 ("\xe2\x98\x86");

    struct Line
    {
        juce::String text;
        float fontHeight;
        int width;
        juce::Justification justification;
    };

    juce::Image drawLine (const Line& line, bool asShape)
    {
        juce::Image image (juce::Image::ARGB, line.width + 20, 40, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        g.setFont (makePlainFont (line.fontHeight));
        g.setColour (juce::Colour (255, 188, 88).withAlpha (0.96f));
        const juce::Rectangle<int> area (10, 5, line.width, 30);

        if (asShape)
            drawFittedTextWithStar (g, line.text, area, line.justification);
        else
            g.drawFittedText (line.text, area, line.justification, 1);

        return image;
    }

    juce::Range<int> firstMarkColumns (const juce::Image& image)
    {
        return velmora::test::firstMarkColumns (image.getWidth(), [&image] (int x)
        {
            for (int y = 0; y < image.getHeight(); ++y)
                if (brightestChannel (image.getPixelAt (x, y)) > 0)
                    return true;
            return false;
        });
    }

    int largestDifference (const juce::Image& a, const juce::Image& b, juce::Range<int> columns)
    {
        int largest = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = columns.getStart(); x < columns.getEnd(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                largest = std::max ({ largest, std::abs ((int) p.getRed() - (int) q.getRed()),
                                      std::abs ((int) p.getGreen() - (int) q.getGreen()),
                                      std::abs ((int) p.getBlue() - (int) q.getBlue()) });
            }

        return largest;
    }

    // The pixels of the given columns that hold ink, and the ink's sum.
    struct Ink
    {
        juce::Rectangle<int> box;
        int sum = 0;
    };

    Ink inkIn (const juce::Image& image, juce::Range<int> columns)
    {
        Ink ink;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = columns.getStart(); x < columns.getEnd(); ++x)
            {
                const auto level = brightestChannel (image.getPixelAt (x, y));
                ink.sum += level;

                if (level > 60)
                    ink.box = ink.box.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                                : ink.box.getUnion ({ x, y, 1, 1 });
            }

        return ink;
    }

    ::testing::AssertionResult within (juce::Rectangle<int> actual, juce::Rectangle<int> expected, int pixels)
    {
        if (std::abs (actual.getX() - expected.getX()) <= pixels && std::abs (actual.getY() - expected.getY()) <= pixels
            && std::abs (actual.getRight() - expected.getRight()) <= pixels
            && std::abs (actual.getBottom() - expected.getBottom()) <= pixels)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << actual.toString() << " is not within " << pixels << " of " << expected.toString();
    }
}

TEST (StarShape, StandsWhereTheDejaVuGlyphStands)
{
    ASSERT_EQ (juce::Font (13.0f).getTypefacePtr()->getName(), "DejaVu Sans");

    const std::vector<Line> lines {
        { filled, 16.0f, 18, juce::Justification::centred },                     // the star button
        { hollow, 16.0f, 18, juce::Justification::centred },
        { filled + " Moon Wash", 13.0f, 176, juce::Justification::centredLeft }, // a pop-up row
        { hollow + " Moon Wash", 13.0f, 176, juce::Justification::centredLeft },
        { filled + " Ethereal Horizons", 16.0f, 160, juce::Justification::centred }, // the closed box
        { hollow + " Ethereal Horizons", 16.0f, 160, juce::Justification::centred },
        { hollow + " Ethereal Horizons", 26.0f, 160, juce::Justification::centred }, // squeezed to fit
        { filled + " Ethereal Horizons Over The Quiet Sea", 16.0f, 160, juce::Justification::centred }, // cut short
    };

    for (const auto& line : lines)
    {
        SCOPED_TRACE (line.text + " at " + juce::String (line.fontHeight));
        const auto glyph = drawLine (line, false);
        const auto shape = drawLine (line, true);

        // The star covers the same pixels, give or take a pixel of the
        // glyphs' vertical hinting, with about the same ink.
        const auto columns = firstMarkColumns (glyph);
        ASSERT_FALSE (columns.isEmpty());
        const auto star = columns.getUnionWith (firstMarkColumns (shape));
        const auto glyphInk = inkIn (glyph, star), shapeInk = inkIn (shape, star);
        EXPECT_TRUE (within (shapeInk.box, glyphInk.box, 1));
        EXPECT_NEAR ((float) shapeInk.sum, (float) glyphInk.sum, 0.15f * (float) glyphInk.sum);

        // Everything after it is drawn exactly where it was.
        EXPECT_LE (largestDifference (glyph, shape, { star.getEnd() + 1, glyph.getWidth() }), 8);
    }
}

TEST (StarShape, HollowIsAnOutlineAndFilledIsSolid)
{
    const auto filledStar = createStarPath (true, 100.0f, 0.0f, 100.0f);
    const auto hollowStar = createStarPath (false, 100.0f, 0.0f, 100.0f);
    const auto bounds = filledStar.getBounds();

    EXPECT_EQ (hollowStar.getBounds(), bounds);
    EXPECT_NEAR (bounds.getWidth(), bounds.getHeight() * 1.05f, 1.0f);

    // The middle is inside the filled star only; a point on the line of the
    // hollow one lies just inside its outer edge.
    const auto middle = bounds.getCentre();
    EXPECT_TRUE (filledStar.contains (middle));
    EXPECT_FALSE (hollowStar.contains (middle));
    EXPECT_TRUE (hollowStar.contains ({ bounds.getCentreX(), bounds.getY() + 3.0f }));

    // Squeezed like a glyph of a narrowed font, about the advance's left edge.
    const auto squeezed = createStarPath (true, 100.0f, 0.0f, 100.0f, 0.5f).getBounds();
    EXPECT_NEAR (squeezed.getWidth(), bounds.getWidth() * 0.5f, 0.01f);
    EXPECT_NEAR (squeezed.getX(), bounds.getX() * 0.5f, 0.01f);
}
