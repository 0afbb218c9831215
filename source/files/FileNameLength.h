#pragma once

#include <juce_core/juce_core.h>

namespace velmora
{
    // File names are limited per name, in the system's own unit: bytes of
    // UTF-8 on Linux file systems (255 on most), UTF-16 units on Windows
    // (255). Under Wine the Linux limit applies, and Wine cuts longer names
    // silently, so there it is measured in bytes as well.

    // The longest name `folder` may hold; 255 where the system does not say.
    int maxFileNameLength (const juce::File& folder);

    // The length of `name` in the system's unit.
    int fileNameLength (const juce::String& name);

    // The longest start of `text`, in whole characters, whose length is at
    // most `maxLength`.
    juce::String startWithinFileNameLength (const juce::String& text, int maxLength);
}
