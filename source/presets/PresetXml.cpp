/*
 * Converts preset records to and from juce::ValueTree and XML by running forEachPresetField with a
 * writer or a reader visitor, so property names and order follow the field list. The writer stores
 * floats widened to double, ints and bools as they are, and the seed as decimal text. The reader
 * starts from a default record, keeps the current value whenever a property is missing or
 * unusable, and then bounds the name and category. The processor members at the end forward to
 * these functions.
 */
#include "PresetXml.h"

#include <cmath>

#include "PluginProcessor.h"
#include "PresetFields.h"
#include "PresetNames.h"

namespace velmora
{
    namespace
    {
        struct PropertyWriter
        {
            juce::ValueTree& tree;

            void operator() (const char* id, const juce::String& value) const { set (id, value); }
            void operator() (const char* id, float value) const { set (id, (double) value); }
            void operator() (const char* id, int value) const { set (id, value); }
            void operator() (const char* id, bool value) const { set (id, value); }
            // The reader turns this text back into a number with getLargeIntValue.
            void operator() (const char* id, juce::int64 value) const { set (id, juce::String (value)); }

            void set (const char* id, const juce::var& value) const { tree.setProperty (id, value, nullptr); }
        };

        struct PropertyReader
        {
            const juce::ValueTree& tree;

            void operator() (const char* id, juce::String& field) const
            {
                // The field's current value serves as the fallback, so a missing property leaves
                // the default in place.
                field = tree.getProperty (id, field).toString();
            }

            void operator() (const char* id, float& field) const
            {
                // Read through double: text such as "1e39" is a finite double
                // that rounds to an infinite float. Below this bound (the
                // largest float plus half its spacing) the float is finite;
                // NaN fails the comparison too.
                constexpr double roundsToInfinity = 0x1.ffffffp+127;
                // For example, "3.5" becomes 3.5f, while "1e39" is at or above the bound and
                // leaves the field at its default.
                const auto value = (double) tree.getProperty (id, (double) field);
                if (std::abs (value) < roundsToInfinity)
                    field = (float) value;
            }

            void operator() (const char* id, int& field) const { field = (int) tree.getProperty (id, field); }
            void operator() (const char* id, bool& field) const { field = (bool) tree.getProperty (id, field); }

            void operator() (const char* id, juce::int64& field) const
            {
                field = tree.getProperty (id, juce::String (field)).toString().getLargeIntValue();
            }
        };
    }

    juce::ValueTree presetDataToValueTree (const VelmoraPresetData& preset)
    {
        juce::ValueTree tree (presetTreeType);
        forEachPresetField (preset, PropertyWriter { tree });
        return tree;
    }

    VelmoraPresetData valueTreeToPresetData (const juce::ValueTree& tree)
    {
        VelmoraPresetData preset;
        // This is set before reading, so a tree without a category gets "User" instead of the
        // record default "All Pads".
        preset.category = "User";
        forEachPresetField (preset, PropertyReader { tree });

        // Every record from a file or a host state passes here.
        preset.name = boundedPresetName (preset.name);
        preset.category = boundedPresetName (preset.category);
        return preset;
    }

    std::unique_ptr<juce::XmlElement> presetDataToXml (const VelmoraPresetData& preset)
    {
        return presetDataToValueTree (preset).createXml();
    }

    VelmoraPresetData xmlToPresetData (const juce::XmlElement& element)
    {
        // The element's tag is not checked here; any element whose attributes match field names
        // fills those fields.
        return valueTreeToPresetData (juce::ValueTree::fromXml (element));
    }
}

juce::ValueTree VelmoraAudioProcessor::presetDataToValueTree (const PresetData& preset) const
{
    return velmora::presetDataToValueTree (preset);
}

VelmoraAudioProcessor::PresetData VelmoraAudioProcessor::valueTreeToPresetData (const juce::ValueTree& tree) const
{
    return velmora::valueTreeToPresetData (tree);
}
