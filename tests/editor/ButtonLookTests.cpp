/*
 * Checks the look that paints the editor's buttons, which picks a style from each button's
 * component ID. LookedButton gives a lone TextButton that look and paints its background and text
 * over black for a chosen hover and press state. The images can then be compared pixel by pixel or
 * probed at fixed points. The fixture takes the look from the editor's about button. The tests
 * check that every button shares it, that colour settings and unknown IDs change nothing, and how
 * the mode switch, effect toggle, action buttons and text layout are drawn.
 */
#include "ComponentRendering.h"
#include "EditorWindowFixture.h"
#include "ExpectedColours.h"

using velmora::test::brightestChannel;
using velmora::test::colourNear;
using velmora::test::EditorWindowTest;
using velmora::test::imagesEqual;

namespace
{
    // A button drawn by the editor's button look, on its own.
    struct LookedButton
    {
        // The component ID selects the style; width and height set the size the look draws at.
        LookedButton (juce::LookAndFeel& look, const juce::String& componentID, int width, int height,
                      const juce::String& text = "LABEL")
        {
            button.setLookAndFeel (&look);
            button.setComponentID (componentID);
            button.setButtonText (text);
            button.setSize (width, height);
        }

        // The look is detached before the button goes, so the button never holds a pointer to a
        // look it outlives.
        ~LookedButton() { button.setLookAndFeel (nullptr); }

        // What the text button paints for the given mouse state, over black.
        juce::Image render (bool highlighted = false, bool down = false)
        {
            juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
            juce::Graphics g (image);
            g.fillAll (juce::Colours::black);
            auto& look = button.getLookAndFeel();
            // Red is passed as the background colour so that a look which used it would show it;
            // the tests expect it to be ignored.
            look.drawButtonBackground (g, button, juce::Colours::red, highlighted, down);
            look.drawButtonText (g, button, highlighted, down);
            return image;
        }

        juce::TextButton button;
    };

    // The component IDs the tests try; the empty ID gives a plain button.
    const char* const buttonKinds[] { "", "effect-toggle", "primary-action", "secondary-action", "mode-switch" };

    // Columns holding text ink: pixels much brighter than any body layer.
    juce::Range<int> inkColumns (const juce::Image& image)
    {
        // first starts at the width and last at -1, so an image without ink gives an empty range
        // that starts at the width.
        int first = image.getWidth(), last = -1;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (brightestChannel (image.getPixelAt (x, y)) > 120)
                {
                    first = juce::jmin (first, x);
                    last = juce::jmax (last, x);
                }

        // The end is one past the last ink column, so for ink in columns 18..42 the range is
        // 18..43.
        return { first, last + 1 };
    }

    int inkRows (const juce::Image& image)
    {
        int rows = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (brightestChannel (image.getPixelAt (x, y)) > 120)
                {
                    // One ink pixel is enough to count a row, and break moves on to the next row.
                    ++rows;
                    break;
                }

        return rows;
    }
}

class ButtonLookTest : public EditorWindowTest
{
protected:
    // The editor belongs to the base fixture, so it exists when this member is initialised.
    juce::LookAndFeel& look = EditorAccess::aboutButton (*editor).getLookAndFeel();
};

TEST_F (ButtonLookTest, EveryButtonOfTheWindowSharesTheLook)
{
    // Each button that the editor styles must use the same look object, not merely an equal one.
    for (auto* button : EditorAccess::styledButtons (*editor))
        EXPECT_EQ (&button->getLookAndFeel(), &look) << button->getButtonText();

    // The overlay's close button is checked separately, as it is not among the editor's styled
    // buttons.
    auto* closeButton = dynamic_cast<juce::TextButton*> (EditorAccess::aboutOverlay (*editor)->getChildComponent (0));
    ASSERT_NE (closeButton, nullptr);
    EXPECT_EQ (closeButton->getButtonText(), "Close");
    EXPECT_EQ (&closeButton->getLookAndFeel(), &look);
    // The look must derive from LookAndFeel_V4.
    EXPECT_NE (dynamic_cast<juce::LookAndFeel_V4*> (&look), nullptr);
}

TEST_F (ButtonLookTest, ButtonColourSettingsChangeNothing)
{
    // The check runs for every kind, including the plain empty ID, in both toggle states.
    for (const auto* kind : buttonKinds)
    {
        SCOPED_TRACE (kind);

        for (const auto on : { false, true })
        {
            // A new button for each case, so colours set in one case cannot carry into the next.
            LookedButton looked (look, kind, 184, 25);
            looked.button.setToggleState (on, juce::dontSendNotification);
            const auto before = looked.render();

            for (const auto id : { juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId,
                                   juce::TextButton::textColourOffId, juce::TextButton::textColourOnId })
                looked.button.setColour (id, juce::Colours::red);

            // After all four text-button colour IDs are set to red, the drawing must stay pixel
            // for pixel the same.
            EXPECT_TRUE (imagesEqual (looked.render(), before));
        }
    }
}

TEST_F (ButtonLookTest, UnknownIDsDrawPlainButtons)
{
    LookedButton plain (look, "", 76, 25, "ABOUT");
    LookedButton other (look, "about", 76, 25, "ABOUT");
    // IDs are matched exactly, case included: a nearly matching ID draws as a plain button.
    LookedButton nearlyAToggle (look, "Effect-Toggle", 76, 25, "ABOUT");

    EXPECT_TRUE (imagesEqual (plain.render(), other.render()));
    EXPECT_TRUE (imagesEqual (plain.render(), nearlyAToggle.render()));
    EXPECT_FALSE (imagesEqual (plain.render(), plain.render (true)));   // the rim lights up
}

