/*
 * Checks the editor's about overlay: a veil over the whole window that holds a centred panel with
 * a close button as its first child. Each test opens it with the about button, then clicks, drags
 * or takes snapshots of the shown editor. They check how the panel scales with the window, which
 * clicks close it, that controls under the veil stay untouched, and where the overlay sits in the
 * stacking order. They also check how the veil, the panel body and its text rows paint, and a last
 * test checks the text rows on their own, without a window.
 */
#include "ComponentRendering.h"
#include "EditorWindowFixture.h"
#include "ExpectedColours.h"

using velmora::test::blend;
using velmora::test::brightestChannel;
using velmora::test::colourNear;
using velmora::test::editorBackgroundAt;
using velmora::test::EditorWindowTest;
using velmora::test::linearGradientAt;

namespace
{
    // One window size and the bounds its panel and close button must take, in window pixels. At
    // 1416 x 864 the scale is 1416 / 1180 = 1.2, so the 430 x 250 panel becomes 516 x 300, centred
    // at ((1416 - 516) / 2, (864 - 300) / 2) = (450, 282). At 2360 x 1440 the scale stops at 1.35,
    // giving 581 x 338.
    struct OverlayGeometry
    {
        int width, height;
        juce::Rectangle<int> panel, closeButton;
    };

    // The panel scales between fixed sizes below s = 0.85 and above s = 1.35;
    // in a tiny window it keeps 24 units to every edge.
    const OverlayGeometry overlayGeometries[] {
        { 885, 540, { 259, 164, 366, 213 }, { 405, 345, 73, 21 } },
        { 1180, 720, { 375, 235, 430, 250 }, { 547, 451, 86, 25 } },
        { 1416, 864, { 450, 282, 516, 300 }, { 656, 546, 103, 30 } },
        { 2360, 1440, { 890, 551, 581, 338 }, { 1122, 851, 116, 34 } },
        { 300, 200, { 24, 24, 252, 152 }, { 113, 144, 73, 21 } }
    };
}

// Every test here works on the editor shown on the desktop, so mouse events go through the
// framework's hit testing.
class AboutOverlayTest : public EditorWindowTest
{
protected:
    void SetUp() override { showOnDesktop(); }

    juce::Component& overlay()        { return *EditorAccess::aboutOverlay (*editor); }
    // The close button is the overlay's first child.
    juce::Component& closeButton()    { return *overlay().getChildComponent (0); }
    bool isOpen()                     { return overlay().isVisible(); }

    void openWithButton()
    {
        // Calls the button's handler rather than clicking, so the overlay opens wherever the
        // button sits at the current size.
        EditorAccess::aboutButton (*editor).onClick();
        ASSERT_TRUE (isOpen());
    }

    // The topmost child the framework lets a user reorder.
    juce::Component* topChild()
    {
        // Walks from the top of the stacking order downwards, skipping children kept always on
        // top.
        for (int i = editor->getNumChildComponents(); --i >= 0;)
            if (! editor->getChildComponent (i)->isAlwaysOnTop())
                return editor->getChildComponent (i);

        // Reached when there are no children or every child is always on top.
        return nullptr;
    }
};

