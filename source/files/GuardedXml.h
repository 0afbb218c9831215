#pragma once

#include <memory>

#include <juce_core/juce_core.h>

// Every XML document the plug-in reads, preset files and the host's state
// alike, comes through here. The limits fit what the plug-in itself writes
// (a preset file: one element of 92 attributes, a few kilobytes; the host
// state: a root, one element per parameter and the current record) with room
// to spare, and keep the framework's parser to time proportional to the text.
namespace velmora
{
    constexpr size_t maxXmlDocumentBytes = 1024 * 1024;
    constexpr int maxXmlElements = 64;
    constexpr int maxXmlDepth = 4;
    constexpr int maxXmlAttributesPerElement = 128;

    // Counted as '=' signs anywhere in the text, so that the framework's
    // pooling of attribute names stays cheap whatever the document holds.
    constexpr int maxXmlAttributeSigns = 1024;

    // The framework copies an attribute's value so far for every escape in it.
    // The sum of those lengths (in bytes) is bounded.
    constexpr size_t maxXmlEscapeCopying = 4 * 1024 * 1024;

    // Parses document text alone, so nothing outside the text is ever loaded.
    // Returns null for text that is not well-formed (a repeated attribute
    // included), declares a DOCTYPE or entities, uses other escapes than the
    // five predefined ones and character references, holds characters in
    // overlong UTF-8 forms, or exceeds a limit.
    std::unique_ptr<juce::XmlElement> parseGuardedXml (const juce::String& text);

    // The root element of a regular file of at most maxXmlDocumentBytes, or null.
    std::unique_ptr<juce::XmlElement> readGuardedXmlFile (const juce::File& file);

    // The root element of a state blob in the framework's binary XML form
    // (the form AudioProcessor::copyXmlToBinary writes), or null.
    std::unique_ptr<juce::XmlElement> xmlFromStateBlob (const void* data, int sizeInBytes);
}
