/*
 * Tests the favourites-file codec: favouritesFileText reads raw bytes into lines (each either an
 * id or raw bytes) plus the line end it picked, favouriteIdsIn takes the ids out of those lines,
 * favouritesLineFor turns an id into a writable line or refuses it, and favouritesFileBytes joins
 * lines back into bytes. The helpers chain a read and a write, so a case can compare whole files
 * as strings. The cases cover invalid UTF-8 kept byte for byte, UTF-16 read only when every unit
 * is well placed, round trips under every line end, and the choice of line end.
 */
#include <string>

#include <gtest/gtest.h>

#include "FavouritesFileText.h"

namespace
{
    // Reads, then writes back with the line end the reader picked; "<not read>" stands for a
    // refused read, so a case can expect failure as a plain string.
    std::string written (const std::string& fileBytes)
    {
        const auto text = velmora::favouritesFileText (fileBytes.data(), fileBytes.size());
        return text.has_value() ? velmora::favouritesFileBytes (text->lines, text->lineEnd) : "<not read>";
    }

    // A refused read gives an empty list, the same as a file with no ids.
    juce::StringArray ids (const std::string& fileBytes)
    {
        const auto text = velmora::favouritesFileText (fileBytes.data(), fileBytes.size());
        return text.has_value() ? velmora::favouriteIdsIn (text->lines) : juce::StringArray();
    }

    // The two shapes of a line the writer takes: raw bytes with no id, or an id with empty bytes.
    velmora::FavouritesLine noText (const std::string& bytes) { return { std::nullopt, bytes }; }
    velmora::FavouritesLine id (const char* utf8) { return { juce::String::fromUTF8 (utf8), {} }; }

    // A line as it would be written, readable in a failure message.
    std::string describe (const velmora::FavouritesLine& line)
    {
        // Bytes print as hex, so a line holding NUL or other control bytes stays legible in a
        // failure message.
        return line.id.has_value() ? "id " + line.id->toStdString() : "bytes " + juce::String::toHexString (line.bytes.data(), (int) line.bytes.size()).toStdString();
    }

    std::vector<std::string> describe (const std::vector<velmora::FavouritesLine>& lines)
    {
        std::vector<std::string> described;
        for (const auto& line : lines)
            described.push_back (describe (line));
        return described;
    }
}

// Only well-formed UTF-8 spells an id: any other line would change when the
// framework's string re-encodes it, so it is kept as bytes and matches nothing.
TEST (FavouritesFileText, LinesThatAreNoTextAreKeptByteForByte)
{
    struct Case { const char* what; std::string line; };
    const Case cases[] = {
        { "Latin-1", "F:Caf\xe9" },
        { "overlong slash", "U:a\xc0\xafz" },
        { "overlong three-byte form", "U:\xe0\x80\xaf" },
        { "encoded surrogate", "U:\xed\xa0\x80" },
        { "past U+10FFFF", "U:\xf4\x90\x80\x80" },
        { "cut short", "U:\xe6\x97" },
        { "lone continuation byte", "U:\x80" },
        { "NUL", std::string ("U:Pad\0x", 7) },
        { "NUL alone", std::string (1, '\0') },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The file mixes LF and a lone CR; the write-back uses LF alone because, of two one-byte
        // ends, LF is kept, as the last mixed case in KeepsTheFilesShortestLineEnd shows.
        const auto file = "F:Slow Aurora\n" + c.line + "\rU:\xe6\x97\xa5\xe6\x9c\xac \xf0\x9d\x84\x9e";
        EXPECT_EQ (written (file), "F:Slow Aurora\n" + c.line + "\nU:\xe6\x97\xa5\xe6\x9c\xac \xf0\x9d\x84\x9e");
        // The kept bytes spell no id, so only the two valid lines are listed.
        EXPECT_EQ (ids (file), juce::StringArray ("F:Slow Aurora", juce::String::fromUTF8 ("U:\xe6\x97\xa5\xe6\x9c\xac \xf0\x9d\x84\x9e")));
    }
}

