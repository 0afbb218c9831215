#pragma once

#include <juce_graphics/juce_graphics.h>

// The favourite stars, U+2605 (filled) and U+2606 (hollow), drawn as shapes.
// JUCE 7 has no glyph fallback, and the usual interface faces (Liberation
// Sans, Verdana) have neither star: drawn as text they show as a box or not
// at all. The texts keep their star characters; only the drawing changes.

bool startsWithStar (const juce::String& text);

// The star as a glyph of the given font would put it: its advance starts at
// x on the baseline y, squeezed by the horizontal scale. The hollow star is an
// outline (even-odd filled), the filled one solid.
juce::Path createStarPath (bool filled, float fontHeight, float x, float baselineY, float horizontalScale = 1.0f);

// Graphics::drawFittedText of one line in the context's font and colour,
// except that a leading star is drawn as a shape with the advance it has in
// DejaVu Sans: the rest of the text follows it where it would have.
void drawFittedTextWithStar (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                             juce::Justification justification, float minimumHorizontalScale = 0.0f);
