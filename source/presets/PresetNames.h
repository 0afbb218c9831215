#pragma once

#include <juce_core/juce_core.h>

namespace velmora
{
    // Far longer than a row of the browser or its menus can show. The bound
    // keeps what the plug-in writes within what its own reader accepts: a host
    // state holds the name and the category twice each, every character may be
    // written as a ten-byte character reference, and the reader limits the
    // '=' signs and the copying that escapes cause.
    constexpr int maxPresetNameLength = 128;

    // A preset name or category that comes from outside (a preset file, a host
    // state, the save dialog): its first characters, up to the bound, encoded
    // as the writer encodes them, so that it reads back the same.
    inline juce::String boundedPresetName (const juce::String& text)
    {
        return juce::String (text.getCharPointer(), (size_t) maxPresetNameLength);
    }
}
