/*
 * Feeds the processor host states and preset files shaped to stress its reader, with overlong
 * names, odd characters, extra or missing elements and attributes, and odd number forms. For each
 * accepted input, a save and reopen must give the same held values and the exact bytes written
 * before. A test-access specialisation exposes the processor's current preset record, and heldBy
 * pairs it with the processor in a HeldState for comparison. stateWith builds each hostile state
 * from a fresh processor's own saved XML with the space value, the preset index and the record
 * changed, so acceptance shows against a fresh instance. Further tests check where long names are
 * cut and that the largest documents the writer makes are still read by the guarded readers.
 */
#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GuardedXml.h"
#include "PluginProcessor.h"
#include "PresetFields.h"
#include "PresetNames.h"
#include "PresetXml.h"
#include "SavedStateHelpers.h"
#include "StateBlob.h"

// Whatever the plug-in accepts, from a host or from a preset file, it must
// write back in a form it reads again to the same values: otherwise a project
// saved and reopened comes back at the defaults, and a preset file it saved
// is skipped.

struct SavedFormTag {};

// This is specialised on this file's own tag, so its accessor reaches currentPadPreset. current
// returns a reference into the processor, usable only while that processor lives.
template <>
struct VelmoraTestAccess<SavedFormTag>
{
    using P = VelmoraAudioProcessor;
    static const P::PresetData& current (P& p) { return p.currentPadPreset; }
};

namespace
{
    using Access = VelmoraTestAccess<SavedFormTag>;
    using Edit = std::function<void (juce::XmlElement&)>;
    using namespace velmora::test;

    // Everything a state carries, as the processor holds it.
    HeldState heldBy (VelmoraAudioProcessor& p)
    {
        // Comparing two HeldState values is how every test here decides whether a state was taken
        // and whether it came back the same.
        return { p, Access::current (p) };
    }

    juce::String repeated (const juce::String& piece, int times) { return juce::String::repeatedString (piece, times); }

    juce::String fromUtf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

