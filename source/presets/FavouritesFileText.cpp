#include "FavouritesFileText.h"

#include <algorithm>

#include "UnicodeText.h"

namespace velmora
{
    namespace
    {
        // Nothing for a blank line; a NUL is data, but no character of an id.
        std::optional<FavouritesLine> lineFromBytes (std::string bytes)
        {
            if (bytes.find ('\0') != std::string::npos || ! isWellFormedUtf8 (bytes.data(), bytes.size()))
                return FavouritesLine { std::move (bytes), std::nullopt };

            auto id = juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
            if (! id.containsNonWhitespaceChars())
                return std::nullopt;

            return FavouritesLine { std::move (bytes), std::move (id) };
        }

        bool startsWith (const char* data, size_t size, const char* prefix, size_t prefixSize)
        {
            return size >= prefixSize && std::equal (prefix, prefix + prefixSize, data);
        }
    }

    std::optional<std::vector<FavouritesLine>> favouritesFileLines (const char* data, size_t size)
    {
        std::string fromUtf16;
        if (startsWith (data, size, "\xff\xfe", 2) || startsWith (data, size, "\xfe\xff", 2))
        {
            auto utf8 = utf16ToUtf8 (data + 2, size - 2, data[0] == '\xfe');
            if (! utf8.has_value())
                return std::nullopt;
            fromUtf16 = std::move (*utf8);
            data = fromUtf16.data();
            size = fromUtf16.size();
        }
        else if (startsWith (data, size, "\xef\xbb\xbf", 3))
        {
            data += 3;
            size -= 3;
        }

        // CR and LF bytes are never part of a longer UTF-8 sequence, so bytes
        // split the same way the characters do.
        std::vector<FavouritesLine> lines;
        size_t start = 0;
        for (size_t i = 0; i <= size; ++i)
        {
            if (i < size && data[i] != '\r' && data[i] != '\n')
                continue;

            if (auto line = lineFromBytes (std::string (data + start, i - start)))
                lines.push_back (std::move (*line));

            if (i + 1 < size && data[i] == '\r' && data[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
        return lines;
    }

    std::optional<FavouritesLine> favouritesLineFor (const juce::String& id)
    {
        std::string bytes (id.toRawUTF8(), id.getNumBytesAsUTF8());
        if (bytes.find_first_of ("\r\n") != std::string::npos)
            return std::nullopt;

        auto line = lineFromBytes (std::move (bytes));
        if (! line.has_value() || line->id != id)
            return std::nullopt;
        return line;
    }

    std::string favouritesFileBytes (const std::vector<FavouritesLine>& lines)
    {
        std::string bytes;
        for (size_t i = 0; i < lines.size(); ++i)
        {
            if (i > 0)
                bytes += "\r\n";
            bytes += lines[i].bytes;
        }
        return bytes;
    }

    juce::StringArray favouriteIdsIn (const std::vector<FavouritesLine>& lines)
    {
        juce::StringArray ids;
        for (const auto& line : lines)
            if (line.id.has_value())
                ids.add (*line.id);
        return ids;
    }
}
