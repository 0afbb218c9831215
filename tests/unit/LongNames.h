#pragma once

#include <vector>

#include <juce_core/juce_core.h>

namespace velmora::test
{
    // File names at and just past the lengths where a name plus what the
    // writer adds to it (the temporary file's 30 bytes, the lock file's 6)
    // would pass the 255 bytes of a Linux file system: ASCII, CJK (3 bytes a
    // character in UTF-8) and emoji (4 bytes), each made up to its length in
    // bytes with ASCII letters and ending in `ending`.
    struct LongName
    {
        juce::String what, name;
    };

    inline juce::String nameOfBytes (int bytes, juce::juce_wchar filler, const juce::String& ending)
    {
        juce::String name;
        const auto room = bytes - (int) ending.getNumBytesAsUTF8();
        const auto fillerBytes = (int) juce::CharPointer_UTF8::getBytesRequiredFor (filler);
        for (int used = 0; used + fillerBytes <= room; used += fillerBytes)
            name += juce::String::charToString (filler);
        while ((int) name.getNumBytesAsUTF8() < room)
            name += "x";
        return name + ending;
    }

    // A character of each width in UTF-8 that names are made of.
    struct NameScript
    {
        const char* what;
        juce::juce_wchar filler;
    };

    inline std::vector<NameScript> nameScripts()
    {
        return { { "ASCII", 'a' }, { "CJK", 0x97F3 }, { "emoji", 0x1F3B9 } };
    }

    inline std::vector<LongName> longNames (const juce::String& ending)
    {
        std::vector<LongName> names;
        for (const int bytes : { 225, 226, 240, 255 })
            for (const auto& [script, filler] : nameScripts())
                names.push_back ({ juce::String (bytes) + " bytes of " + script, nameOfBytes (bytes, filler, ending) });
        return names;
    }
}
