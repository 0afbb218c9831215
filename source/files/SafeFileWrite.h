#pragma once

#include <juce_core/juce_core.h>

namespace velmora
{
    // Replaces `target` with `data` only once the whole of it is known to be on
    // disk: the bytes go to a temporary file beside the target, which is
    // checked and flushed to the disk before it is moved over the target. The
    // new file keeps the permissions of the one it replaces. On any failure
    // the old file is left as it was and false is returned.
    bool replaceFileSafely (const juce::File& target, const void* data, size_t numBytes);
    bool replaceFileSafely (const juce::File& target, const juce::String& utf8Text);
}