TEST_F (AboutOverlayTest, PanelAndCloseButtonScaleWithTheWindow)
{
    for (const auto& geometry : overlayGeometries)
    {
        SCOPED_TRACE (juce::String (geometry.width) + " x " + juce::String (geometry.height));
        // The window is resized before the overlay opens, so the overlay takes its layout from
        // that size.
        setEditorSize (geometry.width, geometry.height);
        openWithButton();

        EXPECT_EQ (overlay().getBoundsInParent(), editor->getLocalBounds());
        // The overlay fills the editor from its origin, so the close button's bounds inside it are
        // also window coordinates.
        EXPECT_EQ (closeButton().getBounds(), geometry.closeButton);

        // The panel is half-open: its left and top edges are inside, its right
        // and bottom edges outside.
        const auto& panel = geometry.panel;
        const juce::Point<float> insideCorners[] { panel.getTopLeft().toFloat(),
                                                   (panel.getBottomRight() - juce::Point<int> (1, 1)).toFloat() };
        // One column left of the top-left corner; the column just past the right edge on the last
        // row inside; and the row just below the bottom edge at the left edge.
        const juce::Point<float> outsideCorners[] { panel.getTopLeft().toFloat() - juce::Point<float> (1.0f, 0.0f),
                                                    panel.getBottomRight().toFloat() - juce::Point<float> (0.0f, 1.0f),
                                                    panel.getBottomLeft().toFloat() };

        for (const auto point : insideCorners)
        {
            click (point);
            EXPECT_TRUE (isOpen()) << point.toString();
        }

        for (const auto point : outsideCorners)
        {
            click (point);
            EXPECT_FALSE (isOpen()) << point.toString();
            // Each outside click closes the overlay, so it is reopened and the next point starts
            // from an open overlay.
            openWithButton();
        }
    }
}

TEST_F (AboutOverlayTest, OpensOnTopAndClosesOnCloseOrOutsideThePanel)
{
    EXPECT_FALSE (isOpen());

    // In the default 1180 x 720 window this lies in the about button's rectangle, 1074..1150
    // across and 50..75 down.
    click ({ 1100.0f, 62.0f });   // ABOUT
    EXPECT_TRUE (isOpen());
    // While the overlay is open, it must be the highest child that can be reordered.
    EXPECT_EQ (topChild(), &overlay());

    click ({ 400.0f, 300.0f });   // on the panel, off the button
    EXPECT_TRUE (isOpen());

    click ({ 100.0f, 100.0f });   // on the veil
    EXPECT_FALSE (isOpen());
    // Once the overlay is closed, the about button, not the hidden overlay, must be the highest
    // reorderable child.
    EXPECT_EQ (topChild(), &EditorAccess::aboutButton (*editor));

    click ({ 1100.0f, 62.0f });
    // This lies in the close button's bounds (547, 451, 86, 25), which are window coordinates
    // because the overlay starts at the origin.
    click ({ 590.0f, 463.0f });   // Close
    EXPECT_FALSE (isOpen());
    EXPECT_EQ (topChild(), &EditorAccess::aboutButton (*editor));

    // Opening and closing through the editor's own methods must also leave the overlay hidden.
    editor->openAboutPanel();
    editor->closeAboutPanel();
    EXPECT_FALSE (isOpen());
}

TEST_F (AboutOverlayTest, ControlsUnderTheVeilTakeNoClicks)
{
    // Every parameter's value before the clicks, to be compared exactly afterwards.
    std::vector<float> before;

    for (auto* p : processor.getParameters())
        before.push_back (p->getValue());

    // The chorus switch's light, the chorus knob, the left orb, the mode switch.
    for (const auto point : { juce::Point<float> (1121.0f, 580.0f), { 443.0f, 560.0f }, { 243.0f, 150.0f }, { 100.0f, 546.0f } })
    {
        // Each point is a control in the window, under the veil. For example, the chorus switch's
        // light lies at (167, 12) in a 184-wide button placed at (954, 568), which gives (1121,
        // 580).
        openWithButton();
        // The press lands on the veil and closes the overlay. The 40-unit drag upwards would turn
        // a knob or move a switch if the gesture reached the control underneath.
        press (point);
        drag (point - juce::Point<float> (0.0f, 40.0f));
        release (point - juce::Point<float> (0.0f, 40.0f));
        EXPECT_FALSE (isOpen()) << point.toString();
    }

    // The check is exact equality: not even a small change of any parameter is allowed.
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ (processor.getParameters()[(int) i]->getValue(), before[i]) << processor.getParameters()[(int) i]->getName (40);
}

