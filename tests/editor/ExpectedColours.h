#pragma once

#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

// Colours that the tests expect, worked out here from the drawing rules rather
// than taken from the drawing code.
namespace velmora::test
{
    struct Rgb
    {
        float r, g, b;
    };

    struct GradientStop
    {
        float proportion;
        Rgb colour;
    };

    // A linear gradient's colour at the centre of pixel (x, y): the position
    // is projected on the line from `from` to `to` and clamped to it.
    inline Rgb linearGradientAt (juce::Point<float> from, juce::Point<float> to,
                                 const std::vector<GradientStop>& stops, int x, int y)
    {
        const auto axis = to - from;
        const juce::Point<float> pixel ((float) x + 0.5f, (float) y + 0.5f);
        const auto t = juce::jlimit (0.0f, 1.0f, (pixel - from).getDotProduct (axis) / axis.getDotProduct (axis));

        for (size_t i = 1; i < stops.size(); ++i)
        {
            if (t <= stops[i].proportion)
            {
                const auto& a = stops[i - 1];
                const auto& b = stops[i];
                const auto k = (t - a.proportion) / (b.proportion - a.proportion);
                return { a.colour.r + (b.colour.r - a.colour.r) * k,
                         a.colour.g + (b.colour.g - a.colour.g) * k,
                         a.colour.b + (b.colour.b - a.colour.b) * k };
            }
        }

        return stops.back().colour;
    }

    inline Rgb blend (Rgb top, float alpha, Rgb below)
    {
        return { top.r * alpha + below.r * (1.0f - alpha),
                 top.g * alpha + below.g * (1.0f - alpha),
                 top.b * alpha + below.b * (1.0f - alpha) };
    }

    // The editor's background under the design space, in a window of the given size.
    inline Rgb editorBackgroundAt (int x, int y, int width, int height)
    {
        return linearGradientAt ({ 0.0f, 0.0f }, { (float) width, (float) height },
                                 { { 0.0f, { 8, 13, 24 } }, { 0.5f, { 8, 10, 17 } }, { 1.0f, { 20, 10, 26 } } }, x, y);
    }

    inline ::testing::AssertionResult colourNear (juce::Colour pixel, Rgb expected, float tolerance)
    {
        const float actual[] { (float) pixel.getRed(), (float) pixel.getGreen(), (float) pixel.getBlue() };
        const float wanted[] { expected.r, expected.g, expected.b };

        for (int i = 0; i < 3; ++i)
            if (std::abs (actual[i] - wanted[i]) > tolerance)
                return ::testing::AssertionFailure() << "pixel " << pixel.toDisplayString (false)
                                                     << ", expected about (" << wanted[0] << ", " << wanted[1]
                                                     << ", " << wanted[2] << ")";

        return ::testing::AssertionSuccess();
    }
}
