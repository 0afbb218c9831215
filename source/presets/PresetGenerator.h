#pragma once

#include <juce_core/juce_core.h>

#include "PresetData.h"

// The seeded generator behind the factory bank. Every value depends on the
// exact sequence of draws, so the generator is passed in: the processor hands
// over a juce::Random built from the seed, and tests can count what was drawn.
namespace velmora
{
    VelmoraPresetData makeInspiredFactoryPreset (juce::Random& random, juce::int64 seed,
                                                 const juce::String& name, const juce::String& category);

    // Fills auraCharacter and the sixteen hidden-layer fields from the record's
    // macros, drawing 17 values from the generator.
    void configureHiddenPadLayers (VelmoraPresetData& preset, juce::Random& random);
}
