#include "StarShape.h"

#include <cmath>

namespace
{
    constexpr juce::juce_wchar filledStar = 0x2605;
    constexpr juce::juce_wchar hollowStar = 0x2606;

    // DejaVu Sans's two stars, in units of the font height: the advance, the
    // centre of the star's points from the advance's left edge and above the
    // baseline, the radius of its points, and the inner corners' share of it.
    // Both are regular five-pointed stars, their points on one line each.
    constexpr float starAdvance = 0.770134f;
    constexpr float centreRight = 0.385067f;
    constexpr float centreAbove = 0.2757f;
    constexpr float outerRadius = 0.3461f;
    constexpr float innerShare = 0.381966f;
    // The hollow star's line is 0.023 of the height in the font, but JUCE
    // draws glyphs a little heavier than paths: this width gives the same ink
    // at the sizes the window uses.
    constexpr float outlineWidth = 0.032f;

    // Removes glyphs from the end of the line until three dots of the font fit
    // before maxX, then appends the dots: GlyphArrangement's own ellipsis,
    // which it keeps private.
    void endWithEllipsis (juce::GlyphArrangement& line, const juce::Font& font, float maxX)
    {
        juce::Array<int> dotGlyphs;
        juce::Array<float> dotXs;
        font.getGlyphPositions ("..", dotGlyphs, dotXs);
        const auto dotWidth = dotXs[1];
        float x = 0.0f, y = 0.0f;

        while (line.getNumGlyphs() > 0)
        {
            const auto& last = line.getGlyph (line.getNumGlyphs() - 1);
            x = last.getLeft();
            y = last.getBaselineY();
            line.removeRangeOfGlyphs (line.getNumGlyphs() - 1, 1);

            if (x + dotWidth * 3.0f <= maxX)
                break;
        }

        for (int i = 0; i < 3; ++i)
        {
            line.addGlyph ({ font, '.', dotGlyphs.getFirst(), x, y, dotWidth, false });
            x += dotWidth;

            if (x > maxX)
                break;
        }
    }

    // Fits and places one line as GlyphArrangement::addFittedText does.
    void fitLine (juce::GlyphArrangement& line, const juce::Font& font, juce::Rectangle<float> area,
                  juce::Justification justification, float minimumHorizontalScale)
    {
        const auto start = line.getGlyph (0).getLeft();
        auto width = line.getGlyph (line.getNumGlyphs() - 1).getRight() - start;

        if (width > area.getWidth())
        {
            line.stretchRangeOfGlyphs (0, -1, juce::jmax (minimumHorizontalScale, area.getWidth() / width));

            if (width * minimumHorizontalScale >= area.getWidth())
            {
                width = line.getGlyph (line.getNumGlyphs() - 1).getRight() - start - 0.5f;

                if (width > area.getWidth())
                    endWithEllipsis (line, font, start + area.getWidth());
            }
        }

        line.justifyGlyphs (0, line.getNumGlyphs(), area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                            justification);
    }
}

bool startsWithStar (const juce::String& text)
{
    return text.startsWithChar (filledStar) || text.startsWithChar (hollowStar);
}

juce::Path createStarPath (bool filled, float fontHeight, float x, float baselineY, float horizontalScale)
{
    const juce::Point<float> centre (x + centreRight * fontHeight, baselineY - centreAbove * fontHeight);
    const auto outer = outerRadius * fontHeight;

    juce::Path star;
    star.addStar (centre, 5, outer * innerShare, outer);

    if (! filled)
    {
        // Every edge of a regular star lies at the same distance from its
        // centre, so the line's inner edge is the star shrunk about it.
        const auto tip = juce::Point<float> (0.0f, -outer);
        const auto corner = juce::Point<float>().getPointOnCircumference (outer * innerShare, juce::MathConstants<float>::pi / 5.0f);
        const auto edgeDistance = std::abs (tip.x * corner.y - tip.y * corner.x) / tip.getDistanceFrom (corner);
        const auto shrink = juce::jmax (0.0f, 1.0f - outlineWidth * fontHeight / edgeDistance);

        star.addStar (centre, 5, outer * innerShare * shrink, outer * shrink);
        star.setUsingNonZeroWinding (false);
    }

    star.applyTransform (juce::AffineTransform::scale (horizontalScale, 1.0f, x, baselineY));
    return star;
}

void drawFittedTextWithStar (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                             juce::Justification justification, float minimumHorizontalScale)
{
    const auto line = text.trim();

    if (! startsWithStar (line))
    {
        g.drawFittedText (text, area, justification, 1, minimumHorizontalScale);
        return;
    }

    if (area.isEmpty() || ! g.clipRegionIntersects (area))
        return;

    if (minimumHorizontalScale == 0.0f)
        minimumHorizontalScale = juce::Font::getDefaultMinimumHorizontalScaleFactor();

    // The star stands in the line as a glyph of its advance, so that fitting
    // and justification move and squeeze it like the others; it is taken out
    // before the line is drawn.
    const auto font = g.getCurrentFont();
    const auto height = font.getHeight();
    const auto advance = starAdvance * height * font.getHorizontalScale();
    const auto box = area.toFloat();

    juce::GlyphArrangement glyphs;
    glyphs.addGlyph ({ font, line[0], 0, box.getX(), box.getY(), advance, false });
    glyphs.addLineOfText (font, line.substring (1), box.getX() + advance, box.getY());
    fitLine (glyphs, font, box, justification, minimumHorizontalScale);

    const auto star = glyphs.getGlyph (0);

    if (star.getCharacter() == line[0])
    {
        glyphs.removeRangeOfGlyphs (0, 1);
        g.fillPath (createStarPath (line[0] == filledStar, height, star.getLeft(), star.getBaselineY(),
                                    (star.getRight() - star.getLeft()) / (starAdvance * height)));
    }

    glyphs.draw (g);
}
