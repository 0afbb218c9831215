#pragma once

#include <optional>

#include <juce_core/juce_core.h>

namespace velmora::test
{
    // Any text, well-formed or not, in the framework's binary form of an XML
    // state (the layout AudioProcessor::copyXmlToBinary writes). The length
    // field may be made to say something else than the text's length.
    inline juce::MemoryBlock stateBlobOf (const juce::String& text, std::optional<int> declaredLength = {})
    {
        const auto bytes = text.getNumBytesAsUTF8();
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt (declaredLength.value_or ((int) bytes));
        out.write (text.toRawUTF8(), bytes);
        out.writeByte (0);
        return out.getMemoryBlock();
    }
}
