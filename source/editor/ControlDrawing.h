#pragma once

#include <cmath>

#include <juce_graphics/juce_graphics.h>

// Angles of the drawn controls are degrees from +x with y pointing down, so
// growing angles turn clockwise on screen.
inline float degreesToRadians (float degrees) noexcept
{
    return degrees * 3.1415927f / 180.0f;
}

inline juce::Point<float> pointOnCircle (juce::Point<float> centre, float radius, float degrees) noexcept
{
    const auto radians = degreesToRadians (degrees);
    return { centre.x + radius * std::cos (radians), centre.y + radius * std::sin (radians) };
}

inline juce::Rectangle<float> squareAround (juce::Point<float> centre, float side) noexcept
{
    return juce::Rectangle<float> (side, side).withCentre (centre);
}

// Every path stroke of the controls has curved joints and rounded ends.
inline juce::PathStrokeType roundedStroke (float width) noexcept
{
    return { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}

// A white pointer line over its black shadow one unit lower.
inline void drawPointerLine (juce::Graphics& g, juce::Line<float> pointer,
                             float shadowAlpha, float shadowWidth, float pointerWidth)
{
    const juce::Point<float> down (0.0f, 1.0f);
    g.setColour (juce::Colours::black.withAlpha (shadowAlpha));
    g.drawLine ({ pointer.getStart() + down, pointer.getEnd() + down }, shadowWidth);
    g.setColour (juce::Colours::white.withAlpha (0.9f));
    g.drawLine (pointer, pointerWidth);
}

// Fills an ellipse with a linear gradient from one point to another that has
// one extra stop between them.
inline void fillEllipseWithGradient (juce::Graphics& g, juce::Rectangle<float> area,
                                     juce::Point<float> start, juce::Colour startColour,
                                     double middleStop, juce::Colour middleColour,
                                     juce::Point<float> end, juce::Colour endColour)
{
    juce::ColourGradient gradient (startColour, start, endColour, end, false);
    gradient.addColour (middleStop, middleColour);
    g.setGradientFill (gradient);
    g.fillEllipse (area);
}
