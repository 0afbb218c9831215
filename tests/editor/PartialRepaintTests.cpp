// The window keeps its background in a picture, and its controls skip drawing
// that a repaint cannot reach: none of it may change a pixel.
//
// The software renderer's antialiasing can differ by a level or two in the
// last column of a clipped area, so a repaint of part of the window is
// compared with the same part of a paint of all of it.

#include <gtest/gtest.h>

#include "ComponentRendering.h"
#include "EditorWindowFixture.h"
#include "LayerCache.h"

using velmora::test::EditorWindowTest;
using velmora::test::imagesEqual;
using velmora::test::renderOnBlack;

namespace
{
    struct Size { int width, height; };

    juce::String describe (Size size, float deviceScale)
    {
        return juce::String (size.width) + " x " + juce::String (size.height) + " at device scale " + juce::String (deviceScale);
    }

    // The device pixels a repaint of `area` covers, as the window's peer takes them.
    juce::Rectangle<int> devicePixels (juce::Rectangle<int> area, float deviceScale)
    {
        return (area.toFloat() * deviceScale).getSmallestIntegerContainer();
    }

    // Paints `area` into a fresh image of the given device scale, clipped to
    // it, as a repaint of that area would.
    juce::Image render (juce::Rectangle<int> area, float deviceScale, const std::function<void (juce::Graphics&)>& paint)
    {
        const auto pixels = devicePixels (area, deviceScale);
        juce::Image image (juce::Image::ARGB, pixels.getWidth(), pixels.getHeight(), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (deviceScale).translated ((float) -pixels.getX(), (float) -pixels.getY()));
        paint (g);
        return image;
    }

    juce::Image crop (const juce::Image& image, juce::Rectangle<int> area, float deviceScale)
    {
        return image.getClippedImage (devicePixels (area, deviceScale)).createCopy();
    }

    // Something of everything the window's background uses: a gradient over
    // the whole area, a stroked path in scaled units and a text.
    void paintSampleLayers (juce::Graphics& g, int width, int height)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (8, 13, 24), 0.0f, 0.0f,
                                                 juce::Colour (20, 10, 26), (float) width, (float) height, false));
        g.fillRect (0, 0, width, height);

        juce::Path outline;
        outline.addStar ({ 0.4f * (float) width, 0.5f * (float) height }, 7, 0.1f * (float) height, 0.37f * (float) height, 0.3f);
        g.setColour (juce::Colours::white.withAlpha (0.18f));
        g.strokePath (outline, juce::PathStrokeType (1.3f));
        g.setColour (juce::Colours::white.withAlpha (0.46f));
        g.drawText ("CATEGORY", 10, 10, 80, 12, juce::Justification::centredLeft);
    }

    // The smallest rectangle holding every pixel that is not transparent.
    juce::Rectangle<int> paintedArea (const juce::Image& image)
    {
        juce::Rectangle<int> area;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 });

        return area;
    }
}

TEST (LayerCache, BlitsWhatPaintingTheLayersDirectlyGives)
{
    LayerCache cache;
    const juce::Rectangle<int> part (40, 30, 90, 70);

    // Each size after another, so that every step also rebuilds the picture.
    for (const auto size : { Size { 300, 200 }, Size { 225, 150 }, Size { 600, 400 }, Size { 300, 200 } })
    {
        const juce::Rectangle<int> whole (size.width, size.height);
        const auto paintLayers = [size] (juce::Graphics& g) { paintSampleLayers (g, size.width, size.height); };
        const auto paintCached = [&] (juce::Graphics& g) { cache.draw (g, size.width, size.height, paintLayers); };

        for (const auto deviceScale : { 1.0f, 1.5f, 2.0f })
        {
            SCOPED_TRACE (describe (size, deviceScale));
            const auto direct = render (whole, deviceScale, paintLayers);

            EXPECT_TRUE (imagesEqual (render (whole, deviceScale, paintCached), direct));
            EXPECT_TRUE (imagesEqual (render (part, deviceScale, paintCached), crop (direct, part, deviceScale)));
        }
    }
}

