#pragma once

#include <optional>

#include <juce_core/juce_core.h>

namespace velmora
{
    // File names are limited per name, in the system's own unit: bytes of
    // UTF-8 on Linux file systems (255 on most), UTF-16 units on Windows
    // (255). Under Wine the Linux limit applies, and Wine cuts longer names
    // silently, so there it is measured in bytes as well.

    // Whether `folder` takes a name as long as `name`.
    bool fitsFileNameLimit (const juce::File& folder, const juce::String& name);

    // The file directly inside `folder` named `start` + `name` + `end`, with
    // `name` cut at a whole character where the whole would be longer than
    // the folder allows; nothing where `start` + `end` alone would be.
    std::optional<juce::File> childFileWithinNameLimit (const juce::File& folder, const juce::String& start,
                                                        const juce::String& name, const juce::String& end);

    // Whether childFileWithinNameLimit may keep nothing of a name in
    // `folder`: its limit leaves beside `start` + `end` less room than the
    // longest character takes.
    bool mayCutNamesToNothing (const juce::File& folder, const juce::String& start, const juce::String& end);
}
