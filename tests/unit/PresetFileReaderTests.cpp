/*
 * Tests for the preset file reader's limits, using a scratch folder from useFreshHome.
 * readRegularFileCapped reads only regular files, or links to them, up to a byte cap.
 * parsePresetXmlText refuses entity tricks, nesting past maxPresetFileElements, and broken XML.
 * readPresetFileXml must never expand an entity defined in a DTD that the doctype names outside
 * the file.
 */
#include <gtest/gtest.h>

#include "PresetFileReader.h"
#include "TestHome.h"

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace
{
    // Gives depth elements nested in each other: nested (2) is "<a><a></a></a>".
    juce::String nested (int depth)
    {
        return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
    }

    // Files the reader may meet, with a cap of 16 bytes; what it reads is
    // always the same 16 characters.
    struct ReadCase { const char* what; juce::File file; bool readable; };

    // Takes the cases as an array reference so the size comes from the array; ASSERT_EQ leaves the
    // function at the first case whose readability is wrong, before the value is read.
    template <size_t numCases>
    void expectReads (const ReadCase (&cases)[numCases])
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            // The cap is 16 bytes and the expected text is 16 characters, so a file of exactly the
            // cap is readable and the cap is inclusive.
            const auto bytes = velmora::readRegularFileCapped (c.file, 16);
            ASSERT_EQ (bytes.has_value(), c.readable);
            if (c.readable)
                EXPECT_EQ (bytes->toString(), "0123456789abcdef");
        }
    }
}

TEST (PresetFileReader, ReadsOnlyRegularFilesUpToTheCap)
{
    const juce::File folder (velmora::test::useFreshHome());
    const auto exact = folder.getChildFile ("exact");
    const auto over = folder.getChildFile ("over");
    ASSERT_TRUE (exact.replaceWithText ("0123456789abcdef"));
    // Seventeen bytes, one over the cap, so this file must be refused rather than cut short.
    ASSERT_TRUE (over.replaceWithText ("0123456789abcdefX"));

    const ReadCase cases[] = {
        { "file at the cap", exact, true },
        { "file one byte over", over, false },
        { "missing file", folder.getChildFile ("missing"), false },
        { "folder", folder, false },
    };

    expectReads (cases);
}

TEST (PresetFileReader, FollowsLinksToFilesButReadsNoPipeOrDevice)
{
   #if JUCE_WINDOWS
    GTEST_SKIP() << "Windows keeps no pipes or devices among files, and making links there needs privileges";
   #else
    const juce::File folder (velmora::test::useFreshHome());
    const auto exact = folder.getChildFile ("exact");
    const auto pipe = folder.getChildFile ("pipe");
    const auto linkToExact = folder.getChildFile ("link-to-exact");
    const auto linkToPipe = folder.getChildFile ("link-to-pipe");
    const auto dangling = folder.getChildFile ("dangling");
    ASSERT_TRUE (exact.replaceWithText ("0123456789abcdef"));
    // A named pipe: opening it for reading would wait for a writer, so the reader must check the
    // file type without opening it for reading.
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_EQ (symlink (exact.getFullPathName().toRawUTF8(), linkToExact.getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (symlink (pipe.getFullPathName().toRawUTF8(), linkToPipe.getFullPathName().toRawUTF8()), 0);
    // The link target does not exist, so following the link finds nothing.
    ASSERT_EQ (symlink ("/nowhere/at/all", dangling.getFullPathName().toRawUTF8()), 0);

    // /dev/zero never reaches an end, so reading until the end or the cap would be wrong; only
    // regular files count.
    const ReadCase cases[] = {
        { "link to a file", linkToExact, true },
        { "pipe (opening it for reading would block)", pipe, false },
        { "link to a pipe", linkToPipe, false },
        { "dangling link", dangling, false },
        { "endless device", juce::File ("/dev/zero"), false },
    };

    expectReads (cases);
   #endif
}

TEST (PresetFileReader, RefusesDocumentsThatWouldExhaustTheParser)
{
    // An entity that refers to itself, so expanding it never ends.
    const juce::String entityLoop = "<!DOCTYPE r [<!ENTITY a \"x&a;\">]><r name=\"&a;\"/>";
    // Entity b expands to six copies of a, 48 characters; the declaration is spelled "<!entity" in
    // lower case to check that the refusal does not depend on the keyword's case.
    const juce::String entityGrowth = "<!DOCTYPE r [<!ENTITY a \"aaaaaaaa\"><!entity b \"&a;&a;&a;&a;&a;&a;\">]>"
                                      "<r name=\"&b;\"/>";

    struct Case { const char* what; juce::String text; bool parses; };
    // nested (n) holds exactly n elements, so the limit is inclusive: n parses and n + 1 does not;
    // processing instructions, comments, doctypes and CDATA are not counted as elements.
    const Case cases[] = {
        { "self-referring entity", entityLoop, false },
        { "nested entities, lower case", entityGrowth, false },
        { "deep nesting", nested (50000), false },
        { "nesting at the element limit", nested (velmora::maxPresetFileElements), true },
        { "one element over the limit", nested (velmora::maxPresetFileElements + 1), false },
        { "comments and declarations do not count",
          "<?xml version=\"1.0\"?><!-- c --><!DOCTYPE a><a><![CDATA[x]]></a>", true },
        { "cut inside a value", "<VELMORA_PRESET name=\"x\" cutoff=\"12", false },
        { "tags crossed", "<A><B></A>", false },
        { "not XML", "just some words", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The parser returns null for each refused text.
        EXPECT_EQ (velmora::parsePresetXmlText (c.text) != nullptr, c.parses);
    }
}

// Puts a DTD outside the preset folder that would define &secret; as a marker text; if the reader
// loaded it, the marker would show up in the name attribute.
TEST (PresetFileReader, NeverLoadsWhatADoctypeNamesOutsideTheFile)
{
    const juce::File home (velmora::test::useFreshHome());
    const auto outside = home.getChildFile ("outside");
    const auto presets = home.getChildFile ("presets");
    ASSERT_TRUE (outside.createDirectory());
    ASSERT_TRUE (presets.createDirectory());
    ASSERT_TRUE (outside.getChildFile ("secret.dtd").replaceWithText ("<!ENTITY secret \"TOPSECRET\">"));
    // Only named in the doctype on Windows, which keeps no pipes among files.
    const auto pipe = outside.getChildFile ("pipe");
   #if ! JUCE_WINDOWS
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
   #endif

    // The same outside target named in four ways: relative to the preset folder, by absolute path,
    // as a pipe, and as an endless device; none may be read.
    const juce::String doctypes[] = { "\"../outside/secret.dtd\"",
                                      "\"" + outside.getChildFile ("secret.dtd").getFullPathName() + "\"",
                                      "\"" + pipe.getFullPathName() + "\"",
                                      "\"/dev/zero\"" };
    for (const auto& systemId : doctypes)
    {
        SCOPED_TRACE (systemId);
        const auto file = presets.getChildFile ("p.vmpreset");
        ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\"?>\n<!DOCTYPE VELMORA_PRESET SYSTEM " + systemId
                                           + ">\n<VELMORA_PRESET name=\"Named &secret;\"/>\n"));

        // Parsing must still succeed, with the unknown entity left unexpanded, so the name starts
        // with "Named " but holds no marker.
        const auto element = velmora::readPresetFileXml (file);
        ASSERT_NE (element, nullptr);
        EXPECT_TRUE (element->getStringAttribute ("name").startsWith ("Named "));
        EXPECT_FALSE (element->getStringAttribute ("name").contains ("TOPSECRET"));
    }
}
