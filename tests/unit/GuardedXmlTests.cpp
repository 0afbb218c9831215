/*
 * Checks the guarded XML reader against what the plugin writes and against input built to exhaust
 * or mislead a parser. The helpers build documents sized from the velmora limits (depth, element
 * count, attributes per element, document bytes), so each limit is tried at its edge and one step
 * past it. State blobs come from stateBlobOf and are changed byte by byte to try the framework's
 * header, length and UTF-8 checks. File reading is tried with DOCTYPEs that name an outside file,
 * a pipe and a device.
 */
#include <string>

#include <gtest/gtest.h>

#include "GuardedXml.h"
#include "PluginProcessor.h"
#include "StateBlob.h"
#include "TestHome.h"

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
#endif

using velmora::test::stateBlobOf;

namespace
{
    // nested (3) gives "<a><a><a></a></a></a>", so depth counts the opening tags.
    juce::String nested (int depth)
    {
        return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
    }

    // The root <r> is an element too: withChildren (n) has n + 1 elements, which is why the case
    // at the limit passes maxXmlElements - 1.
    juce::String withChildren (int children)
    {
        return "<r>" + juce::String::repeatedString ("<c/>", children) + "</r>";
    }

    // withAttributes (2) gives <r a0="0" a1="1"/>; every name differs, so only the count is being
    // tested.
    juce::String withAttributes (int count)
    {
        juce::String text ("<r");
        for (int i = 0; i < count; ++i)
            text << " a" << i << "=\"" << i << "\"";
        return text + "/>";
    }

    // The value is put in unescaped, so cases can insert raw ampersands and escapes on purpose.
    juce::String valueOf (const juce::String& value)
    {
        return "<r v=\"" + value + "\"/>";
    }

    // Bytes kept as they are: the framework's UTF-8 check lets overlong forms
    // through, and its strings keep them.
    juce::String rawUtf8 (const std::string& bytes)
    {
        // The length is given in bytes, so every byte of the std::string is read as it stands.
        return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
    }

    // Elements beyond the limit behind a thousand letters written in four
    // bytes each: text that is 3,000 bytes longer than its characters.
    juce::String elementsBehindOverlongForms()
    {
        // Attribute a holds the four-byte forms and attribute b holds 3,000 plain bytes; then 700
        // empty children follow, and the whole document must be refused.
        std::string text = "<r a=\"";
        for (int i = 0; i < 1000; ++i)
            text += "\xf0\x80\x81\x81";
        text += "\" b=\"" + std::string (3000, 'x') + "\">";
        for (int i = 0; i < 700; ++i)
            text += "<c/>";
        return rawUtf8 (text + "</r>");
    }
}

TEST (GuardedXml, AcceptsWhatThePluginWrites)
{
    VelmoraAudioProcessor processor;
    // The preset is captured from a fresh processor, so only the name differs from the defaults.
    auto preset = processor.captureCurrentPresetData();
    // A long name of characters the writer escapes, twice in the state.
    preset.name = juce::String::repeatedString (juce::String::fromUTF8 ("\xe6\x98\x9f\"&<"), 150);
    // Applying the preset makes getStateInformation below write the escaped name into the state.
    processor.applyPresetData (preset);

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    // The framework's own parser is the reference, and the guarded reader must build an equivalent
    // tree.
    const auto expected = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (expected, nullptr);
    const auto guarded = velmora::xmlFromStateBlob (state.getData(), (int) state.getSize());
    ASSERT_NE (guarded, nullptr);
    // With false, attribute order counts as well, so the trees must match attribute for attribute.
    EXPECT_TRUE (guarded->isEquivalentTo (expected.get(), false));

    // This is the preset-file path: the value tree is turned into text, then parsed back, and the
    // escaped name must come back unchanged.
    const auto file = processor.presetDataToValueTree (preset).createXml();
    const auto text = file->toString();
    const auto parsed = velmora::parseGuardedXml (text);
    ASSERT_NE (parsed, nullptr);
    EXPECT_EQ (parsed->getStringAttribute ("name"), preset.name);
}