TEST_F (EditorWindowTest, KeptBackgroundPaintsWhatPaintingAfreshGives)
{
    // The display's area is what the window repaints 30 times a second.
    const juce::Rectangle<int> displayArea (450, 30, 280, 320);
    parameter ("output").setValueNotifyingHost (0.5f);

    // Every step changes the size or the device scale, so the picture is rebuilt each time.
    struct Case { Size size; float deviceScale; };

    for (const auto& c : { Case { { 1180, 720 }, 1.0f }, Case { { 885, 540 }, 1.5f }, Case { { 1300, 720 }, 1.0f },
                           Case { { 2360, 1440 }, 1.0f }, Case { { 1180, 800 }, 1.0f }, Case { { 885, 540 }, 1.0f },
                           Case { { 1180, 720 }, 1.0f } })
    {
        SCOPED_TRACE (describe (c.size, c.deviceScale));
        setEditorSize (c.size.width, c.size.height);
        const auto window = editor->getLocalBounds();
        const auto repainted = (displayArea.toFloat() * editor->getGuiScale()).getSmallestIntegerContainer();
        const auto paintWindow = [this] (juce::Graphics& g) { editor->paint (g); };
        const auto afresh = render (window, c.deviceScale, [this] (juce::Graphics& g) { EditorAccess::paintWithoutCache (*editor, g); });

        // The first paint at a size builds the picture, the next ones reuse it.
        EXPECT_TRUE (imagesEqual (render (window, c.deviceScale, paintWindow), afresh));
        EXPECT_TRUE (imagesEqual (render (window, c.deviceScale, paintWindow), afresh));
        EXPECT_TRUE (imagesEqual (render (repainted, c.deviceScale, paintWindow), crop (afresh, repainted, c.deviceScale)));
    }
}

TEST_F (EditorWindowTest, OutputKnobDrawsOnlyWhereItsRepaintCheckLooks)
{
    // The window skips the knob in repaints that miss design (782, 633) to (936, 699).
    for (const auto size : { Size { 1180, 720 }, Size { 885, 540 }, Size { 1300, 720 } })
    {
        setEditorSize (size.width, size.height);

        for (const auto value : { 0.0f, 1.0f })
        {
            SCOPED_TRACE (describe (size, 1.0f) + ", output " + juce::String (value));
            parameter ("output").setValueNotifyingHost (value);
            const auto knob = render (editor->getLocalBounds(), 1.0f, [this] (juce::Graphics& g) { EditorAccess::paintOutputKnob (*editor, g); });
            const auto checked = juce::Rectangle<float> (782.0f, 633.0f, 154.0f, 66.0f).transformedBy (editor->getGuiTransform());

            EXPECT_FALSE (paintedArea (knob).isEmpty());
            EXPECT_TRUE (checked.getSmallestIntegerContainer().contains (paintedArea (knob)));
        }
    }
}

TEST (MacroOrb, DrawsOnlyWhereItsRepaintCheckLooks)
{
    // The window's orb (450 x 390) skips its drawing in repaints that miss the
    // square of radius 134.14 around (225, 195): from 90 to 360 across, 60 to 330 down.
    const juce::Rectangle<int> checked (90, 60, 270, 270);

    for (const auto value : { 0.0, 1.0 })
    {
        VelmoraAudioProcessorEditor::MacroOrb orb ("ORVANE", juce::Colour (85, 190, 255));
        orb.setSize (450, 390);
        orb.getSlider().setValue (value, juce::dontSendNotification);

        juce::Image image (juce::Image::ARGB, orb.getWidth(), orb.getHeight(), true);
        juce::Graphics g (image);
        orb.paintEntireComponent (g, true);

        EXPECT_FALSE (paintedArea (image).isEmpty()) << value;
        EXPECT_TRUE (checked.contains (paintedArea (image))) << value << ": " << paintedArea (image).toString();
    }
}
