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

    // The lines of a favourites file: UTF-8 with or without a byte-order mark,
    // or UTF-16 with one (whose lines become UTF-8, each character kept).
    // Lines end at LF, CR LF or a lone CR; empty and blank lines are dropped.
    // Nothing when the bytes do not divide into lines that can be written
    // back as they were: UTF-16 with a surrogate out of its pair, or with an
    // odd number of bytes.
    std::optional<std::vector<FavouritesLine>> favouritesFileLines (const char* data, size_t size);

    // The line that reads back as `id`; nothing for an id no line can hold
    // (a line break in it, or characters that are no text).
    std::optional<FavouritesLine> favouritesLineFor (const juce::String& id);

    // The file's bytes: the lines with CR LF between them, none after the last.
    std::string favouritesFileBytes (const std::vector<FavouritesLine>& lines);

    juce::StringArray favouriteIdsIn (const std::vector<FavouritesLine>& lines);
}