TEST (GuardedXml, RefusesWhatWouldExhaustOrFoolTheParser)
{
    const auto selfReference = "<!DOCTYPE r [<!ENTITY a \"x&a;\">]><r name=\"&a;\"/>";
    // Each &b; expands to six &a; of 8 characters, so the name would be 48 characters; the
    // lower-case "<!entity" must be refused too.
    const auto entityGrowth = "<!DOCTYPE r [<!ENTITY a \"aaaaaaaa\"><!entity b \"&a;&a;&a;&a;&a;&a;\">]><r name=\"&b;\"/>";
    const auto megabyte = (int) velmora::maxXmlDocumentBytes;

    // parses says whether parseGuardedXml should give back an element.
    struct Case { const char* what; juce::String text; bool parses; };
    // valueOf wraps a value in 9 bytes, so megabyte - 16 characters make a document of megabyte -
    // 7 bytes, which is under the size limit: the long value passes on size and the ampersands
    // fail on content. Duplicate attribute names are compared with case counting, and decimal
    // references of 7 digits or hex references of 6 digits pass while one digit more is refused.
    const Case cases[] = {
        { "self-referring entity", selfReference, false },
        { "entities expanding each other", entityGrowth, false },
        { "a DOCTYPE of any kind", "<!DOCTYPE r><r/>", false },
        { "CDATA", "<r><![CDATA[x]]></r>", false },
        { "comments and the declaration", "<?xml version=\"1.0\"?><!-- c --><r a=\"1\"/><!-- d -->", true },

        { "nesting at the depth limit", nested (velmora::maxXmlDepth), true },
        { "one level deeper", nested (velmora::maxXmlDepth + 1), false },
        { "nesting tens of thousands deep", nested (50000), false },
        { "elements at the limit", withChildren (velmora::maxXmlElements - 1), true },
        { "one element more", withChildren (velmora::maxXmlElements), false },

        { "attributes at the limit", withAttributes (velmora::maxXmlAttributesPerElement), true },
        { "one attribute more", withAttributes (velmora::maxXmlAttributesPerElement + 1), false },
        { "attribute signs beyond any document of ours",
          valueOf (juce::String::repeatedString ("=", velmora::maxXmlAttributeSigns)), false },
        { "a repeated attribute", "<PARAM id=\"space\" value=\"0.2\" value=\"0.7\"/>", false },
        { "attributes differing in case only", "<PARAM id=\"space\" Id=\"air\"/>", true },

        { "the predefined escapes and character references",
          valueOf ("&amp;&lt;&gt;&quot;&apos;&#233;&#x2605;&#X10FFFF;&#1114111;"), true },
        { "an ampersand alone", valueOf ("fish & chips"), false },
        { "a megabyte of ampersands", valueOf (juce::String::repeatedString ("&", megabyte - 16)), false },
        { "ampersands in text", "<r>" + juce::String::repeatedString ("&", 100000) + "</r>", false },
        { "an undeclared entity", valueOf ("&nbsp;"), false },
        { "a reference of too many digits", valueOf ("&#12345678;"), false },
        { "a hexadecimal reference of too many digits", valueOf ("&#x1234567;"), false },
        { "a reference without digits", valueOf ("&#;"), false },
        { "a thousand escapes in one value", valueOf (juce::String::repeatedString ("&amp;", 1000)), true },
        { "escapes whose copying runs away", valueOf (juce::String::repeatedString ("&amp;", 2000)), false },
        { "a few escapes at the end of a long value",
          valueOf (juce::String::repeatedString ("x", 200000) + "&amp;&amp;"), true },

        { "elements hidden behind overlong forms", elementsBehindOverlongForms(), false },
        { "a letter in an overlong form", rawUtf8 ("<r v=\"A\xc1\x81Z\"/>"), false },
        { "a closing tag that never ends", nested (3) + "</" + juce::String::repeatedString ("x", 100000), false },
        { "a long value", valueOf (juce::String::repeatedString ("x", megabyte - 16)), true },
        { "text over the size limit", valueOf (juce::String::repeatedString ("x", megabyte)), false },
        { "cut inside a value", "<VELMORA_PRESET name=\"x\" cutoff=\"12", false },
        { "tags crossed", "<A><B></A>", false },
        { "not XML", "just some words", false },
        { "nothing", "", false },
    };

    // Only whether a tree comes back is checked here; its content is not.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (velmora::parseGuardedXml (c.text) != nullptr, c.parses);
    }
}

