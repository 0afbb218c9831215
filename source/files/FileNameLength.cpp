/*
 * Measures file names in the unit the system limits them by, and fits names to a folder's limit.
 * characterLength picks that unit per character, fileNameLength sums it over a name, and
 * maxFileNameLength asks the system for the folder's limit; the public functions compare or cut
 * names against it.
 */
#include "FileNameLength.h"

#include "ChildFile.h"

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <unistd.h>
#endif

namespace velmora
{
    namespace
    {
        constexpr int usualMaxFileNameLength = 255;

       #if JUCE_WINDOWS
        bool runsUnderWine()
        {
            // The answer is computed once and kept for the rest of the process.
            static const bool wine = GetProcAddress (GetModuleHandleW (L"ntdll.dll"), "wine_get_version") != nullptr;
            return wine;
        }
       #endif

        int characterLength (juce::juce_wchar c)
        {
           #if JUCE_WINDOWS
            // UTF-16 units: a character past 0xFFFF takes a surrogate pair, so U+1F600 counts 2
            // and 'a' counts 1.
            if (! runsUnderWine())
                return c >= 0x10000 ? 2 : 1;
           #endif
            return (int) juce::CharPointer_UTF8::getBytesRequiredFor (c);
        }

        // The longest name `folder` may hold; 255 where the system does not say.
        int maxFileNameLength (const juce::File& folder)
        {
           #if JUCE_WINDOWS
            juce::ignoreUnused (folder);
            return usualMaxFileNameLength;
           #else
            const auto length = ::pathconf (folder.getFullPathName().toRawUTF8(), _PC_NAME_MAX);
            // pathconf gives -1 on error or where there is no limit; that falls back to 255, and a
            // reported limit is capped at 4096.
            return length > 0 ? (int) juce::jmin<long> (length, 4096) : usualMaxFileNameLength;
           #endif
        }

        int fileNameLength (const juce::String& name)
        {
            int length = 0;
            for (auto c = name.getCharPointer(); ! c.isEmpty(); ++c)
                length += characterLength (*c);
            return length;
        }

        // Four bytes of UTF-8, or a surrogate pair.
        int longestCharacterLength()
        {
            return characterLength (0x10FFFF);
        }
    }

    bool fitsFileNameLimit (const juce::File& folder, const juce::String& name)
    {
        return fileNameLength (name) <= maxFileNameLength (folder);
    }

    std::optional<juce::File> childFileWithinNameLimit (const juce::File& folder, const juce::String& start,
                                                        const juce::String& name, const juce::String& end)
    {
        const auto room = maxFileNameLength (folder) - fileNameLength (start + end);
        if (room < 0)
            return std::nullopt;

        int length = 0;
        auto cut = name.getCharPointer();
        // Stops before the first character that no longer fits, so no character is split: with
        // room 3 and "aéb" (1, 2 and 1 bytes of UTF-8), "aé" is kept.
        while (! cut.isEmpty() && length + characterLength (*cut) <= room)
            length += characterLength (*cut++);

        return childFileNamed (folder, start + juce::String (name.getCharPointer(), cut) + end);
    }

    bool mayCutNamesToNothing (const juce::File& folder, const juce::String& start, const juce::String& end)
    {
        // A limit of 255 beside 30 bytes of `start` + `end` leaves 225, at least 4, so no name is
        // cut to nothing.
        return maxFileNameLength (folder) - fileNameLength (start + end) < longestCharacterLength();
    }
}
