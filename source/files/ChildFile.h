#pragma once

#include <juce_core/juce_core.h>

namespace velmora
{
    // The file called `name` directly inside `folder`, the name taken as it
    // is: never through File::getChildFile, which reads a leading "~" as a
    // home folder and leading "." and ".." segments as folders.
    inline juce::File childFileNamed (const juce::File& folder, const juce::String& name)
    {
        return juce::File (folder.getFullPathName() + juce::File::getSeparatorString() + name);
    }
}