TEST (FavouritesFileText, Utf16IsReadOnlyWhenEveryUnitHasItsPlace)
{
    struct Case { const char* what; std::string bytes; std::string written; };
    // A file starting "\xff\xfe" is read little-endian and one starting "\xfe\xff" big-endian; any
    // unit out of place, or an odd byte count, refuses the whole file, not just one line.
    const Case cases[] = {
        { "pair, little-endian", std::string ("\xff\xfeU\0:\0\x34\xd8\x1e\xdd", 10), "U:\xf0\x9d\x84\x9e" },
        { "pair, big-endian", std::string ("\xfe\xff\0U\0:\xd8\x34\xdd\x1e", 10), "U:\xf0\x9d\x84\x9e" },
        { "NUL line kept", std::string ("\xff\xfeU\0\n\0\0\0", 8), std::string ("U\n\0", 3) },
        { "high half alone", std::string ("\xff\xfeU\0\x34\xd8U\0", 8), "<not read>" },
        { "high half last", std::string ("\xff\xfeU\0\x34\xd8", 6), "<not read>" },
        { "low half alone", std::string ("\xff\xfeU\0\x1e\xdd", 6), "<not read>" },
        { "odd number of bytes", std::string ("\xff\xfeU\0U", 5), "<not read>" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (written (c.bytes), c.written);
    }
}

TEST (FavouritesFileText, IdsNoLineCanHoldAreNotWritten)
{
    const auto clef = velmora::favouritesLineFor (juce::String::fromUTF8 ("U:Clef \xf0\x9d\x84\x9e"));
    ASSERT_TRUE (clef.has_value());
    // With no line end given the writer uses CR LF, and it writes a repeated line twice.
    EXPECT_EQ (velmora::favouritesFileBytes ({ *clef, *clef }), "U:Clef \xf0\x9d\x84\x9e\r\nU:Clef \xf0\x9d\x84\x9e");
    // An id holding a line break would read back as two ids, so no line is made for it; neither is
    // one for an id of blanks only or a lone surrogate.
    EXPECT_FALSE (velmora::favouritesLineFor ("U:a\nb").has_value());
    EXPECT_FALSE (velmora::favouritesLineFor ("U:a\rb").has_value());
    EXPECT_FALSE (velmora::favouritesLineFor (" \t").has_value());
    EXPECT_FALSE (velmora::favouritesLineFor (juce::String::charToString ((juce::juce_wchar) 0xd834)).has_value());
}

// Whatever lines the writer is given, the reader gives them back, byte for
// byte: a first line that starts as a byte-order mark does must not be taken
// for one.
TEST (FavouritesFileText, EveryListOfLinesReadsBackAsWritten)
{
    struct Case { const char* what; std::vector<velmora::FavouritesLine> lines; };
    const Case cases[] = {
        { "no lines", {} },
        { "ids", { id ("F:Slow Aurora"), id ("U:\xe6\x97\xa5\xe6\x9c\xac") } },
        { "no text first, as UTF-16 LE would start", { noText ("\xff\xfe" "Caf\xe9"), id ("F:Slow Aurora") } },
        { "no text first, as UTF-16 BE would start", { noText ("\xfe\xff" "Caf\xe9"), id ("F:Slow Aurora") } },
        { "no text first, the two bytes alone", { noText ("\xff\xfe"), id ("F:Slow Aurora") } },
        { "no text first, as UTF-8 with a mark would start", { noText ("\xef\xbb\xbf\xe9"), id ("F:Slow Aurora") } },
        { "an id starting with U+FEFF", { id ("\xef\xbb\xbf" "F:Slow Aurora"), id ("F:Moon Wash") } },
        { "an id that is U+FEFF twice", { id ("\xef\xbb\xbf\xef\xbb\xbf") } },
        { "only a line that is no text", { noText ("\xff\xfe\x00\x41") } },
        { "mark-like bytes after the first line", { id ("F:A"), noText ("\xff\xfe" "x"), id ("\xef\xbb\xbf" "B") } },
        { "first line cut after two bytes of a mark", { noText ("\xef\xbb"), id ("F:A") } },
    };

    for (const auto& c : cases)
    {
        // Each list is written and read back with all three line ends.
        for (const std::string lineEnd : { "\r\n", "\n", "\r" })
        {
            SCOPED_TRACE (std::string (c.what) + (lineEnd == "\r\n" ? ", CR LF" : lineEnd == "\n" ? ", LF" : ", CR"));
            const auto bytes = velmora::favouritesFileBytes (c.lines, lineEnd);
            const auto read = velmora::favouritesFileText (bytes.data(), bytes.size());
            ASSERT_TRUE (read.has_value());
            EXPECT_EQ (describe (read->lines), describe (c.lines));
            // With one line or none the file holds no line end, so the reader's pick cannot match
            // the one written.
            if (c.lines.size() > 1)
            {
                EXPECT_EQ (read->lineEnd, lineEnd);
            }

            // A file without a mark to protect starts with its first line.
            const auto& first = c.lines.empty() ? std::string() : c.lines.front().id.has_value()
                                    ? c.lines.front().id->toStdString() : c.lines.front().bytes;
            // A file that opens with the UTF-8 mark's three bytes is left out here, since the
            // writer may have put a mark before a first line that would otherwise be taken for
            // one.
            if (bytes.compare (0, 3, "\xef\xbb\xbf") != 0)
            {
                EXPECT_EQ (bytes.substr (0, first.size()), first);
            }
        }
    }
}

// A file written back with fewer ids is never longer than it was: it keeps
// the shortest line end it uses.
TEST (FavouritesFileText, KeepsTheFilesShortestLineEnd)
{
    struct Case { std::string bytes; std::string lineEnd; };
    // An empty or one-line file gives CR LF; a file using several ends gets the shortest one, and
    // LF wins a tie with CR.
    const Case cases[] = {
        { "", "\r\n" },
        { "F:A", "\r\n" },
        { "F:A\r\nF:B", "\r\n" },
        { "F:A\nF:B\n", "\n" },
        { "F:A\rF:B", "\r" },
        { "F:A\r\nF:B\nF:C\r\n", "\n" },
        { "F:A\r\nF:B\rF:C", "\r" },
        { "F:A\rF:B\nF:C", "\n" },
        { "\n\nF:A", "\n" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.bytes).replace ("\r", "<CR>").replace ("\n", "<LF>").toStdString());
        const auto text = velmora::favouritesFileText (c.bytes.data(), c.bytes.size());
        ASSERT_TRUE (text.has_value());
        EXPECT_EQ (text->lineEnd, c.lineEnd);
    }
}
