#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "PresetFields.h"

namespace velmora::test
{
    using velmora::forEachPresetField;

    inline std::vector<std::string> presetFieldNames()
    {
        std::vector<std::string> names;
        const VelmoraPresetData record;
        forEachPresetField (record, [&] (const char* name, const auto&) { names.push_back (name); });
        return names;
    }

    // One field value as text: floats as their exact bit pattern, so two
    // texts are equal exactly when the values are bit-identical.
    inline std::string formatField (float value)
    {
        juce::uint32 bits;
        std::memcpy (&bits, &value, sizeof bits);
        char text[16];
        std::snprintf (text, sizeof text, "0x%08x", (unsigned) bits);
        return text;
    }

    inline std::string formatField (bool value) { return value ? "1" : "0"; }
    inline std::string formatField (int value) { return std::to_string (value); }
    inline std::string formatField (juce::int64 value) { return std::to_string ((long long) value); }
    inline std::string formatField (const juce::String& value) { return value.toStdString(); }

    // The value as the decimals a person would quote it: floats to seven
    // significant digits.
    inline std::string quoteField (float value)
    {
        char text[32];
        std::snprintf (text, sizeof text, "%.7g", (double) value);
        return text;
    }

    template <typename T>
    std::string quoteField (const T& value) { return formatField (value); }

    // Field name to text, for comparing records or picking single fields.
    inline std::string fieldText (const VelmoraPresetData& p, const std::string& field, bool quoted = false)
    {
        std::string result = "<no such field>";
        forEachPresetField (p, [&] (const char* name, const auto& value)
        {
            if (field == name)
                result = quoted ? quoteField (value) : formatField (value);
        });
        return result;
    }
}
