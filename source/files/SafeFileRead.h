#pragma once

#include <optional>

#include <juce_core/juce_core.h>

namespace velmora
{
    // The bytes of `file` if it is (or links to) a regular file of at most
    // `maxBytes`; never opens a pipe or a device, so it cannot block.
    std::optional<juce::MemoryBlock> readRegularFileCapped (const juce::File& file, size_t maxBytes);
}
