/*
 * Checks how the editor lays out its controls. Each control keeps a fixed rectangle in a 1180 x
 * 720 design space and is shown through a transform that scales it and centres it in the window.
 * The tests compare controls against the design table in the editor's own order, for several
 * window shapes and for windows without area. They also check the letterbox bands, the stacking
 * order, the size limits a host resize must keep, and that a press under the title still turns the
 * knob beneath.
 */
#include "EditorWindowFixture.h"

using velmora::test::EditorWindowTest;

namespace
{
    // A control's name for the trace messages, and its rectangle in design space.
    struct DesignPlace
    {
        const char* control;
        juce::Rectangle<int> bounds;
    };

    // Every control's rectangle in the 1180 x 720 design space, in stacking
    // order from the bottom.
    const DesignPlace designLayout[] {
        { "orvaneOrb", { 18, 55, 450, 390 } },     { "mirrelOrb", { 712, 55, 450, 390 } },
        { "visionCore", { 450, 30, 280, 320 } },
        { "toneKnob", { 256, 430, 80, 100 } },     { "motionKnob", { 354, 420, 80, 100 } },
        { "depthKnob", { 452, 410, 80, 100 } },    { "widthKnob", { 550, 402, 80, 100 } },
        { "spaceKnob", { 648, 410, 80, 100 } },    { "airKnob", { 746, 420, 80, 100 } },
        { "warmthKnob", { 844, 430, 80, 100 } },   { "chorusKnob", { 407, 508, 72, 82 } },
        { "ensembleKnob", { 505, 500, 72, 82 } },  { "dimensionKnob", { 603, 500, 72, 82 } },
        { "reverbKnob", { 701, 508, 72, 82 } },    { "sparkleKnob", { 799, 514, 72, 82 } },
        { "glowKnob", { 309, 514, 72, 82 } },
        { "titleLabel", { 244, 572, 692, 44 } },   { "subtitleLabel", { 244, 616, 692, 18 } },
        { "outputSlider", { 784, 642, 52, 52 } },
        { "aboutButton", { 1074, 50, 76, 25 } },
        { "previousPresetButton", { 185, 653, 30, 30 } }, { "nextPresetButton", { 225, 653, 30, 30 } },
        { "favouriteButton", { 595, 653, 26, 30 } },
        { "savePresetButton", { 629, 653, 48, 30 } }, { "loadPresetButton", { 685, 653, 48, 30 } },
        { "categoryBox", { 268, 663, 108, 20 } },  { "presetBox", { 386, 663, 200, 20 } },
        { "inspireButton", { 42, 568, 184, 25 } }, { "modeSwitchButton", { 42, 534, 184, 25 } },
        { "evolveButton", { 42, 601, 184, 25 } },
        { "infiniteButton", { 42, 634, 92, 25 } }, { "breatheButton", { 42, 667, 92, 25 } },
        { "chorusButton", { 954, 568, 184, 25 } }, { "ensembleButton", { 954, 601, 184, 25 } },
        { "dimensionButton", { 954, 634, 184, 25 } }, { "reverbButton", { 954, 667, 184, 25 } }
    };

    // A window size, the design-space scale in it, and the offset of the scaled design from the
    // window's top-left corner.
    struct WindowShape
    {
        int width, height;
        // The scale is the smaller of width / 1180 and height / 720, and the unused space is split
        // evenly. At 1300 x 720 the scale is 1 and the design sits (1300 - 1180) / 2 = 60 in; at
        // 1180 x 800 it sits (800 - 720) / 2 = 40 down.
        float scale, left, top;
    };

    // Scale and offset of the design space in windows of several shapes.
    const WindowShape windowShapes[] {
        { 885, 540, 0.75f, 0.0f, 0.0f },
        { 1180, 720, 1.0f, 0.0f, 0.0f },
        { 2360, 1440, 2.0f, 0.0f, 0.0f },
        { 1300, 720, 1.0f, 60.0f, 0.0f },
        { 1180, 800, 1.0f, 0.0f, 40.0f }
    };

    // Compares all six entries of two transforms, allowing 1e-4 for float rounding.
    bool nearlyEqual (const juce::AffineTransform& a, const juce::AffineTransform& b)
    {
        const float as[] { a.mat00, a.mat01, a.mat02, a.mat10, a.mat11, a.mat12 };
        const float bs[] { b.mat00, b.mat01, b.mat02, b.mat10, b.mat11, b.mat12 };

        for (int i = 0; i < 6; ++i)
            if (std::abs (as[i] - bs[i]) > 1.0e-4f)
                return false;

        return true;
    }

