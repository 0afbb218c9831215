/*
 * Draws an animated orb whose colours come from the processor's parameter values. A 30 Hz timer
 * advances a shared phase, repaints only the glow disc's area and then calls onFrame. Each paint
 * reads the parameters afresh through readBlends, which weights fixed colours into warm, cool and
 * accent blends, and every layer's colour is a phase-driven mix of those three.
 */
#include "VisionCore.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "ControlDrawing.h"
#include "PluginProcessor.h"

namespace
{
    // A missing parameter ID gives the fallback, so the picture still draws.
    float readValue (const juce::AudioProcessorValueTreeState& parameters, const char* parameterID, float fallback)
    {
        const auto* raw = parameters.getRawParameterValue (parameterID);
        return raw != nullptr ? raw->load() : fallback;
    }

    // An effect amount counts only while its switch is on.
    float readEffectAmount (const juce::AudioProcessorValueTreeState& parameters, const char* amountID,
                            float fallbackAmount, const char* switchID, bool fallbackOn)
    {
        const auto* raw = parameters.getRawParameterValue (switchID);
        // A switch counts as on from 0.5 up; with no such parameter the fallback state decides.
        const auto on = raw != nullptr ? raw->load() >= 0.5f : fallbackOn;
        return readValue (parameters, amountID, fallbackAmount) * (on ? 1.0f : 0.0f);
    }

    juce::Colour weightedBlend (std::initializer_list<std::pair<juce::Colour, float>> parts)
    {
        auto red = 0.0f, green = 0.0f, blue = 0.0f, totalWeight = 0.0f;

        for (const auto& [colour, rawWeight] : parts)
        {
            // Negative weights count as zero, so they neither pull the mix away nor cancel other
            // weights.
            const auto weight = rawWeight > 0.0f ? rawWeight : 0.0f;
            red += weight * colour.getFloatRed();
            green += weight * colour.getFloatGreen();
            blue += weight * colour.getFloatBlue();
            totalWeight += weight;
        }

        // With no usable weight the mix falls back to a fixed colour instead of dividing by zero
        // or near zero.
        if (totalWeight <= 0.0001f)
            return juce::Colour (128, 110, 210);

        // Each channel is the weighted average: red at weight 1 with blue at weight 3 gives red
        // 0.25, blue 0.75, opaque.
        return juce::Colour::fromFloatRGBA (red / totalWeight, green / totalWeight, blue / totalWeight, 1.0f);
    }

    float clamp01 (float value) noexcept
    {
        return juce::jlimit (0.0f, 1.0f, value);
    }

    // How a palette colour wanders between the blends as the phase turns.
    struct PaletteWave
    {
        // Rates multiply the phase and offsets shift it inside the two sines of paletteColour;
        // accentShare is the centre of the accent mix.
        float coolRate, coolOffset, accentRate, accentOffset, accentShare;
    };

    juce::Colour paletteColour (const VelmoraVisionCore::Blends& blends, float phase, PaletteWave wave)
    {
        // The warm-to-cool mix swings over all of 0..1; the accent mix swings 0.25 either side of
        // accentShare and is clamped, so 0.22 gives 0 to 0.47.
        return blends.warm.interpolatedWith (blends.cool, clamp01 (0.5f + 0.5f * std::sin (wave.coolRate * phase + wave.coolOffset)))
                          .interpolatedWith (blends.accent, clamp01 (wave.accentShare + 0.25f * std::sin (wave.accentRate * phase + wave.accentOffset)));
    }

    void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius,
                    float fromDegrees, float toDegrees, float width)
    {
        juce::Path arc;
        arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f,
                           degreesToRadians (fromDegrees), degreesToRadians (toDegrees), true);
        g.strokePath (arc, roundedStroke (width));
    }
}

VelmoraVisionCore::VelmoraVisionCore (VelmoraAudioProcessor& processorToShow)
    : processor (processorToShow)
{
    startTimerHz (30);
}

void VelmoraVisionCore::timerCallback()
{
    // At 0.045 per tick and 30 ticks a second the phase grows by 1.35 each second.
    phase += 0.045f;

    // The reset comes after about 2234 ticks, near 74 seconds, and keeps the phase small.
    if (phase > 100.53097f)
        phase = 0.0f;

    // Only the glow disc and what lies inside it change; the rest of the
    // rectangle shows the window beneath.
    repaint (getMainSquare().expanded (16.0f).getSmallestIntegerContainer().getIntersection (getLocalBounds()));

    if (onFrame != nullptr)
        onFrame();
}

juce::Rectangle<float> VelmoraVisionCore::getMainSquare() const
{
    const auto bounds = getLocalBounds().toFloat();
    // The side is the shorter dimension less 24: a 300 by 200 component gives a 176 square centred
    // at (150, 100), whose 16-unit glow then reaches past the top and bottom edges.
    return squareAround (bounds.getCentre(), juce::jmin (bounds.getWidth(), bounds.getHeight()) - 24.0f);
}

