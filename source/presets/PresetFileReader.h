#pragma once

#include <memory>
#include <optional>

#include <juce_core/juce_core.h>

namespace velmora
{
    // A preset file is a few kilobytes; anything far larger is not one.
    constexpr size_t maxPresetFileBytes = 1024 * 1024;

    // A preset holds one element. The framework's parser recurses per nesting
    // level, so a small file of deeply nested elements would overflow the
    // stack; documents with more element tags than this are refused.
    constexpr int maxPresetFileElements = 256;

    // The bytes of `file` if it is (or links to) a regular file of at most
    // `maxBytes`; never opens a pipe or a device, so it cannot block.
    std::optional<juce::MemoryBlock> readRegularFileCapped (const juce::File& file, size_t maxBytes);

    // Parses document text alone: nothing outside the text is ever loaded,
    // whatever its DOCTYPE names. Returns null for text that is not
    // well-formed, declares entities or holds too many elements.
    std::unique_ptr<juce::XmlElement> parsePresetXmlText (const juce::String& text);

    // Both of the above: the root element of a preset file, or null.
    std::unique_ptr<juce::XmlElement> readPresetFileXml (const juce::File& file);
}
