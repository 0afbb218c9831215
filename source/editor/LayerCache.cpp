#include "LayerCache.h"

void LayerCache::draw (juce::Graphics& g, int width, int height, const PaintFunction& paintLayers)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    if (picture.isNull() || width != pictureWidth || height != pictureHeight || scale != pictureScale)
    {
        picture = {};
        pictureWidth = width;
        pictureHeight = height;
        pictureScale = scale;

        const auto pixelWidth = juce::roundToInt ((float) width * scale);
        const auto pixelHeight = juce::roundToInt ((float) height * scale);

        if (pixelWidth <= 0 || pixelHeight <= 0)
            return;

        // Opaque layers need no alpha, and an opaque picture blits fastest.
        picture = juce::Image (juce::Image::RGB, pixelWidth, pixelHeight, true);
        juce::Graphics layers (picture);
        layers.addTransform (juce::AffineTransform::scale (scale));
        paintLayers (layers);
    }

    if (picture.isNull())
        return;

    // Scaled back by the context's own scale, the picture lands pixel for pixel.
    const juce::Graphics::ScopedSaveState state (g);
    g.setOpacity (1.0f);
    g.drawImageTransformed (picture, juce::AffineTransform::scale (1.0f / scale));
}
