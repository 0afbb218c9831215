#pragma once

#include <juce_core/juce_core.h>

#if JUCE_WINDOWS
 #include <string>

namespace velmora
{
    // The path as the system's own calls take it without the 260-character
    // limit on whole paths, which the framework's calls keep (and which Wine
    // keeps in ReplaceFile): a name the folder accepts can then always be
    // written, locked and replaced there.
    inline std::wstring unlimitedPath (const juce::File& file)
    {
        const auto path = file.getFullPathName();
        if (path.startsWith ("\\\\?\\"))
            return path.toWideCharPointer();
        if (path.startsWith ("\\\\"))
            return L"\\\\?\\UNC\\" + std::wstring (path.substring (2).toWideCharPointer());
        return L"\\\\?\\" + std::wstring (path.toWideCharPointer());
    }
}
#endif
