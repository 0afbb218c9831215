#pragma once

#include <juce_core/juce_core.h>

namespace velmora
{
    // Replaces the file the system opens at `target` (the file its links lead
    // to; the links stay) with `data`, only once the whole of it is known to
    // be on disk: the bytes go to a temporary file beside that file, which is
    // checked and flushed to the disk before it is moved over it. The new file
    // keeps the permissions of the one it replaces. On any failure, for a link
    // to nowhere or round in a loop, and in a folder whose limit on names
    // leaves no room for the temporary file's, the old file is left as it was
    // and false is returned. Temporary files an hour old that a killed replace
    // left in that folder are removed.
    bool replaceFileSafely (const juce::File& target, const void* data, size_t numBytes);
    bool replaceFileSafely (const juce::File& target, const juce::String& utf8Text);
}
