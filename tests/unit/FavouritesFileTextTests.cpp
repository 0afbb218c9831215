#include <string>

#include <gtest/gtest.h>

#include "FavouritesFileText.h"

namespace
{
    std::string written (const std::string& fileBytes)
    {
        const auto lines = velmora::favouritesFileLines (fileBytes.data(), fileBytes.size());
        return lines.has_value() ? velmora::favouritesFileBytes (*lines) : "<not read>";
    }

    juce::StringArray ids (const std::string& fileBytes)
    {
        const auto lines = velmora::favouritesFileLines (fileBytes.data(), fileBytes.size());
        return lines.has_value() ? velmora::favouriteIdsIn (*lines) : juce::StringArray();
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
        const auto file = "F:Slow Aurora\n" + c.line + "\rU:\xe6\x97\xa5\xe6\x9c\xac \xf0\x9d\x84\x9e";
        EXPECT_EQ (written (file), "F:Slow Aurora\r\n" + c.line + "\r\nU:\xe6\x97\xa5\xe6\x9c\xac \xf0\x9d\x84\x9e");
        EXPECT_EQ (ids (file), juce::StringArray ("F:Slow Aurora", juce::String::fromUTF8 ("U:\xe6\x97\xa5\xe6\x9c\xac \xf0\x9d\x84\x9e")));
    }
}

TEST (FavouritesFileText, Utf16IsReadOnlyWhenEveryUnitHasItsPlace)
{
    struct Case { const char* what; std::string bytes; std::string written; };
    const Case cases[] = {
        { "pair, little-endian", std::string ("\xff\xfeU\0:\0\x34\xd8\x1e\xdd", 10), "U:\xf0\x9d\x84\x9e" },
        { "pair, big-endian", std::string ("\xfe\xff\0U\0:\xd8\x34\xdd\x1e", 10), "U:\xf0\x9d\x84\x9e" },
        { "NUL line kept", std::string ("\xff\xfeU\0\n\0\0\0", 8), std::string ("U\r\n\0", 4) },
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
    EXPECT_EQ (velmora::favouritesFileBytes ({ *clef, *clef }), "U:Clef \xf0\x9d\x84\x9e\r\nU:Clef \xf0\x9d\x84\x9e");
    EXPECT_FALSE (velmora::favouritesLineFor ("U:a\nb").has_value());
    EXPECT_FALSE (velmora::favouritesLineFor ("U:a\rb").has_value());
    EXPECT_FALSE (velmora::favouritesLineFor (" \t").has_value());
    EXPECT_FALSE (velmora::favouritesLineFor (juce::String::charToString ((juce::juce_wchar) 0xd834)).has_value());
}