    // The framework keeps its corner resizer above every other child.
    std::vector<juce::Component*> childrenBelowTheResizer (juce::Component& editor)
    {
        std::vector<juce::Component*> children;

        // Every child except the corner resizer, in stacking order from the bottom.
        for (auto* child : editor.getChildren())
            if (dynamic_cast<juce::ResizableCornerComponent*> (child) == nullptr)
                children.push_back (child);

        return children;
    }
}

TEST_F (EditorWindowTest, ControlsKeepTheirDesignRectanglesAndShowScaledAndCentred)
{
    for (const auto& shape : windowShapes)
    {
        SCOPED_TRACE (juce::String (shape.width) + " x " + juce::String (shape.height));
        setEditorSize (shape.width, shape.height);

        EXPECT_FLOAT_EQ (editor->getGuiScale(), shape.scale);
        EXPECT_EQ (editor->getGuiContentBounds(),
                   juce::Rectangle<float> (shape.left, shape.top, 1180.0f * shape.scale, 720.0f * shape.scale));

        const juce::AffineTransform expected (shape.scale, 0.0f, shape.left, 0.0f, shape.scale, shape.top);
        const auto controls = EditorAccess::designControls (*editor);
        // The table must match the editor's list in both length and order, since entries are
        // paired by index.
        ASSERT_EQ (controls.size(), std::size (designLayout));

        for (size_t i = 0; i < controls.size(); ++i)
        {
            const auto& place = designLayout[i];
            SCOPED_TRACE (place.control);
            // A control's own bounds stay at its design rectangle; only its transform changes with
            // the window.
            EXPECT_EQ (controls[i]->getBounds(), place.bounds);
            EXPECT_TRUE (nearlyEqual (controls[i]->getTransform(), expected));

            const auto shown = (place.bounds.toFloat() * shape.scale).translated (shape.left, shape.top);
            // The shown bounds are the scaled rectangle rounded outwards. At 0.75 the orb at (18,
            // 55, 450, 390) becomes (13.5, 41.25, 337.5, 292.5), which rounds out to (13, 41, 338,
            // 293).
            EXPECT_EQ (controls[i]->getBoundsInParent(), shown.getSmallestIntegerContainer());
        }

        auto* overlay = EditorAccess::aboutOverlay (*editor);
        ASSERT_NE (overlay, nullptr);
        EXPECT_EQ (overlay->getBoundsInParent(), editor->getLocalBounds());
        // The overlay is left out of design space: it covers the whole window without a transform.
        EXPECT_TRUE (overlay->getTransform().isIdentity());
    }
}

TEST_F (EditorWindowTest, AWindowWithoutAreaLeavesTheLayoutAlone)
{
    const auto controls = EditorAccess::designControls (*editor);

    for (const auto& [width, height] : { std::pair { 0, 720 }, { 1180, 0 }, { 0, 0 } })
    {
        SCOPED_TRACE (juce::String (width) + " x " + juce::String (height));
        // Starting each case at 885 x 540 puts a 0.75 transform on every control. The zero-area
        // size must then leave that transform as it was.
        setEditorSize (885, 540);
        setEditorSize (width, height);

        for (size_t i = 0; i < controls.size(); ++i)
        {
            EXPECT_EQ (controls[i]->getBounds(), designLayout[i].bounds) << designLayout[i].control;
            EXPECT_TRUE (nearlyEqual (controls[i]->getTransform(), juce::AffineTransform::scale (0.75f)))
                << designLayout[i].control;
        }

        // Only the plain background colour: no gradient, nothing in design space.
        juce::Image image (juce::Image::RGB, 4, 4, true);
        juce::Graphics g (image);
        editor->paint (g);
        // Painting a window without area gives only the plain background colour.
        EXPECT_EQ (image.getPixelAt (1, 1), juce::Colour (5, 8, 15));
    }

    setEditorSize (2360, 1440);
    // A window with area applies the layout again, so the transform becomes a scale of 2.
    EXPECT_TRUE (nearlyEqual (controls.front()->getTransform(), juce::AffineTransform::scale (2.0f)));
}

