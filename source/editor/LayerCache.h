#pragma once

#include <functional>

#include <juce_graphics/juce_graphics.h>

// Keeps a picture of layers that change only with the size they are painted
// at, and blits it instead of painting them again. Built for the window's
// background: the centre display repaints 30 times a second over it, and
// redrawing its gradients and outlines each time cost more than the display.
//
// The picture is made at the device resolution of the context it goes to, so
// blitting it gives the same pixels as painting the layers there. The layers
// must cover their whole area opaquely: the picture keeps no alpha.
class LayerCache
{
public:
    using PaintFunction = std::function<void (juce::Graphics&)>;

    // Draws the layers over width x height units from the context's origin,
    // painting them into the picture first when the size or the device scale
    // has changed.
    void draw (juce::Graphics& g, int width, int height, const PaintFunction& paintLayers);

private:
    juce::Image picture;
    int pictureWidth = 0, pictureHeight = 0;
    float pictureScale = 0.0f;
};
