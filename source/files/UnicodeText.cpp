/*
 * Recognises byte-order marks, checks UTF-8 strictly and converts UTF-16 to UTF-8, each over a raw
 * byte span with no state kept between calls. A caller can take the mark from byteOrderMarkAt and
 * skip byteOrderMarkSize of its bytes before validating or converting the rest, since neither of
 * the other two functions skips a mark itself.
 */
#include "UnicodeText.h"

namespace velmora
{
    ByteOrderMark byteOrderMarkAt (const char* bytes, size_t size)
    {
        const auto* b = reinterpret_cast<const unsigned char*> (bytes);
        // The UTF-8 mark is tested first; neither UTF-16 mark can match it, as they start with FF
        // or FE rather than EF.
        if (size >= 3 && b[0] == 0xef && b[1] == 0xbb && b[2] == 0xbf)
            return ByteOrderMark::utf8;
        if (size >= 2 && b[0] == 0xff && b[1] == 0xfe)
            return ByteOrderMark::utf16LittleEndian;
        if (size >= 2 && b[0] == 0xfe && b[1] == 0xff)
            return ByteOrderMark::utf16BigEndian;
        return ByteOrderMark::none;
    }

    size_t byteOrderMarkSize (ByteOrderMark mark)
    {
        switch (mark)
        {
            case ByteOrderMark::utf8:               return 3;
            case ByteOrderMark::utf16LittleEndian:
            case ByteOrderMark::utf16BigEndian:     return 2;
            // No mark has no bytes to skip, so it falls through to the 0 below.
            case ByteOrderMark::none:               break;
        }
        return 0;
    }

    bool isWellFormedUtf8 (const char* bytes, size_t size)
    {
        const auto* b = reinterpret_cast<const unsigned char*> (bytes);
        size_t i = 0;
        while (i < size)
        {
            const unsigned lead = b[i];
            // ASCII bytes stand alone; empty input never enters the loop and gives true.
            if (lead < 0x80)
            {
                ++i;
                continue;
            }

            // The lead byte fixes the length and the range of the second byte,
            // which is what excludes overlong forms, surrogates and values past
            // U+10FFFF; the bytes after it are plain continuations.
            size_t length = 0;
            unsigned secondLow = 0x80, secondHigh = 0xbf;
            // Example: C0 80 fails at the lead, since C0 and C1 only start overlong forms; E0 80
            // 80 fails because E0 needs A0 or more next; ED A0 80, a surrogate, fails because ED
            // allows at most 9F; F4 90 80 80 fails because F4 allows at most 8F.
            if (lead >= 0xc2 && lead <= 0xdf)       length = 2;
            else if (lead == 0xe0)                  { length = 3; secondLow = 0xa0; }
            else if (lead == 0xed)                  { length = 3; secondHigh = 0x9f; }
            else if (lead >= 0xe1 && lead <= 0xef)  length = 3;
            else if (lead == 0xf0)                  { length = 4; secondLow = 0x90; }
            else if (lead == 0xf4)                  { length = 4; secondHigh = 0x8f; }
            else if (lead >= 0xf1 && lead <= 0xf3)  length = 4;
            else                                    return false;

            // The length is checked before any following byte is read, so a sequence cut off by
            // the end gives false rather than a read past the span.
            if (size - i < length || b[i + 1] < secondLow || b[i + 1] > secondHigh)
                return false;
            for (size_t k = 2; k < length; ++k)
                if (b[i + k] < 0x80 || b[i + k] > 0xbf)
                    return false;
            i += length;
        }
        return true;
    }

    std::optional<std::string> utf16ToUtf8 (const char* bytes, size_t size, bool bigEndian)
    {
        // An odd count would leave half a unit at the end.
        if (size % 2 != 0)
            return std::nullopt;

        const auto* b = reinterpret_cast<const unsigned char*> (bytes);
        const auto unitAt = [&] (size_t i) -> char32_t
        {
            // Example: bytes FE FF give 0xFEFF big-endian and 0xFFFE little-endian.
            return bigEndian ? (char32_t) ((b[i] << 8) | b[i + 1]) : (char32_t) ((b[i + 1] << 8) | b[i]);
        };

        std::string text;
        // A two-byte unit becomes at most three UTF-8 bytes and a four-byte pair exactly four, so
        // one and a half times the input always suffices.
        text.reserve (size + size / 2);
        for (size_t i = 0; i < size; i += 2)
        {
            char32_t c = unitAt (i);
            // A low surrogate reached here has no high one before it.
            if (c >= 0xdc00 && c <= 0xdfff)
                return std::nullopt;
            if (c >= 0xd800 && c <= 0xdbff)
            {
                // A high surrogate in the last unit gets 0 here, which fails the range test.
                const auto low = i + 2 < size ? unitAt (i + 2) : 0;
                if (low < 0xdc00 || low > 0xdfff)
                    return std::nullopt;
                // Example: little-endian 3D D8 00 DE gives D83D and DE00, so c = 0x10000 + (0x3D
                // << 10) + 0x200 = 0x1F600, written below as F0 9F 98 80.
                c = 0x10000 + ((c - 0xd800) << 10) + (low - 0xdc00);
                // Together with the loop's own step this passes over the low unit as well.
                i += 2;
            }

            if (c < 0x80)
            {
                text += (char) c;
            }
            else if (c < 0x800)
            {
                text += (char) (0xc0 | (c >> 6));
                text += (char) (0x80 | (c & 0x3f));
            }
            else if (c < 0x10000)
            {
                // A FEFF unit, a leading mark included, is not skipped: it comes out as EF BB BF.
                text += (char) (0xe0 | (c >> 12));
                text += (char) (0x80 | ((c >> 6) & 0x3f));
                text += (char) (0x80 | (c & 0x3f));
            }
            else
            {
                text += (char) (0xf0 | (c >> 18));
                text += (char) (0x80 | ((c >> 12) & 0x3f));
                text += (char) (0x80 | ((c >> 6) & 0x3f));
                text += (char) (0x80 | (c & 0x3f));
            }
        }
        return text;
    }
}