VelmoraVisionCore::Blends VelmoraVisionCore::readBlends (const juce::AudioProcessorValueTreeState& parameters)
{
    const auto orvane = readValue (parameters, "orvane", 0.35f);
    const auto mirrel = readValue (parameters, "mirrel", 0.25f);
    const auto tone = readValue (parameters, "tone", 0.5f);
    const auto motion = readValue (parameters, "motion", 0.5f);
    const auto depth = readValue (parameters, "depth", 0.5f);
    const auto width = readValue (parameters, "width", 0.5f);
    const auto space = readValue (parameters, "space", 0.5f);
    const auto air = readValue (parameters, "air", 0.5f);
    const auto warmth = readValue (parameters, "warmth", 0.5f);
    const auto glow = readValue (parameters, "glowAmount", 0.28f);
    const auto sparkle = readValue (parameters, "sparkleAmount", 0.22f);
    // Effect amounts read as zero while their switches are off, so a switched-off effect adds only
    // its constant weight to the blends below.
    const auto chorus = readEffectAmount (parameters, "chorusAmount", 0.64f, "chorus", true);
    const auto ensemble = readEffectAmount (parameters, "ensembleAmount", 0.0f, "ensemble", false);
    const auto dimension = readEffectAmount (parameters, "dimensionAmount", 0.0f, "dimension", false);
    const auto reverb = readEffectAmount (parameters, "reverbAmount", 0.68f, "reverb", true);

    // The accent colours of the controls whose values weigh them.
    Blends blends;
    // Every weight has a positive constant term, so for non-negative parameter values the fallback
    // colour of weightedBlend is not reached.
    blends.warm = weightedBlend ({ { juce::Colour (255, 80, 175), 1.8f * warmth + 0.9f },
                                   { juce::Colour (255, 170, 70), 1.55f * space + 0.72f },
                                   { juce::Colour (255, 212, 96), 1.4f * sparkle + 0.45f },
                                   { juce::Colour (255, 90, 220), 0.9f * mirrel + 0.3f },
                                   { juce::Colour (255, 108, 190), 0.85f * reverb + 0.2f } });
    blends.cool = weightedBlend ({ { juce::Colour (70, 140, 255), 1.75f * motion + 0.85f },
                                   { juce::Colour (40, 210, 255), 1.55f * depth + 0.8f },
                                   { juce::Colour (30, 230, 220), 1.4f * width + 0.72f },
                                   { juce::Colour (255, 125, 95), 1.25f * air + 0.5f },
                                   { juce::Colour (180, 235, 255), 1.55f * glow + 0.42f },
                                   { juce::Colour (85, 190, 255), 1.05f * orvane + 0.3f },
                                   { juce::Colour (70, 214, 255), 0.9f * dimension + 0.16f } });
    // The accent blend takes the warm and cool blends as parts, so both must be computed before
    // it.
    blends.accent = weightedBlend ({ { juce::Colour (150, 100, 255), 1.4f * tone + 0.9f },
                                     { juce::Colour (115, 124, 255), 1.05f * chorus + 0.35f },
                                     { juce::Colour (172, 112, 255), 0.95f * ensemble + 0.22f },
                                     { juce::Colour (180, 235, 255), 1.15f * glow + 0.28f },
                                     { blends.warm, 0.6f },
                                     { blends.cool, 0.6f } });
    return blends;
}

