/*
 * Writes the bytes to a hidden temporary file beside the target, replacing the target only after
 * the open, write, flush and size check all succeed, so a failed save leaves the existing file as
 * it was. The String overload writes the text's UTF-8 bytes without a terminator.
 */
#include "SafeFileWrite.h"

namespace velmora
{
    bool replaceFileSafely (const juce::File& target, const void* data, size_t numBytes)
    {
        juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
        const auto& temporaryFile = temporary.getFile();

        {
            juce::FileOutputStream stream (temporaryFile);
            if (! stream.openedOk())
                return false;

            const bool written = numBytes == 0 || stream.write (data, numBytes);
            stream.flush();
            if (! written || stream.getStatus().failed())
                return false;
        }

        if (temporaryFile.getSize() != (juce::int64) numBytes)
            return false;

        return temporary.overwriteTargetFileWithTemporary();
    }

    bool replaceFileSafely (const juce::File& target, const juce::String& utf8Text)
    {
        const auto* text = utf8Text.toRawUTF8();
        return replaceFileSafely (target, text, utf8Text.getNumBytesAsUTF8());
    }
}
