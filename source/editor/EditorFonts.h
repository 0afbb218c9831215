#pragma once

#include <juce_graphics/juce_graphics.h>

// A plain font of the given height in the default typeface. JUCE 8 builds fonts
// from FontOptions (and deprecates Font (float)); JUCE 7 has only the latter.
inline juce::Font makePlainFont (float height)
{
   #if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (height));
   #else
    return juce::Font (height);
   #endif
}
