#pragma once

#include <optional>

#include <juce_core/juce_core.h>

namespace velmora
{
    // The path of the file the system opens for `file`: every link followed
    // by the system itself, so a link's relative target counts from the folder
    // the link really lies in (after the links of its folders) and "~" in a
    // target is an ordinary name. Where nothing is at the path yet, the file
    // of that name in the resolved folder. Nothing when the path holds a link
    // that leads nowhere or round in a loop, or a name the framework's paths
    // cannot spell: such a file is neither read nor written.
    std::optional<juce::File> resolveLinks (const juce::File& file);
}