TEST_F (EditorWindowTest, LetterboxBandsBelongToTheEditor)
{
    editor->setVisible (true);
    setEditorSize (1300, 720);
    // At 1300 x 720 the bands are x 0..59 and 1240..1299; points in them hit the editor itself.
    EXPECT_EQ (editor->getComponentAt (juce::Point<int> (30, 360)), editor.get());
    EXPECT_EQ (editor->getComponentAt (juce::Point<int> (1270, 360)), editor.get());
    // The first design control, the left orb, lies 60 further right because of the left band.
    EXPECT_EQ (editor->getComponentAt (juce::Point<int> (60 + 243, 250)), EditorAccess::designControls (*editor)[0]);

    setEditorSize (1180, 800);
    // At 1180 x 800 the bands are y 0..39 and 760..799.
    EXPECT_EQ (editor->getComponentAt (juce::Point<int> (590, 20)), editor.get());
    EXPECT_EQ (editor->getComponentAt (juce::Point<int> (590, 780)), editor.get());
}

TEST_F (EditorWindowTest, ControlsStackInTheirAddOrderWithTheHiddenOverlayOnTop)
{
    const auto controls = EditorAccess::designControls (*editor);
    std::vector<juce::Component*> expected (controls.begin(), controls.end());
    expected.push_back (EditorAccess::aboutOverlay (*editor));

    // The controls must be stacked in the same order as the design table, with the overlay above
    // them all.
    EXPECT_EQ (childrenBelowTheResizer (*editor), expected);
    // Exactly one child, the corner resizer, is left out of that list.
    EXPECT_EQ (editor->getNumChildComponents(), (int) expected.size() + 1);
    EXPECT_FALSE (EditorAccess::aboutOverlay (*editor)->isVisible());

    for (auto* control : controls)
        EXPECT_TRUE (control->isVisible());
}

TEST_F (EditorWindowTest, HostResizesKeepTheAspectWithinTheLimits)
{
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 885);
    EXPECT_EQ (constrainer->getMinimumHeight(), 540);
    EXPECT_EQ (constrainer->getMaximumWidth(), 2360);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1440);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1180.0 / 720.0);
    EXPECT_TRUE (editor->isResizable());
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1180, 720));

    struct Request { juce::Rectangle<int> asked; juce::Rectangle<int> given; };

    // A request at the design's aspect ratio within the limits is kept as it is; requests below or
    // above the limits are clamped to 885 x 540 or 2360 x 1440.
    for (const auto& request : { Request { { 0, 0, 1475, 900 }, { 0, 0, 1475, 900 } },
                                 Request { { 0, 0, 400, 300 }, { 0, 0, 885, 540 } },
                                 Request { { 0, 0, 4000, 3000 }, { 0, 0, 2360, 1440 } } })
    {
        auto bounds = request.asked;
        // The request is checked as if the bottom-right corner were dragged.
        constrainer->checkBounds (bounds, editor->getBounds(), {}, false, false, true, true);
        EXPECT_EQ (bounds, request.given) << request.asked.toString();
    }

    auto square = juce::Rectangle<int> (0, 0, 1000, 1000);
    constrainer->checkBounds (square, editor->getBounds(), {}, false, false, true, true);
    // A square request must come out at the design's aspect ratio, within 0.01.
    EXPECT_NEAR ((double) square.getWidth() / square.getHeight(), 1180.0 / 720.0, 0.01);
}

TEST_F (EditorWindowTest, APressUnderTheTitleTurnsTheKnobBeneath)
{
    showOnDesktop();
    auto& chorusKnob = EditorAccess::chorusKnob (*editor);
    auto& amount = parameter ("chorusAmount");
    const auto before = amount.getValue();

    // Design (443, 580) lies in the chorus knob's slider square and under the title.
    EXPECT_TRUE (EditorAccess::titleLabel (*editor).getBoundsInParent().contains (443, 580));
    // Hit testing must still find part of the chorus knob at that point, so the title does not
    // take the press.
    EXPECT_TRUE (chorusKnob.isParentOf (editor->getComponentAt (juce::Point<int> (443, 580))));

    // Dragging 40 upwards in two steps must raise the chorus amount by more than 0.01.
    press ({ 443.0f, 580.0f });
    drag ({ 443.0f, 560.0f });
    drag ({ 443.0f, 540.0f });
    release ({ 443.0f, 540.0f });

    EXPECT_GT (amount.getValue(), before + 0.01f);
    // The knob's slider must show the parameter's new value.
    EXPECT_FLOAT_EQ ((float) chorusKnob.getSlider().getValue(), amount.getValue());
}