void VelmoraVisionCore::paint (juce::Graphics& g)
{
    // The blends are recomputed on every paint, so parameter changes appear at the next frame
    // without any listener.
    const auto blends = readBlends (processor.getParameterTree());
    const auto p = phase;
    const auto palette = [&blends, p] (PaletteWave wave) { return paletteColour (blends, p, wave); };

    const auto mainSquare = getMainSquare();
    const auto centre = mainSquare.getCentre();
    const auto half = mainSquare.getWidth() / 2.0f;

    // Returns a point on an ellipse around the centre, radii scaled from the half-side; each point
    // circles at its own rate as the phase grows.
    const auto wander = [centre, half] (float xScale, float yScale, float angle)
    {
        return centre + juce::Point<float> (xScale * half * std::cos (angle), yScale * half * std::sin (angle));
    };
    const auto g1 = wander (0.46f, 0.42f, 0.34f * p + 1.15f);
    const auto g2 = wander (0.52f, 0.48f, 0.28f * p + 4.05f);
    const auto g3 = wander (0.21f, 0.19f, 0.58f * p + 2.1f);
    const auto g4 = wander (0.23f, 0.21f, 0.51f * p + 5.0f);

    g.setColour (palette ({ 0.63f, 0.0f, 0.47f, 0.0f, 0.22f }).withAlpha (0.18f));
    g.fillEllipse (mainSquare.expanded (16.0f));

    // The final true makes the gradient radial: the dark colour lies at g2 and the circle through
    // g2 around g1 sets the radius, so the shading moves as both points wander.
    juce::ColourGradient sphere (palette ({ 0.52f, 0.6f, 0.41f, 1.8f, 0.34f }).darker (0.8f).withAlpha (0.94f), g1,
                                 juce::Colour (8, 12, 24).withAlpha (0.985f), g2, true);
    sphere.addColour (0.27, palette ({ 0.71f, 2.2f, 0.57f, 0.9f, 0.28f }).withAlpha (0.34f));
    sphere.addColour (0.58, palette ({ 0.49f, 4.1f, 0.66f, 1.7f, 0.38f }).darker (0.82f).withAlpha (0.86f));
    g.setGradientFill (sphere);
    g.fillEllipse (mainSquare);
    g.setColour (juce::Colours::black.withAlpha (0.36f));
    g.drawEllipse (mainSquare, 3.2f);

    // The inner filaments are the widest and most opaque.
    for (int j = 0; j < 26; ++j)
    {
        // f runs from 0 to 1 over the 26 filaments; radius grows from 0.3 to 0.8 of the half-side,
        // with a 0.025 wobble.
        const auto f = (float) j / 25.0f;
        const auto radius = half * (0.3f + 0.5f * f + 0.025f * std::sin (1.4f * p + 11.0f * f));
        // Start angles spread over 332 degrees, from about -144 at f = 0 to 188 at f = 1, each
        // shifted by up to 18; arc lengths swing between 22 and 118 degrees.
        const auto start = 332.0f * f - 144.0f + 18.0f * std::sin (7.0f * f + p);
        const auto end = start + 70.0f + 48.0f * std::sin (0.7f * p + 8.7f * f);
        const auto colour = blends.warm.interpolatedWith (blends.cool, clamp01 (0.5f + 0.5f * std::sin (10.0f * f + 0.82f * p)))
                                       .interpolatedWith (blends.accent, clamp01 (0.22f + 0.14f * std::sin (0.31f * p + 9.0f * f)
                                                                                        + 0.25f * std::sin (0.57f * p + 6.6f * f)));
        // Opacity falls from 0.35 at the first filament to 0.11 at the last, and stroke width from
        // 2.6 to 1.5.
        g.setColour (colour.withAlpha (0.11f + 0.24f * (1.0f - f)));
        strokeArc (g, centre, radius, start, end, 2.6f - 1.1f * f);
    }

    // Two thicker arcs at 0.43 and 0.33 of the half-side sway with the phase over the filaments.
    g.setColour (palette ({ 1.14f, 0.2f, 0.63f, 1.6f, 0.16f }).withAlpha (0.54f));
    strokeArc (g, centre, 0.43f * half, 16.0f * std::sin (0.8f * p) - 142.0f, 20.0f * std::cos (0.6f * p) + 28.0f, 5.8f);
    g.setColour (palette ({ 0.93f, 2.7f, 0.74f, 0.5f, 0.18f }).withAlpha (0.56f));
    strokeArc (g, centre, 0.33f * half, 20.0f * std::cos (0.9f * p) + 22.0f, 14.0f * std::sin (0.7f * p) + 196.0f, 5.2f);

    // Beyond the gradient's radius the edge colour fills the rest of the core.
    const auto core = mainSquare.reduced (0.36f * half);
    // Reducing by 0.36 of the half-side on each side leaves a core 0.64 as wide as the square.
    juce::ColourGradient coreFill (palette ({ 0.77f, 1.0f, 0.48f, 2.2f, 0.24f }).brighter (0.12f).withAlpha (0.48f), g3,
                                   palette ({ 0.68f, 3.9f, 0.58f, 4.8f, 0.2f }).brighter (0.06f).withAlpha (0.46f), g4, true);
    coreFill.addColour (0.35, palette ({ 0.59f, 5.4f, 0.43f, 1.4f, 0.3f }).withAlpha (0.26f));
    coreFill.addColour (0.52, palette ({ 0.86f, 2.9f, 0.69f, 3.5f, 0.42f }).darker (1.04f).withAlpha (0.84f));
    g.setGradientFill (coreFill);
    g.fillEllipse (core);

    g.setColour (palette ({ 1.02f, 0.9f, 0.88f, 2.6f, 0.26f }).withAlpha (0.2f));
    // The innermost disc keeps the middle 32 percent of the core's width.
    g.fillEllipse (core.reduced (0.34f * core.getWidth()));

    g.setColour (juce::Colours::white.withAlpha (0.07f));
    g.drawEllipse (mainSquare.reduced (16.0f), 1.0f);
    g.setColour (palette ({ 0.94f, 4.4f, 0.67f, 0.8f, 0.24f }).withAlpha (0.44f));
    g.drawEllipse (mainSquare.reduced (2.0f), 2.0f);
}