TEST_F (ButtonLookTest, ModeSwitchShowsBothModesAndNeverItsOwnText)
{
    LookedButton soft (look, "mode-switch", 184, 25, "SOFT");
    // Eight X's have a different width from "SOFT", so equal images show that the button's own
    // text is never drawn.
    LookedButton other (look, "mode-switch", 184, 25, "XXXXXXXX");

    for (const auto on : { false, true })
    {
        soft.button.setToggleState (on, juce::dontSendNotification);
        other.button.setToggleState (on, juce::dontSendNotification);
        EXPECT_TRUE (imagesEqual (soft.render(), other.render()));
        EXPECT_TRUE (imagesEqual (soft.render(), soft.render (true)));   // hover changes nothing
        // Pressing must change the drawing, even though hovering does not.
        EXPECT_FALSE (imagesEqual (soft.render(), soft.render (false, true)));
    }

    // Off selects the blue ORVANE half, on the orange TOVRAK half. Both probes
    // lie beside the mode names.
    soft.button.setToggleState (false, juce::dontSendNotification);
    const auto off = soft.render();
    soft.button.setToggleState (true, juce::dontSendNotification);
    const auto onImage = soft.render();

    // Two probe points, one in each half of the switch's 184 x 25 body.
    const auto leftOff = off.getPixelAt (14, 8), leftOn = onImage.getPixelAt (14, 8);
    const auto rightOff = off.getPixelAt (100, 8), rightOn = onImage.getPixelAt (100, 8);

    // The blue half is the one lit when the switch is off, and it is brighter than when on.
    EXPECT_GT (leftOff.getBlue(), leftOff.getRed() + 20);
    EXPECT_GT (leftOff.getBrightness(), leftOn.getBrightness());
    EXPECT_GT (rightOn.getRed(), rightOn.getBlue() + 20);
    EXPECT_GT (rightOn.getBrightness(), rightOff.getBrightness());
}

TEST_F (ButtonLookTest, EffectToggleLightFollowsTheToggleState)
{
    struct Case { int width; juce::Point<int> light; };

    // The light sits 17 in from the right edge on row 12: 184 - 17 = 167 and 92 - 17 = 75.
    for (const auto& c : { Case { 184, { 167, 12 } }, Case { 92, { 75, 12 } } })
    {
        LookedButton toggle (look, "effect-toggle", c.width, 25, "CHORUS");
        LookedButton plain (look, "", c.width, 25, "CHORUS");

        toggle.button.setToggleState (true, juce::dontSendNotification);
        // When on, the light must be within 12 of the given purple.
        EXPECT_TRUE (colourNear (toggle.render().getPixelAt (c.light.x, c.light.y), { 186, 127, 250 }, 12.0f));

        toggle.button.setToggleState (false, juce::dontSendNotification);
        const auto off = toggle.render();
        // When off, the light must be dark: no channel above 70.
        EXPECT_LT (brightestChannel (off.getPixelAt (c.light.x, c.light.y)), 70);

        // Left of the light and away from the text, the body is the plain one.
        EXPECT_EQ (off.getPixelAt (3, 12), plain.render().getPixelAt (3, 12));
    }
}

TEST_F (ButtonLookTest, ActionButtonsGlowInTheirAccent)
{
    LookedButton primary (look, "primary-action", 184, 25, "INSPIRE");
    LookedButton secondary (look, "secondary-action", 184, 25, "EVOLVE");
    LookedButton plain (look, "", 184, 25, "INSPIRE");

    // Top left of the body, clear of the text.
    const auto tint = [] (juce::Colour c) { return (int) c.getBlue() - (int) c.getGreen(); };
    // The tint is blue minus green, read at one point in the body.
    const auto primaryTint = tint (primary.render().getPixelAt (12, 5));
    const auto secondaryTint = tint (secondary.render().getPixelAt (12, 5));

    EXPECT_GT (primaryTint, secondaryTint);
    // The secondary glow must be more than 10 bluer than a plain button; the primary glow must be
    // bluer still.
    EXPECT_GT (secondaryTint, tint (plain.render().getPixelAt (12, 5)) + 10);
    // Pressing must change how a primary button is drawn.
    EXPECT_FALSE (imagesEqual (primary.render(), primary.render (false, true)));
}

TEST_F (ButtonLookTest, TextInsetAndSizeFollowTheButtonWidth)
{
    // Up to 60 wide the text may start 4 in, above that 18 in.
    LookedButton narrow (look, "", 60, 30, "MMMMMMMMMM");
    // Ten M's are wider than either button leaves room for, so the ink starts at the left inset. A
    // width of 61 crosses the threshold, and its text must also keep 18 clear on the right, ending
    // by column 43.
    LookedButton wide (look, "", 61, 30, "MMMMMMMMMM");
    EXPECT_GE (inkColumns (narrow.render()).getStart(), 4);
    EXPECT_LT (inkColumns (narrow.render()).getStart(), 18);
    EXPECT_GE (inkColumns (wide.render()).getStart(), 18);
    EXPECT_LE (inkColumns (wide.render()).getEnd(), 61 - 18);

    // Up to 36 wide the glyphs are drawn larger.
    LookedButton small (look, "", 36, 30, "M");
    // At 36 wide or less the single M's ink covers more rows than at 37.
    LookedButton larger (look, "", 37, 30, "M");
    EXPECT_GT (inkRows (small.render()), inkRows (larger.render()));
}
