#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora::test
{
    // Paints a component over opaque black, as the window's background would be:
    // translucent strokes read back from a transparent image look too bright.
    inline juce::Image renderOnBlack (juce::Component& component, float scale = 1.0f)
    {
        const auto width = juce::jmax (1, juce::roundToInt ((float) component.getWidth() * scale));
        const auto height = juce::jmax (1, juce::roundToInt ((float) component.getHeight() * scale));
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        g.addTransform (juce::AffineTransform::scale (scale));
        component.paintEntireComponent (g, true);
        return image;
    }

    inline bool imagesEqual (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }

    inline int brightestChannel (juce::Colour colour)
    {
        return std::max ({ (int) colour.getRed(), (int) colour.getGreen(), (int) colour.getBlue() });
    }

    // The columns of the first mark from the left in a picture `width` wide:
    // from its first column with ink to the next column without any.
    template <typename ColumnHasInk>
    juce::Range<int> firstMarkColumns (int width, ColumnHasInk columnHasInk)
    {
        int start = 0;
        while (start < width && ! columnHasInk (start))
            ++start;

        int end = start;
        while (end < width && columnHasInk (end))
            ++end;

        return { start, end };
    }

    // The pixel that covers a point given in the image's coordinates.
    inline juce::Colour pixelAt (const juce::Image& image, float x, float y)
    {
        return image.getPixelAt ((int) std::floor (x), (int) std::floor (y));
    }

    // Runs the component's own paint on a small image at each of the given
    // square sizes (the framework's painting might skip a component of no size).
    inline void paintAtSizes (juce::Component& component, std::initializer_list<int> sides)
    {
        for (auto side : sides)
        {
            component.setSize (side, side);
            juce::Image image (juce::Image::ARGB, 64, 64, true);
            juce::Graphics g (image);
            component.paint (g);
        }
    }
}
