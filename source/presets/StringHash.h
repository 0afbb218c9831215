#pragma once

#include <cstddef>

#include <juce_core/juce_core.h>

namespace velmora
{
    // Lets strings key the standard library's hashed containers.
    struct StringHash
    {
        size_t operator() (const juce::String& s) const noexcept { return s.hash(); }
    };
}
