#pragma once

#include <memory>

#include <juce_data_structures/juce_data_structures.h>

#include "PresetData.h"

namespace velmora
{
    // Tag of the preset element, the root of every user preset file.
    inline const juce::Identifier presetTreeType { "VELMORA_PRESET" };

    // One property per record field, named after it and set in record order.
    // Floats travel as the exactly widened double, the seed as decimal text.
    juce::ValueTree presetDataToValueTree (const VelmoraPresetData& preset);

    // Reads any tree whatever its type: a missing property keeps the record
    // default (the category becomes "User"), and a float that is not finite
    // takes its default so NaN or infinity never reaches the engine. Name and
    // category are cut to maxPresetNameLength characters.
    VelmoraPresetData valueTreeToPresetData (const juce::ValueTree& tree);

    // The same conversions in element form, for code that stores XML.
    std::unique_ptr<juce::XmlElement> presetDataToXml (const VelmoraPresetData& preset);
    VelmoraPresetData xmlToPresetData (const juce::XmlElement& element);
}
