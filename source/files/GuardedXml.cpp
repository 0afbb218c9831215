#include "GuardedXml.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "SafeFileRead.h"

namespace velmora
{
    namespace
    {
        constexpr size_t notSeen = ~(size_t) 0;

        bool startsWith (const char* text, size_t length, const char* prefix)
        {
            const auto prefixLength = std::strlen (prefix);
            return length >= prefixLength && std::memcmp (text, prefix, prefixLength) == 0;
        }

        // Length of the escape at the start of `text` (which begins with '&'),
        // or 0 when it is not one of the five predefined entities or a
        // character reference short enough to be a character.
        size_t escapeLength (const char* text, size_t length)
        {
            for (const auto* entity : { "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" })
                if (startsWith (text, length, entity))
                    return std::strlen (entity);

            if (! startsWith (text, length, "&#"))
                return 0;

            const bool hex = length > 2 && (text[2] == 'x' || text[2] == 'X');
            const size_t firstDigit = hex ? 3 : 2;
            const size_t maxDigits = hex ? 6 : 7;

            size_t end = firstDigit;
            while (end < length && end - firstDigit <= maxDigits
                   && (hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) text[end]) >= 0
                           : (text[end] >= '0' && text[end] <= '9')))
                ++end;

            const auto digits = end - firstDigit;
            if (digits == 0 || digits > maxDigits || end >= length || text[end] != ';')
                return 0;

            return end + 1;
        }

        // Checks, before parsing, what decides the framework parser's work:
        // the elements and attributes it creates, the escapes it copies for,
        // and the searches that could run to the end of the text again and
        // again. Counts are upper bounds, taken without parsing.
        bool isCheapToParse (const char* text, size_t length)
        {
            int elements = 0, attributeSigns = 0;
            size_t escapeCopying = 0;
            size_t lastDoubleQuote = notSeen, lastSingleQuote = notSeen;
            size_t lastClosingTag = notSeen, lastTagEnd = notSeen;

            for (size_t i = 0; i < length; ++i)
            {
                const auto* here = text + i;
                const auto remaining = length - i;

                switch (*here)
                {
                    case '"':  lastDoubleQuote = i; break;
                    case '\'': lastSingleQuote = i; break;
                    case '>':  lastTagEnd = i; break;

                    case '=':
                        if (++attributeSigns > maxXmlAttributeSigns)
                            return false;
                        break;

                    case '<':
                        if (startsWith (here, remaining, "<!"))
                        {
                            // Comments only: no DOCTYPE, entity declarations or CDATA.
                            if (! startsWith (here, remaining, "<!--"))
                                return false;
                        }
                        else if (startsWith (here, remaining, "</"))
                        {
                            lastClosingTag = i;
                        }
                        else if (! startsWith (here, remaining, "<?") && ++elements > maxXmlElements)
                        {
                            return false;
                        }
                        break;

                    case '&':
                    {
                        const auto escape = escapeLength (here, remaining);
                        if (escape == 0)
                            return false;

                        // Inside a value the latest quote of its kind opened it;
                        // which kind is unknown here, so take the longer.
                        size_t valueSoFar = 0;
                        for (const auto quote : { lastDoubleQuote, lastSingleQuote })
                            if (quote != notSeen)
                                valueSoFar = juce::jmax (valueSoFar, i - quote);

                        escapeCopying += valueSoFar;
                        if (escapeCopying > maxXmlEscapeCopying)
                            return false;

                        i += escape - 1;
                        break;
                    }

                    default:
                        break;
                }
            }

            // The parser looks for the end of a closing tag and, when there is
            // none, looks again from each enclosing element.
            return lastClosingTag == notSeen || (lastTagEnd != notSeen && lastTagEnd > lastClosingTag);
        }

        // What the parser accepts but the plug-in never writes: deep nesting,
        // crowded elements and repeated attributes (which XML forbids).
        bool hasPlainShape (const juce::XmlElement& element, int depth)
        {
            const int count = element.getNumAttributes();
            if (depth > maxXmlDepth || count > maxXmlAttributesPerElement)
                return false;

            std::vector<const juce::String*> names;
            names.reserve ((size_t) count);
            for (int i = 0; i < count; ++i)
                names.push_back (&element.getAttributeName (i));

            const auto byText = [] (const juce::String* a, const juce::String* b) { return *a < *b; };
            const auto sameText = [] (const juce::String* a, const juce::String* b) { return *a == *b; };
            std::sort (names.begin(), names.end(), byText);
            if (std::adjacent_find (names.begin(), names.end(), sameText) != names.end())
                return false;

            for (const auto* child : element.getChildIterator())
                if (! hasPlainShape (*child, depth + 1))
                    return false;

            return true;
        }
    }

    std::unique_ptr<juce::XmlElement> parseGuardedXml (const juce::String& text)
    {
        // The checks read bytes, the parser reads characters. Overlong forms,
        // which the framework's UTF-8 check lets through and its strings keep,
        // would hide characters such as '<' or '&' from the checks, and make
        // the text longer than the framework counts it: refused.
        const auto* bytes = text.toRawUTF8();
        const auto length = std::strlen (bytes);
        if (length > maxXmlDocumentBytes || text.getNumBytesAsUTF8() != length || ! isCheapToParse (bytes, length))
            return nullptr;

        // From text, not from a file: there is no input source through which
        // anything else could be pulled in.
        auto element = juce::XmlDocument (text).getDocumentElement();
        if (element == nullptr || ! hasPlainShape (*element, 1))
            return nullptr;

        return element;
    }

    std::unique_ptr<juce::XmlElement> readGuardedXmlFile (const juce::File& file)
    {
        const auto bytes = readRegularFileCapped (file, maxXmlDocumentBytes);
        if (! bytes.has_value() || bytes->isEmpty())
            return nullptr;

        return parseGuardedXml (juce::String::createStringFromData (bytes->getData(), (int) bytes->getSize()));
    }

    std::unique_ptr<juce::XmlElement> xmlFromStateBlob (const void* data, int sizeInBytes)
    {
        // The framework's layout: a magic number, the text's length in bytes,
        // then the text. The length may claim more than the blob holds.
        constexpr juce::uint32 magic = 0x21324356;
        constexpr int headerBytes = 8;
        if (data == nullptr || sizeInBytes <= headerBytes || juce::ByteOrder::littleEndianInt (data) != magic)
            return nullptr;

        const auto* bytes = static_cast<const char*> (data);
        const auto declaredLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
        const int length = juce::jmin (sizeInBytes - headerBytes, declaredLength);
        if (length <= 0 || (size_t) length > maxXmlDocumentBytes)
            return nullptr;

        const auto* utf8 = bytes + headerBytes;
        if (! juce::CharPointer_UTF8::isValidString (utf8, length))
            return nullptr;

        return parseGuardedXml (juce::String::fromUTF8 (utf8, length));
    }
}
