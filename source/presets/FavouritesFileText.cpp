#include "FavouritesFileText.h"

#include <algorithm>
#include <string_view>

#include "UnicodeText.h"

namespace velmora
{
    namespace
    {
        // Nothing for a blank line; a NUL is data, but no character of an id.
        std::optional<FavouritesLine> lineFromBytes (const char* data, size_t size)
        {
            if (std::find (data, data + size, '\0') != data + size || ! isWellFormedUtf8 (data, size))
                return FavouritesLine { std::nullopt, std::string (data, size) };

            auto id = juce::String::fromUTF8 (data, (int) size);
            if (! id.containsNonWhitespaceChars())
                return std::nullopt;

            return FavouritesLine { std::move (id), {} };
        }
    }

    std::optional<FavouritesText> favouritesFileText (const char* data, size_t size)
    {
        const auto mark = byteOrderMarkAt (data, size);
        const auto markSize = byteOrderMarkSize (mark);
        std::string fromUtf16;
        if (mark == ByteOrderMark::utf16LittleEndian || mark == ByteOrderMark::utf16BigEndian)
        {
            auto utf8 = utf16ToUtf8 (data + markSize, size - markSize, mark == ByteOrderMark::utf16BigEndian);
            if (! utf8.has_value())
                return std::nullopt;
            fromUtf16 = std::move (*utf8);
            data = fromUtf16.data();
            size = fromUtf16.size();
        }
        else
        {
            data += markSize;
            size -= markSize;
        }

        // CR and LF bytes are never part of a longer UTF-8 sequence, so bytes
        // split the same way the characters do.
        FavouritesText text;
        bool endsInLf = false, endsInCr = false;
        size_t start = 0;
        for (size_t i = 0; i <= size; ++i)
        {
            if (i < size && data[i] != '\r' && data[i] != '\n')
                continue;

            if (auto line = lineFromBytes (data + start, i - start))
                text.lines.push_back (std::move (*line));

            if (i + 1 < size && data[i] == '\r' && data[i + 1] == '\n')
                ++i;
            else if (i < size)
                (data[i] == '\n' ? endsInLf : endsInCr) = true;
            start = i + 1;
        }

        if (endsInLf || endsInCr)
            text.lineEnd = endsInLf ? "\n" : "\r";
        return text;
    }

    std::optional<FavouritesLine> favouritesLineFor (const juce::String& id)
    {
        // Well-formed UTF-8 decodes to the characters it was made from, so
        // such a line reads back as this id unless it is blank.
        const auto* bytes = id.toRawUTF8();
        const auto size = id.getNumBytesAsUTF8();
        if (std::string_view (bytes, size).find_first_of (std::string_view ("\r\n\0", 3)) != std::string_view::npos
            || ! isWellFormedUtf8 (bytes, size) || ! id.containsNonWhitespaceChars())
            return std::nullopt;

        return FavouritesLine { id, {} };
    }

    std::string favouritesFileBytes (const std::vector<FavouritesLine>& lines, const std::string& lineEnd)
    {
        std::string bytes;
        for (size_t i = 0; i < lines.size(); ++i)
        {
            if (i > 0)
                bytes += lineEnd;
            if (lines[i].id.has_value())
                bytes.append (lines[i].id->toRawUTF8(), lines[i].id->getNumBytesAsUTF8());
            else
                bytes += lines[i].bytes;
        }

        // Else the reader would take the line's first bytes for a mark.
        if (byteOrderMarkAt (bytes.data(), bytes.size()) != ByteOrderMark::none)
            bytes.insert (0, "\xef\xbb\xbf");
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