TEST (GuardedXml, StateBlobsInTheFrameworksForm)
{
    const juce::String text ("<Parameters factoryPresetIndex=\"3\"><PARAM id=\"space\" value=\"0.25\"/></Parameters>");
    // A length in UTF-8 bytes, as the blob's length field counts, used below to build lengths that
    // cut the text short.
    const int length = (int) text.getNumBytesAsUTF8();

    auto wrongMagic = stateBlobOf (text);
    // Flipping the low bit of the first byte changes the magic number in the 8-byte header that
    // comes before the text.
    static_cast<char*> (wrongMagic.getData())[0] ^= 1;

    auto overlong = stateBlobOf (text);
    // Offset 8 + 20 falls inside the attribute name factoryPresetIndex; two of its bytes become a
    // two-byte overlong form, so the length stays the same.
    static_cast<unsigned char*> (overlong.getData())[8 + 20] = 0xc1;
    static_cast<unsigned char*> (overlong.getData())[8 + 21] = 0x81;

    auto badUtf8 = stateBlobOf (text);
    // 0xff never appears in valid UTF-8.
    static_cast<unsigned char*> (badUtf8.getData())[8 + 20] = 0xff;

    // The value alone fills maxXmlDocumentBytes, so the document with its wrapper is over the
    // limit.
    const auto huge = "<r v=\"" + juce::String::repeatedString ("x", (int) velmora::maxXmlDocumentBytes) + "\"/>";

    struct Case { const char* what; juce::MemoryBlock blob; bool parses; };
    // A length past the end still parses, so the text is read only up to the data that is there;
    // length - 12 leaves "<" of the 13-byte closing tag, so that text is refused.
    const Case cases[] = {
        { "as the framework writes it", stateBlobOf (text), true },
        { "a length reaching past the end", stateBlobOf (text, 1 << 30), true },
        { "a length cutting the text short", stateBlobOf (text, length - 12), false },
        { "no length", stateBlobOf (text, 0), false },
        { "a negative length", stateBlobOf (text, -5), false },
        { "another magic number", wrongMagic, false },
        { "text that is not UTF-8", badUtf8, false },
        { "a character in an overlong form", overlong, false },
        { "text over the size limit", stateBlobOf (huge), false },
        { "the header alone", juce::MemoryBlock (stateBlobOf (text).getData(), 8), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto xml = velmora::xmlFromStateBlob (c.blob.getData(), (int) c.blob.getSize());
        // An ASSERT, so a wrong outcome stops the loop before the dereference below.
        ASSERT_EQ (xml != nullptr, c.parses);
        if (xml != nullptr)
        {
            EXPECT_EQ (xml->getChildByAttribute ("id", "space")->getDoubleAttribute ("value"), 0.25);
        }
    }

    // Null data is refused whatever size comes with it.
    EXPECT_EQ (velmora::xmlFromStateBlob (nullptr, 100), nullptr);
}

TEST (GuardedXml, FilesAreReadWithoutFollowingADoctype)
{
    const juce::File home (velmora::test::useFreshHome());
    const auto outside = home.getChildFile ("outside");
    const auto presets = home.getChildFile ("presets");
    ASSERT_TRUE (outside.createDirectory());
    ASSERT_TRUE (presets.createDirectory());
    // The entity is declared only here, outside the presets folder, so &secret; could only be
    // expanded by following the DOCTYPE.
    ASSERT_TRUE (outside.getChildFile ("secret.dtd").replaceWithText ("<!ENTITY secret \"TOPSECRET\">"));
    // Only named on Windows, which keeps no pipes among files.
    const auto pipe = outside.getChildFile ("pipe");
   #if ! JUCE_WINDOWS
    // Opening a FIFO to read blocks until a writer appears, so following this path would hang the
    // reader.
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
   #endif

    // Each would block, exhaust memory or leak another file's text if it were
    // followed; the document is refused instead.
    const juce::String systemIds[] = { "\"../outside/secret.dtd\"",
                                       "\"" + outside.getChildFile ("secret.dtd").getFullPathName() + "\"",
                                       "\"" + pipe.getFullPathName() + "\"",
                                       "\"/dev/zero\"" };
    const auto file = presets.getChildFile ("p.vmpreset");
    for (const auto& systemId : systemIds)
    {
        SCOPED_TRACE (systemId);
        // The same preset is rewritten for each system identifier, and its name uses the entity
        // that only the outside DTD declares.
        ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\"?>\n<!DOCTYPE VELMORA_PRESET SYSTEM " + systemId
                                           + ">\n<VELMORA_PRESET name=\"Named &secret;\"/>\n"));
        EXPECT_EQ (velmora::readGuardedXmlFile (file), nullptr);
    }

    // Without the DOCTYPE the same preset is accepted, which shows that the refusals above come
    // from the DOCTYPE alone.
    ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\"?>\n<VELMORA_PRESET name=\"Named\"/>\n"));
    const auto element = velmora::readGuardedXmlFile (file);
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getStringAttribute ("name"), "Named");

    // The pipe read directly as a file gives no element either.
    EXPECT_EQ (velmora::readGuardedXmlFile (pipe), nullptr);
}
