/*
 * Tests for converting presets to and from ValueTree and XML. Records are compared through
 * describeFields, so equality is bit for bit, across both a tree round trip and a round trip
 * through written and reparsed XML text. Other tests check that each field is stored under its own
 * name, in record order and with the right property type. They also check how reading fills in
 * missing or bad attributes and rejects floats that are not finite, and, on Linux, that the
 * default record is written as exactly the reference bytes.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "GuardedXml.h"
#include "PresetFieldTable.h"
#include "PresetXml.h"

using PresetData = VelmoraPresetData;
using velmora::test::describeFields;
using velmora::test::FieldKind;

namespace
{
    // The exact value a tree property holds, in the form describeFields uses.
    // Floats must travel as the exactly widened double.
    std::string describeProperty (const juce::ValueTree& tree, const std::string& name, FieldKind kind)
    {
        // A missing property reads as a void var, which fails each type check below and gives a
        // "<not ...>" text instead of a value.
        const auto& value = tree.getProperty (juce::Identifier (name));
        switch (kind)
        {
            case FieldKind::text:    return value.isString() ? value.toString().toStdString() : "<not text>";
            // The seed is expected as text, not a number, and is compared as its decimal digits.
            case FieldKind::seed:    return value.isString() ? value.toString().toStdString() : "<not text>";
            case FieldKind::integer: return value.isInt() ? std::to_string ((int) value) : "<not int>";
            case FieldKind::flag:    return value.isBool() ? std::string ((bool) value ? "1" : "0") : "<not bool>";
            case FieldKind::real:
                // The double must be a float widened exactly: 0.1f widens to a double that
                // survives the float cast, but a double 0.1 does not, so a writer that goes
                // through decimal rounding fails here.
                if (! value.isDouble() || (double) (float) (double) value != (double) value)
                    return "<not a widened float>";
                return velmora::test::floatBits ((float) (double) value);
        }
        // Reached only for a kind value outside the enum.
        return {};
    }

    PresetData throughXmlText (const PresetData& preset)
    {
        // Writes the element to text and parses it back with the guarded parser, the same way a
        // saved file would travel.
        const auto text = velmora::presetDataToXml (preset)->toString();
        const auto parsed = velmora::parseGuardedXml (text);
        if (parsed == nullptr)
        {
            ADD_FAILURE() << "the written text does not parse back";
            // The default record returned here will not match the expected fields of any changed
            // record, so the comparison fails as well.
            return {};
        }
        return velmora::xmlToPresetData (*parsed);
    }

    PresetData extremePreset()
    {
        PresetData p;
        // Non-ASCII bytes, both quote kinds and the text of a closing tag, so the name must be
        // escaped and unescaped exactly.
        p.name = juce::String::fromUTF8 ("\xe3\x83\x91\xe3\x83\x83\xe3\x83\x89 \"quoted\" 'single' </VELMORA_PRESET>");
        // Leading and trailing spaces must survive with no trimming.
        p.category = "  spaced  ";
        p.seed = std::numeric_limits<juce::int64>::min();
        // Each float sits where decimal text is risky: -0 differs from 0 only in its sign bit,
        // denorm_min is the smallest subnormal, max and lowest are at the ends of the range, min
        // is the smallest normal, and 1 + epsilon needs every mantissa bit.
        p.orvane = -0.0f;
        p.mirrel = std::numeric_limits<float>::denorm_min();
        p.tone = std::numeric_limits<float>::max();
        p.motion = std::numeric_limits<float>::lowest();
        p.depth = std::numeric_limits<float>::min();
        p.cutoff = 40000.0f;
        p.gain = 1.0f + std::numeric_limits<float>::epsilon();
        p.unisonVoices = std::numeric_limits<int>::min();
        p.lfo1Target = std::numeric_limits<int>::max();
        return p;
    }
}

TEST (PresetXml, RecordsSurviveTreeAndXmlTextBitForBit)
{
    struct Case { const char* what; PresetData preset; };
    PresetData maxSeed;
    // Both ends of the int64 range are covered: extremes holds the minimum, this case the maximum.
    maxSeed.seed = std::numeric_limits<juce::int64>::max();
    PresetData minusOne;
    minusOne.seed = -1;
    minusOne.name = {};
    // Empty strings must come back empty, not replaced by defaults.
    minusOne.category = {};

    const Case cases[] = {
        { "default record", PresetData {} },
        { "every field changed", velmora::test::makeOddPreset() },
        { "extremes", extremePreset() },
        { "largest seed", maxSeed },
        { "seed -1 and empty strings", minusOne },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto expected = describeFields (c.preset);
        // The tree path and the XML text path are checked apart, so a failure shows which step
        // lost bits.
        EXPECT_EQ (describeFields (velmora::valueTreeToPresetData (velmora::presetDataToValueTree (c.preset))), expected);
        EXPECT_EQ (describeFields (throughXmlText (c.preset)), expected);
    }
}

TEST (PresetXml, TreeHoldsEveryFieldUnderItsNameInRecordOrder)
{
    const auto preset = velmora::test::makeOddPreset();
    const auto fields = describeFields (preset);
    const auto tree = velmora::presetDataToValueTree (preset);

    // All values are properties of one node with no children; the XML element has one attribute
    // for each property, in the same order.
    EXPECT_EQ (tree.getType().toString(), "VELMORA_PRESET");
    EXPECT_EQ (tree.getNumChildren(), 0);
    ASSERT_EQ (fields.size(), 92u);
    ASSERT_EQ (tree.getNumProperties(), 92);

    const auto element = velmora::presetDataToXml (preset);
    ASSERT_NE (element, nullptr);
    ASSERT_EQ (element->getNumAttributes(), 92);
    EXPECT_EQ (element->getTagName(), "VELMORA_PRESET");

    for (int i = 0; i < 92; ++i)
    {
        const auto& field = fields[(size_t) i];
        EXPECT_EQ (tree.getPropertyName (i).toString().toStdString(), field.name) << "property " << i;
        EXPECT_EQ (element->getAttributeName (i).toStdString(), field.name) << "attribute " << i;
        EXPECT_EQ (describeProperty (tree, field.name, field.kind), field.value) << field.name;
    }
}

TEST (PresetXml, ReadingFillsWhatIsMissingAndTakesTheRestAsItStands)
{
    struct Case
    {
        const char* xml;
        std::vector<velmora::test::FieldValue> changedFromDefault;
    };
    using K = FieldKind;
    const auto bits = velmora::test::floatBits;

    // A missing category reads as "User", but an empty one stays empty. Text that is not a number
    // reads as 0, as cutoff="abc" shows. Values are not clamped: unisonVoices 99 and cutoff -5 are
    // kept. filterMode "4.9" is truncated to 4. Unknown attributes and child elements are ignored,
    // and a different tag name is read as if every attribute were missing.
    const Case cases[] = {
        { "<SOMETHING_ELSE/>", { { "category", K::text, "User" } } },
        { "<VELMORA_PRESET name=\"Solo\"/>", { { "name", K::text, "Solo" }, { "category", K::text, "User" } } },
        { "<VELMORA_PRESET name=\"\" category=\"\"/>", { { "name", K::text, "" }, { "category", K::text, "" } } },
        { "<VELMORA_PRESET category=\"Warm Pads\" cutoff=\"abc\" unisonVoices=\"99\" bogus=\"1\"/>",
          { { "category", K::text, "Warm Pads" }, { "cutoff", K::real, bits (0.0f) }, { "unisonVoices", K::integer, "99" } } },
        { "<VELMORA_PRESET category=\"c\" orvane=\"1.7\" cutoff=\"-5\" chorus=\"0\" infinite=\"1\" filterMode=\"4.9\"/>",
          { { "category", K::text, "c" }, { "orvane", K::real, bits (1.7f) }, { "chorus", K::flag, "0" },
            { "infinite", K::flag, "1" }, { "cutoff", K::real, bits (-5.0f) }, { "filterMode", K::integer, "4" } } },
        { "<VELMORA_PRESET category=\"c\" seed=\"-9223372036854775808\"/>",
          { { "category", K::text, "c" }, { "seed", K::seed, "-9223372036854775808" } } },
        { "<VELMORA_PRESET category=\"c\"><child cutoff=\"1\"/></VELMORA_PRESET>", { { "category", K::text, "c" } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.xml);
        const auto element = juce::parseXML (c.xml);
        ASSERT_NE (element, nullptr);

        // Expected values start from the default record, and only the named fields are
        // overwritten; each change replaces the whole entry, kind included.
        auto expected = describeFields (PresetData {});
        for (const auto& change : c.changedFromDefault)
            for (auto& field : expected)
                if (field.name == change.name)
                    field = change;

        EXPECT_EQ (describeFields (velmora::xmlToPresetData (*element)), expected);
    }
}

TEST (PresetXml, FloatsThatAreNotFiniteTakeTheirDefaults)
{
    // nan, inf and -inf in any case are rejected, and so is a number too big for a float: 1e39,
    // -1e300, and 3.4028236e38, which rounds past float max to infinity. 3.4028235e38 rounds to
    // float max itself and is kept.
    const auto element = juce::parseXML ("<VELMORA_PRESET category=\"c\" cutoff=\"nan\" gain=\"inf\" orvane=\"-inf\""
                                         " release=\"NaN\" attack=\"1e39\" reverbAmount=\"-1e300\" tone=\"0.25\""
                                         " decay=\"3.4028235e38\" sustain=\"3.4028236e38\"/>");
    ASSERT_NE (element, nullptr);
    const auto read = velmora::xmlToPresetData (*element);
    const PresetData defaults;

    EXPECT_EQ (read.cutoff, defaults.cutoff);
    EXPECT_EQ (read.gain, defaults.gain);
    EXPECT_EQ (read.orvane, defaults.orvane);
    EXPECT_EQ (read.release, defaults.release);
    EXPECT_EQ (read.attack, defaults.attack);
    EXPECT_EQ (read.reverbAmount, defaults.reverbAmount);
    EXPECT_EQ (read.sustain, defaults.sustain);
    EXPECT_EQ (read.tone, 0.25f);
    EXPECT_EQ (read.decay, std::numeric_limits<float>::max());

    // Each real field is decoded from its hex text back into a float, to check that no field holds
    // a non-finite value.
    for (const auto& field : describeFields (read))
        if (field.kind == FieldKind::real)
        {
            float value = 0.0f;
            // With base 16, std::stoul accepts the "0x" prefix that floatBits writes.
            const auto bits = (std::uint32_t) std::stoul (field.value, nullptr, 16);
            std::memcpy (&value, &bits, sizeof value);
            EXPECT_TRUE (std::isfinite (value)) << field.name;
        }
}

#if JUCE_LINUX
// The exact bytes JUCE writes for the default record on Linux: a change of the
// number form, the attribute order or the text format shows up here.
TEST (PresetXml, DefaultRecordFileMatchesTheReferenceBytes)
{
    // The folder comes from a build definition; the file must exist, so a missing reference fails
    // the test instead of skipping it.
    const juce::File reference (juce::String (VELMORA_TEST_DATA_DIR) + "/default-preset.vmpreset");
    ASSERT_TRUE (reference.existsAsFile());

    juce::MemoryBlock expected;
    ASSERT_TRUE (reference.loadFileAsData (expected));

    const auto written = velmora::presetDataToXml (PresetData {})->toString();
    EXPECT_EQ (written.toStdString(), expected.toString().toStdString());
}
#endif
