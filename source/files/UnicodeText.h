#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace velmora
{
    enum class ByteOrderMark { none, utf8, utf16LittleEndian, utf16BigEndian };

    // The mark the bytes start with, as a reader takes it: EF BB BF, FF FE or
    // FE FF.
    ByteOrderMark byteOrderMarkAt (const char* bytes, size_t size);

    // The mark's length in bytes.
    size_t byteOrderMarkSize (ByteOrderMark mark);

    // True when the bytes are UTF-8 as the standard defines it: no overlong
    // form, no surrogate, nothing above U+10FFFF, no sequence cut short.
    bool isWellFormedUtf8 (const char* bytes, size_t size);

    // UTF-16 (two bytes a unit, in the given order) as UTF-8, surrogate pairs
    // joined into one character; nothing for an odd number of bytes or a
    // surrogate without its other half.
    std::optional<std::string> utf16ToUtf8 (const char* bytes, size_t size, bool bigEndian);
}