TEST_F (AboutOverlayTest, FollowsTheWindowWhileOpen)
{
    openWithButton();
    // The window is resized while the overlay is open; the close button must match the 2360 x 1440
    // entry in the geometry table.
    setEditorSize (2360, 1440);

    EXPECT_TRUE (isOpen());
    EXPECT_EQ (overlay().getBoundsInParent(), juce::Rectangle<int> (0, 0, 2360, 1440));
    EXPECT_TRUE (overlay().getTransform().isIdentity());
    EXPECT_EQ (closeButton().getBounds(), juce::Rectangle<int> (1122, 851, 116, 34));
}

TEST_F (AboutOverlayTest, VeilDimsTheWindowAndThePanelShowsItsRows)
{
    openWithButton();
    const auto image = snapshot();

    // The corner pixel must be the editor's background at that point, blended with black by 0.68.
    EXPECT_TRUE (colourNear (image.getPixelAt (2, 2), blend ({ 0, 0, 0 }, 0.68f, editorBackgroundAt (2, 2, 1180, 720)), 2.0f));

    // Between the build row and the description: the panel body's gradient.
    const auto body = linearGradientAt ({ 375.0f, 235.0f }, { 805.0f, 485.0f },
                                        { { 0.0f, { 36, 42, 56 } }, { 0.48f, { 18, 22, 34 } }, { 1.0f, { 8, 10, 18 } } },
                                        590, 364);
    // The body's gradient runs from the panel's top-left corner (375, 235) to its bottom-right
    // corner (805, 485) and is sampled at the panel's horizontal centre.
    EXPECT_TRUE (colourNear (image.getPixelAt (590, 364), body, 4.0f));

    // Rows are taken from the top of the text area (panel inset 24 and 22).
    int top = 235 + 22;

    // Each row is a horizontal strip of its own height, scanned across the text area from x 399 to
    // 780.
    for (const auto& row : VelmoraAudioProcessorEditor::AboutOverlay::getTextRows())
    {
        int brightest = 0;

        for (int y = top; y < top + row.height; ++y)
            for (int x = 375 + 24; x < 805 - 24; ++x)
                brightest = juce::jmax (brightest, brightestChannel (image.getPixelAt (x, y)));

        // Empty rows are gaps and must stay dark; rows with text must have bright ink somewhere in
        // them.
        if (row.text.isEmpty())
            EXPECT_LT (brightest, 60) << "gap at " << top;
        else
            EXPECT_GT (brightest, 150) << row.text;

        top += row.height;
    }
}

TEST (AboutOverlayText, RowsNameTheProductAndTheBuild)
{
    juce::StringArray texts;
    int height = 0;

    // The test collects the text and sums the height of every row the overlay reports.
    for (const auto& row : VelmoraAudioProcessorEditor::AboutOverlay::getTextRows())
    {
        texts.add (row.text);
        height += row.height;
    }

   #if JUCE_WINDOWS
    const juce::String version ("Version 1.0.4. beta");
   #else
    const juce::String version ("Version 1.0.4");
   #endif

    // The empty strings are the gap rows. The last two rows come from build-time macros.
    const juce::StringArray expected { "Velmora v1.0.4", "by Tessavane", "", version, "Build 2026.05.18", "",
                                       "Cinematic Pad Synth", "",
                                       juce::String::fromUTF8 (VELMORA_ABOUT_COPYRIGHT),
                                       juce::String::fromUTF8 (VELMORA_ABOUT_WEB_ADDRESS) };
    EXPECT_EQ (texts, expected);
    // A total of 179 puts the text from y 257 to 436, inside the panel, which ends at 485.
    EXPECT_EQ (height, 179);
    // Comparing against the macros would still pass if they expanded to nothing, so these checks
    // require the two rows to have text.
    EXPECT_TRUE (texts[8].isNotEmpty());
    EXPECT_TRUE (texts[9].isNotEmpty());
}