    // The framework's binary state layout around any bytes.
    juce::MemoryBlock blobOfBytes (const std::string& text)
    {
        // The layout is a magic int, the byte count, the bytes, then a zero byte that the count
        // leaves out. Malformed text reaches the parser exactly as given, without the escaping an
        // XmlElement would apply.
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt ((int) text.size());
        out.write (text.data(), text.size());
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    // A processor's own state with the space knob moved (so that acceptance
    // shows) and a record of its own, then changed by `edit`.
    std::unique_ptr<juce::XmlElement> stateWith (const Edit& edit)
    {
        // A fresh processor's saved state is the template, so every parameter element and the
        // record start in the form the writer makes.
        VelmoraAudioProcessor processor;
        const auto block = stateOf (processor);
        auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        // Checked later as 0.2 to show the state was taken rather than left at the defaults.
        xml->getChildByAttribute ("id", "space")->setAttribute ("value", 0.2);
        xml->setAttribute ("factoryPresetIndex", -1);
        auto* record = xml->getChildByName ("VELMORA_PRESET");
        record->setAttribute ("name", "Base");
        record->setAttribute ("currentPresetName", "Base");
        // The seed is given as text; the accepting tests expect the number -77 back.
        record->setAttribute ("seed", "-77");
        edit (*xml);
        return xml;
    }

    juce::XmlElement& recordOf (juce::XmlElement& state) { return *state.getChildByName ("VELMORA_PRESET"); }

    // The name once: the state then names the current preset after the record.
    void setName (juce::XmlElement& state, const juce::String& name)
    {
        recordOf (state).setAttribute ("name", name);
        recordOf (state).removeAttribute ("currentPresetName");
    }

    void setNames (juce::XmlElement& state, const juce::String& name, const juce::String& category)
    {
        // The record's fields and the current-preset fields get the same value, so neither can
        // disagree with the other.
        for (const char* attribute : { "name", "currentPresetName" })
            recordOf (state).setAttribute (attribute, name);
        for (const char* attribute : { "category", "currentPresetCategory" })
            recordOf (state).setAttribute (attribute, category);
    }

    // A state's text with `marker` (placed in the record's name by the edit)
    // replaced by raw text, for what an element cannot hold: character
    // references to anything, malformed UTF-8.
    std::string stateTextWith (const char* marker, const std::string& raw)
    {
        // The marker goes into the name, the category and both current-preset attributes, so it
        // appears four times in the text and every copy is replaced.
        const auto text = stateWith ([&] (juce::XmlElement& s) { setNames (s, marker, marker); })->toString().toStdString();
        std::string result = text;
        // The search resumes after the inserted raw text, so raw text containing the marker is not
        // replaced again and the loop ends.
        for (auto at = result.find (marker); at != std::string::npos; at = result.find (marker, at + raw.size()))
            result.replace (at, std::strlen (marker), raw);
        return result;
    }

    // An empty expectedName means the case does not check the name, only acceptance and the round
    // trip.
    struct StateCase
    {
        const char* what;
        juce::MemoryBlock blob;
        juce::String expectedName;
    };

    std::vector<StateCase> hostileButAcceptedStates()
    {
        // Each case passes the edited XML's text through stateBlobOf, so the blob holds exactly
        // what the element writes.
        const auto blob = [] (const Edit& edit) { return velmora::test::stateBlobOf (stateWith (edit)->toString()); };
        const auto nonAscii = fromUtf8 ("\xc3\xa9\xe0\xa5\x90\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf");
        // Cuts by characters, not bytes, to the shared bound.
        const auto cutAt = [] (const juce::String& s) { return s.substring (0, velmora::maxPresetNameLength); };

        std::vector<StateCase> cases;
        // The expected name is the name cut to maxPresetNameLength characters.
        cases.push_back ({ "a name of 450 '='", blob ([] (auto& s) { setName (s, repeated ("=", 450)); }),
                           repeated ("=", velmora::maxPresetNameLength) });
        cases.push_back ({ "a name of 900 characters outside ASCII",
                           blob ([&] (auto& s) { setName (s, repeated (nonAscii, 225)); }),
                           cutAt (repeated (nonAscii, 225)) });
        // At 600000 characters, the value has to be cut on the way in, not refused, for the case
        // to pass.
        cases.push_back ({ "a name of 600 kB", blob ([] (auto& s) { setName (s, repeated ("a", 600000)); }),
                           repeated ("a", velmora::maxPresetNameLength) });
        // Only the name is checked here; the category of '&' and '\r' must just survive the round
        // trip unchanged.
        cases.push_back ({ "a category of quotes and escapes after an apostrophe",
                           blob ([] (auto& s) { setNames (s, "'" + repeated ("\"&<>\t\n", 20), "'" + repeated ("&\r", 60)); }),
                           "'" + repeated ("\"&<>\t\n", 20) });
        // Every parameter but space is removed, so space alone shows acceptance while the 40
        // unknown elements are passed over.
        cases.push_back ({ "40 unknown child elements and one parameter", blob ([] (auto& s)
                           {
                               for (const auto* id : ParameterIDs::names)
                                   if (juce::String (id) != "space")
                                       s.removeChildElement (s.getChildByAttribute ("id", id), true);
                               for (int i = 0; i < 40; ++i)
                                   s.createNewChildElement ("Extra")->setAttribute ("n", i);
                           }),
                           "Base" });
        cases.push_back ({ "unknown elements nested to the reader's depth", blob ([] (auto& s)
                           {
                               s.createNewChildElement ("a")->createNewChildElement ("b")->createNewChildElement ("c");
                           }),
                           "Base" });
        cases.push_back ({ "a root with 128 attributes, none of them the preset index", blob ([] (auto& s)
                           {
                               // The preset index is removed first. The loop then pads with new
                               // attributes until the count reaches exactly 128, whatever the root
                               // already held.
                               s.removeAttribute ("factoryPresetIndex");
                               for (int i = 0; s.getNumAttributes() < 128; ++i)
                                   s.setAttribute ("extra" + juce::String (i), repeated ("=", 5));
                           }),
                           "Base" });
        cases.push_back ({ "a record with 128 attributes", blob ([] (auto& s)
                           {
                               // This pads the record to exactly 128 attributes in the same way.
                               for (int i = 0; recordOf (s).getNumAttributes() < 128; ++i)
                                   recordOf (s).setAttribute ("extra" + juce::String (i), i);
                           }),
                           "Base" });
        // The next test reads each one back. Leading spaces and trailing junk still parse, and
        // 1e39 and -inf clamp to 1 and 0. NaN gives air its default, and output, which loses its
        // value, does not keep the 0.3 set before restoring. The later PARAM naming tone wins, and
        // an element with another tag still sets motion.
        cases.push_back ({ "parameters in other forms", blob ([] (auto& s)
                           {
                               s.getChildByAttribute ("id", "orvane")->setAttribute ("value", "  0.5");
                               s.getChildByAttribute ("id", "mirrel")->setAttribute ("value", "0.3abc");
                               s.getChildByAttribute ("id", "width")->setAttribute ("value", "1e39");
                               s.getChildByAttribute ("id", "depth")->setAttribute ("value", "-inf");
                               s.getChildByAttribute ("id", "air")->setAttribute ("value", "nan");
                               s.getChildByAttribute ("id", "warmth")->setAttribute ("value", "0.1234567");
                               s.getChildByAttribute ("id", "output")->removeAttribute ("value");
                               // An unknown attribute on a known parameter; the saved form later
                               // drops it.
                               s.getChildByAttribute ("id", "chorus")->setAttribute ("unknown", "x");
                               // A PARAM for an id the processor has no parameter for.
                               s.createNewChildElement ("PARAM")->setAttribute ("id", "nothing");
                               auto* again = s.createNewChildElement ("PARAM");
                               again->setAttribute ("id", "tone");
                               again->setAttribute ("value", 0.9);
                               auto* other = s.createNewChildElement ("Other");
                               other->setAttribute ("id", "motion");
                               other->setAttribute ("value", 0.75);
                           }),
                           "Base" });
        // Parameters are matched by id, not position: four are missing and glowAmount is moved to
        // the front.
        cases.push_back ({ "parameters missing, and in another order", blob ([] (auto& s)
                           {
                               for (const char* id : { "orvane", "tovrakMode", "reverb", "air" })
                                   s.removeChildElement (s.getChildByAttribute ("id", id), true);
                               auto* first = s.getChildByAttribute ("id", "glowAmount");
                               // Passing false detaches without deleting, so the same element can
                               // be reinserted at index 0.
                               s.removeChildElement (first, false);
                               s.insertChildElement (first, 0);
                           }),
                           "Base" });
        // The tag differs from the written "Parameters" only in letter case.
        cases.push_back ({ "the root tag in other letters", blob ([] (auto& s) { s.setTagName ("PARAMETERS"); }), "Base" });
        // The expected name drops &#0;, keeps the lone surrogate U+D800 as a character, and reads
        // the hex and decimal forms of U+10FFFF alike.
        cases.push_back ({ "character references to nothing, surrogates and the last character",
                           blobOfBytes (stateTextWith ("MARKER", "A&#0;B&#xD800;C&#x10FFFF;D&#1114111;")),
                           fromUtf8 ("AB") + juce::String::charToString ((juce::juce_wchar) 0xd800)
                               + "C" + juce::String::charToString ((juce::juce_wchar) 0x10ffff)
                               + "D" + juce::String::charToString ((juce::juce_wchar) 0x10ffff) });
        // Both references are past U+10FFFF; with no expected name, only acceptance and the round
        // trip are checked.
        cases.push_back ({ "a reference past the last character",
                           blobOfBytes (stateTextWith ("MARKER", "A&#xFFFFFF;&#9999999;")), {} });
        return cases;
    }
}

// For each case: restore, check acceptance against a fresh processor, save, restore into a third
// processor, then require equal held state and identical bytes from its save.
TEST (SavedForm, AcceptedStatesReopenWithTheSameValuesAndSaveTheSameBytes)
{
    // This is the baseline a refused state would leave the accepting processor equal to.
    const auto fresh = heldBy (*std::make_unique<VelmoraAudioProcessor>());

    for (const auto& c : hostileButAcceptedStates())
    {
        SCOPED_TRACE (c.what);
        VelmoraAudioProcessor accepting;
        restore (accepting, c.blob);
        const auto accepted = heldBy (accepting);
        ASSERT_FALSE (accepted == fresh) << "the state was refused";
        if (c.expectedName.isNotEmpty())
        {
            EXPECT_EQ (accepting.getCurrentPresetName(), c.expectedName);
            EXPECT_EQ (Access::current (accepting).name, c.expectedName);
        }
        // The seed, written as the text "-77", must come back as the number.
        EXPECT_EQ (Access::current (accepting).seed, -77);
        EXPECT_NEAR (accepting.getFloatParameter ("space", -1.0f), 0.2f, 1.0e-6f);

        const auto saved = stateOf (accepting);
        VelmoraAudioProcessor reopening;
        restore (reopening, saved);
        EXPECT_TRUE (heldBy (reopening) == accepted);
        // The second save must give identical bytes, not just equal values, so the saved form is a
        // fixed point.
        EXPECT_EQ (stateOf (reopening), saved);
    }
}

TEST (SavedForm, ParametersComeBackAsTheFrameworkWouldTakeThem)
{
    const auto cases = hostileButAcceptedStates();
    // The case is picked by its exact description; renaming that case means renaming it here too.
    const auto& forms = *std::find_if (cases.begin(), cases.end(),
                                       [] (const StateCase& c) { return juce::String (c.what) == "parameters in other forms"; });
    VelmoraAudioProcessor processor;
    // This is set before restoring, so a value the state lacks can be told apart from one kept.
    processor.setFloatParameter ("output", 0.3f);
    restore (processor, forms.blob);

    EXPECT_NEAR (processor.getFloatParameter ("orvane", -1.0f), 0.5f, 1.0e-6f);
    EXPECT_NEAR (processor.getFloatParameter ("mirrel", -1.0f), 0.3f, 1.0e-6f);
    EXPECT_EQ (processor.getFloatParameter ("width", -1.0f), 1.0f);
    EXPECT_EQ (processor.getFloatParameter ("depth", -1.0f), 0.0f);
    EXPECT_NEAR (processor.getFloatParameter ("air", -1.0f), 0.5f, 1.0e-6f);       // its default
    EXPECT_NEAR (processor.getFloatParameter ("warmth", -1.0f), 0.123f, 1.0e-6f);  // on the grid
    // 28/39, not the 0.3 set above: a PARAM with no value did not keep the held value.
    EXPECT_NEAR (processor.getFloatParameter ("output", -1.0f), 28.0f / 39.0f, 1.0e-3f);
    EXPECT_NEAR (processor.getFloatParameter ("tone", -1.0f), 0.9f, 1.0e-6f);      // the last one naming it
    EXPECT_NEAR (processor.getFloatParameter ("motion", -1.0f), 0.75f, 1.0e-6f);

    // The state written holds the parameters and the record, nothing else.
    const auto block = stateOf (processor);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Parameters");
    // Only one root attribute is written, and per parameter only id and value, so the unknown
    // attribute on chorus is gone.
    EXPECT_EQ (xml->getNumAttributes(), 1);
    // One element per parameter plus the record: the "nothing" PARAM, the Other element and the
    // duplicate tone are not written back.
    ASSERT_EQ (xml->getNumChildElements(), ParameterIDs::count + 1);
    for (const auto* id : ParameterIDs::names)
    {
        const auto* param = xml->getChildByAttribute ("id", id);
        ASSERT_NE (param, nullptr) << id;
        EXPECT_EQ (param->getTagName(), "PARAM");
        EXPECT_EQ (param->getNumAttributes(), 2);
    }

    // In the order a new instance writes them.
    VelmoraAudioProcessor fresh;
    const auto freshBlock = stateOf (fresh);
    const auto freshXml = juce::AudioProcessor::getXmlFromBinary (freshBlock.getData(), (int) freshBlock.getSize());
    // The written order is checked against a fresh processor's, element by element.
    for (int i = 0; i < ParameterIDs::count; ++i)
        EXPECT_EQ (xml->getChildElement (i)->getStringAttribute ("id"), freshXml->getChildElement (i)->getStringAttribute ("id"));
    EXPECT_EQ (xml->getChildElement (ParameterIDs::count)->getNumAttributes(), 92 + 3);
}

TEST (SavedForm, AcceptedPresetFilesSaveAgainToTheSameBytes)
{
    const auto nonAscii = fromUtf8 ("\xc3\xa9\xe0\xa5\x90\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf");
    // Builds a preset file's text from a record named Base with seed -77, then applies the edit.
    const auto fileText = [] (const Edit& edit)
    {
        VelmoraPresetData preset;
        preset.name = "Base";
        preset.seed = -77;
        auto xml = velmora::presetDataToXml (preset);
        edit (*xml);
        return xml->toString().toStdString();
    };
    const auto withRaw = [&] (const std::string& raw)
    {
        auto text = fileText ([] (auto& x) { x.setAttribute ("name", "MARKER"); });
        // Only the first MARKER is replaced; the edit places it once, in the name.
        text.replace (text.find ("MARKER"), 6, raw);
        return text;
    };

    struct Case { const char* what; std::string bytes; juce::String expectedName; };
    const Case cases[] = {
        { "a name of 450 '='", fileText ([] (auto& x) { x.setAttribute ("name", repeated ("=", 450)); }),
          repeated ("=", velmora::maxPresetNameLength) },
        { "a name of 900 characters outside ASCII",
          fileText ([&] (auto& x) { x.setAttribute ("name", repeated (nonAscii, 225)); }),
          repeated (nonAscii, 225).substring (0, velmora::maxPresetNameLength) },
        { "a name of 600 kB and a long category", fileText ([] (auto& x)
          {
              x.setAttribute ("name", repeated ("b", 600000));
              x.setAttribute ("category", repeated ("&", 1000));
          }),
          repeated ("b", velmora::maxPresetNameLength) },
        { "unknown attributes up to 128", fileText ([] (auto& x)
          {
              for (int i = 0; x.getNumAttributes() < 128; ++i)
                  x.setAttribute ("extra" + juce::String (i), repeated ("=", 3));
          }),
          "Base" },
        { "unknown child elements", fileText ([] (auto& x)
          {
              for (int i = 0; i < 40; ++i)
                  x.createNewChildElement ("Extra");
          }),
          "Base" },
        { "another root tag", fileText ([] (auto& x) { x.setTagName ("SOMETHING_ELSE"); }), "Base" },
        { "bytes that are not UTF-8", withRaw ("caf\xe9 \xff"), fromUtf8 ("caf\xc3\xa9 \xc3\xbf") },
        { "character references", withRaw ("&#9;&#10;&#x10FFFF;&#0;x"),
          "\t\n" + juce::String::charToString ((juce::juce_wchar) 0x10ffff) + "x" },
        { "an empty name in a file with a long name",
          fileText ([] (auto& x) { x.setAttribute ("name", juce::String()); }), {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The folder is emptied for each case, so files from earlier cases cannot remain.
        const auto folder = VelmoraAudioProcessor().getUserPresetDirectory().getChildFile ("round trip");
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory());
        // Longer than the bound, within the 260 characters of a Windows path.
        const auto source = folder.getChildFile (repeated ("L", 140) + ".vmpreset");
        ASSERT_TRUE (source.replaceWithData (c.bytes.data(), c.bytes.size()));
        // With an empty name in the file, the file's own 140-'L' name, cut to the bound, is
        // expected instead.
        const auto expectedName = c.expectedName.isNotEmpty() ? c.expectedName : repeated ("L", velmora::maxPresetNameLength);

        VelmoraAudioProcessor accepting;
        ASSERT_TRUE (accepting.loadUserPresetFromFile (source));
        EXPECT_EQ (accepting.getCurrentPresetName(), expectedName);
        // The long category must come in cut as well.
        EXPECT_LE (accepting.getCurrentPresetCategory().length(), velmora::maxPresetNameLength);
        EXPECT_EQ (Access::current (accepting).seed, -77);

        // As the save dialog does it: the name, the category "User".
        const auto first = folder.getChildFile ("first.vmpreset");
        ASSERT_TRUE (accepting.saveCurrentPresetToFile (first, accepting.getCurrentPresetName(), "User"));
        const auto saved = Access::current (accepting);

        VelmoraAudioProcessor reopening;
        ASSERT_TRUE (reopening.loadUserPresetFromFile (first));
        // The reopened record must read back to the same text as the one just saved.
        EXPECT_EQ (recordText (Access::current (reopening)), recordText (saved));

        const auto second = folder.getChildFile ("second.vmpreset");
        ASSERT_TRUE (reopening.saveCurrentPresetToFile (second, reopening.getCurrentPresetName(), "User"));
        // The second save must match the first byte for byte.
        EXPECT_EQ (second.loadFileAsString(), first.loadFileAsString());
    }
}

TEST (SavedForm, LongNamesAreCutWhereTheyComeIn)
{
    const auto bound = velmora::maxPresetNameLength;
    VelmoraAudioProcessor processor;
    const auto folder = processor.getUserPresetDirectory();

    // From the save dialog, by characters (four bytes each here).
    const auto wide = repeated (fromUtf8 ("\xf0\x9f\x98\x80"), bound + 5);
    // Both the name of bound + 5 wide characters and the 1000-character category must be cut by
    // characters to the bound.
    ASSERT_TRUE (processor.saveCurrentPresetToFile (folder.getChildFile ("wide"), wide, repeated ("c", 1000)));
    EXPECT_EQ (processor.getCurrentPresetName(), wide.substring (0, bound));
    EXPECT_EQ (processor.getCurrentPresetName().length(), bound);
    EXPECT_EQ (processor.getCurrentPresetCategory(), repeated ("c", bound));

    // From the folder, read at start-up.
    VelmoraPresetData preset;
    preset.name = repeated ("n", 5000);
    preset.category = repeated ("k", 5000);
    // The file is written directly, not through a save, so any cut has to happen when it is read.
    ASSERT_TRUE (folder.getChildFile ("long.vmpreset").replaceWithText (velmora::presetDataToXml (preset)->toString()));
    // A new processor scans the folder at construction; its lists hold the cut name and category,
    // never the full ones.
    VelmoraAudioProcessor later;
    EXPECT_TRUE (later.getFactoryPresetNames ("User").contains (repeated ("n", bound)));
    EXPECT_TRUE (later.getFactoryCategories().contains (repeated ("k", bound)));
    EXPECT_FALSE (later.getFactoryCategories().contains (repeated ("k", 5000)));
}

TEST (SavedForm, TheLargestDocumentsTheWriterMakesStayWithinTheReadersLimits)
{
    // Names at the bound in the shapes that cost the reader most: '=' signs,
    // which it counts; ten-byte character references, each of which makes
    // it copy the value so far; an apostrophe first, which makes the reader's
    // estimate of that copying run from it to the end of the record.
    const auto bound = velmora::maxPresetNameLength;
    const auto last = juce::String::charToString ((juce::juce_wchar) 0x10ffff);
    const juce::String shapes[] = {
        repeated ("=", bound), repeated (last, bound), "'" + repeated (last, bound - 1),
        repeated ("\"", bound), repeated ("&", bound), repeated ("\n", bound), "'" + repeated ("\r", bound - 1),
    };

    // The longest text every other field can take.
    struct Widest
    {
        void operator() (const char*, juce::String&) const {}
        // The negative smallest denormal and the integer minimums are values with long decimal
        // text.
        void operator() (const char*, float& f) const { f = -std::numeric_limits<float>::denorm_min(); }
        void operator() (const char*, int& i) const { i = std::numeric_limits<int>::min(); }
        void operator() (const char*, bool& b) const { b = true; }
        void operator() (const char*, juce::int64& s) const { s = std::numeric_limits<juce::int64>::min(); }
    };
    VelmoraPresetData widest;
    // Sets every field of the record through the visitor.
    velmora::forEachPresetField (widest, Widest {});

    VelmoraAudioProcessor processor;
    const auto file = processor.getUserPresetDirectory().getChildFile ("widest.vmpreset");

    // Seven shapes for name and category give 49 combinations, each checked as host state and as
    // preset file.
    for (const auto& name : shapes)
    {
        for (const auto& category : shapes)
        {
            SCOPED_TRACE ((name.substring (0, 2) + " / " + category.substring (0, 2)).toStdString());
            auto preset = widest;
            preset.name = name;
            preset.category = category;

            processor.applyPresetData (preset);
            const auto state = stateOf (processor);
            // Null here would mean the host state just written cannot be read back.
            EXPECT_NE (velmora::xmlFromStateBlob (state.getData(), (int) state.getSize()), nullptr);

            ASSERT_TRUE (processor.saveCurrentPresetToFile (file, name, category));
            // Null here would mean the preset file just written cannot be read back within the
            // reader's limits.
            EXPECT_NE (velmora::readGuardedXmlFile (file), nullptr);
        }
    }
}
