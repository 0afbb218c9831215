#pragma once

#include <optional>
#include <string>
#include <vector>

#include <juce_core/juce_core.h>

namespace velmora
{
    // A line of the favourites file. A line that is no text (written in
    // another encoding, or holding a NUL) spells no id: it matches no preset
    // and is written back byte for byte.
    struct FavouritesLine
    {
        std::optional<juce::String> id;  // the id, when the line is text (written as UTF-8)
        std::string bytes;               // else the line's bytes, as the file holds them
    };

    // A favourites file as read: its lines, and the line end they are
    // written back with.
    struct FavouritesText
    {
        std::vector<FavouritesLine> lines;

        // The shortest line end the file uses (LF, else a lone CR, else
        // CR LF), so that the file written back with fewer ids is never
        // longer than it was; CR LF for a file without one.
        std::string lineEnd = "\r\n";
    };

    // A favourites file's text: UTF-8 with or without a byte-order mark, or
    // UTF-16 with one (whose lines become UTF-8, each character kept).
    // Lines end at LF, CR LF or a lone CR; empty and blank lines are dropped.
    // Nothing when the bytes do not divide into lines that can be written
    // back as they were: UTF-16 with a surrogate out of its pair, or with an
    // odd number of bytes.
    std::optional<FavouritesText> favouritesFileText (const char* data, size_t size);

    // The line that reads back as `id`; nothing for an id no line can hold
    // (a line break in it, or characters that are no text).
    std::optional<FavouritesLine> favouritesLineFor (const juce::String& id);

    // The file's bytes: the lines with `lineEnd` between them, none after the
    // last. A first line that starts as a byte-order mark does (a line that
    // is no text, or an id starting with U+FEFF) is preceded by the UTF-8
    // mark, which the reader takes away again: read back, the file gives
    // these lines, byte for byte.
    std::string favouritesFileBytes (const std::vector<FavouritesLine>& lines, const std::string& lineEnd = "\r\n");

    juce::StringArray favouriteIdsIn (const std::vector<FavouritesLine>& lines);
}
