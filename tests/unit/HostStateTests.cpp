/*
 * Tests how the processor turns its state into a host blob and back again. Each test builds
 * processors, takes a blob with stateOf, and edits it as XML through xmlOf and blobOf or as plain
 * text. It then feeds the blob to restore and compares parameters, the current record, the factory
 * index and the played audio. The VelmoraTestAccess specialization for HostStateTag reads the
 * current record and the engine generator, and sets the factory index directly.
 * expectEachRefusedWhole is the shared check that a bad blob leaves a seeded processor unchanged
 * and still playing finite, bounded audio.
 */
#include <cmath>
#include <limits>
#include <gtest/gtest.h>

#include "RenderedAudio.h"
#include "SavedStateHelpers.h"
#include "StateBlob.h"

// Empty tag type that selects this file's own specialization of VelmoraTestAccess, so it does not
// collide with specializations elsewhere.
struct HostStateTag {};

template <>
struct VelmoraTestAccess<HostStateTag>
{
    using P = VelmoraAudioProcessor;

    // Returns a reference to the record the processor is on, so tests see what a restore or
    // inspire put there.
    static const P::PresetData& current (P& p) { return p.currentPadPreset; }
    // The engine's generator; comparing its next value against a Random built from a seed shows
    // how the engine was seeded.
    static juce::Random& engineRandom (P& p) { return p.engineRandom; }
    // Writes the factory preset index directly, letting tests plant an index such as 3 or 7 that a
    // restore must then keep or replace.
    static void setIndex (P& p, int index) { p.currentFactoryPresetIndex = index; }
};

namespace
{
    using Access = VelmoraTestAccess<HostStateTag>;
    using namespace velmora::test;

    std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
    {
        // Parses a state blob back into XML. It yields null for a blob that is not in
        // copyXmlToBinary's form, which the tests assert against before dereferencing.
        return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    }

    juce::MemoryBlock blobOf (const juce::XmlElement& xml)
    {
        juce::MemoryBlock block;
        // Wraps an edited tree in JUCE's binary form, so it can be handed to restore the way a
        // host hands a saved state back.
        juce::AudioProcessor::copyXmlToBinary (xml, block);
        return block;
    }

    juce::XmlElement* paramElement (juce::XmlElement& root, const juce::String& id)
    {
        // Parameter children are found by their id attribute; the result is null when no child
        // carries that id, so callers pass only ids the state holds.
        return root.getChildByAttribute ("id", id);
    }

    // Everything a restore could change, so a test can say "nothing changed".
    HeldState snapshotOf (VelmoraAudioProcessor& p)
    {
        return { p, Access::current (p) };
    }

    // Each blob leaves a processor exactly as it was, and playing as before.
    void expectEachRefusedWhole (const std::vector<std::pair<const char*, juce::MemoryBlock>>& blobs)
    {
        for (const auto& [what, blob] : blobs)
        {
            SCOPED_TRACE (what);
            // A fresh processor per blob keeps one case's effect from leaking into the next.
            VelmoraAudioProcessor processor;
            // Moving space and planting index 3 takes the processor off its defaults, so a restore
            // that fell back to defaults would also show as a change.
            processor.setFloatParameter ("space", 0.9f);
            Access::setIndex (processor, 3);
            const auto before = snapshotOf (processor);

            restore (processor, blob);
            EXPECT_TRUE (snapshotOf (processor) == before);

            // After the refusal the processor must still render: every sample finite and the peak
            // below 2.0.
            const auto heard = velmora::test::playChord (processor, 8);
            EXPECT_TRUE (velmora::test::everySampleFinite (heard));
            EXPECT_LT (velmora::test::peakOf (heard), 2.0f);
        }
    }

    // A processor on an inspire record with one macro moved afterwards.
    void putOnInspiredSound (VelmoraAudioProcessor& processor)
    {
        // Applies a freshly drawn inspire record, after which the index is -1 as asserted below.
        // It then moves orvane, output and tovrakMode, so the parameters differ from what the
        // record alone sets.
        processor.applyPresetData (processor.createRandomPadPreset());
        processor.setFloatParameter ("orvane", 0.123f);
        processor.setFloatParameter ("output", 0.25f);
        processor.setBoolParameter ("tovrakMode", true);
    }
}

TEST (HostState, BlobIsTheParameterStateWithIndexAndCurrentRecord)
{
    VelmoraAudioProcessor processor;
    // A default processor's blob: the root is the Parameters tree, with the factory index as an
    // attribute and the current record as a VELMORA_PRESET child.
    const auto xml = xmlOf (stateOf (processor));
    ASSERT_NE (xml, nullptr);

    EXPECT_EQ (xml->getTagName(), "Parameters");
    // The fallback of -99 cannot match, so a missing attribute fails the check instead of reading
    // 0 by chance.
    EXPECT_EQ (xml->getIntAttribute ("factoryPresetIndex", -99), 0);
    for (const char* id : { "orvane", "output", "tovrakMode", "reverb" })
        EXPECT_NE (paramElement (*xml, id), nullptr) << id;

    const auto* record = xml->getChildByName ("VELMORA_PRESET");
    ASSERT_NE (record, nullptr);
    // 92 plus 3 attributes. Name comes first and voiceVariation sits at index 91, which pins the
    // order of the record's fields.
    EXPECT_EQ (record->getNumAttributes(), 92 + 3);
    EXPECT_EQ (record->getAttributeName (0), "name");
    EXPECT_EQ (record->getAttributeName (91), "voiceVariation");
    EXPECT_EQ (record->getStringAttribute ("currentPresetName"), processor.getCurrentPresetName());
    EXPECT_EQ (record->getStringAttribute ("currentPresetCategory"), processor.getCurrentPresetCategory());
    EXPECT_EQ (record->getBoolAttribute ("currentPresetIsFactory"), processor.isCurrentPresetFactory());

    // Taking the state changes nothing: a second one is the same.
    EXPECT_EQ (stateOf (processor), stateOf (processor));
    // The record is put into the blob alone: after two state calls the live parameter tree still
    // has no VELMORA_PRESET child.
    EXPECT_FALSE (processor.getParameterTree().state.getChildWithName ("VELMORA_PRESET").isValid());
}

TEST (HostState, ProjectOnAnInspiredSoundReopensWithTheSameRecord)
{
    VelmoraAudioProcessor saved;
    putOnInspiredSound (saved);
    // An inspire record is not a factory preset, so the index is -1 before saving.
    ASSERT_EQ (saved.getCurrentFactoryPresetIndex(), -1);
    const auto blob = stateOf (saved);

    VelmoraAudioProcessor reopened;
    restore (reopened, blob);

    // The whole record round-trips, compared as text, along with its seed.
    EXPECT_EQ (recordText (Access::current (reopened)), recordText (Access::current (saved)));
    EXPECT_EQ (Access::current (reopened).seed, Access::current (saved).seed);
    EXPECT_EQ (reopened.getCurrentPresetName(), saved.getCurrentPresetName());
    // Inspire records carry the category All Pads and are not marked as factory presets.
    EXPECT_EQ (reopened.getCurrentPresetCategory(), "All Pads");
    EXPECT_FALSE (reopened.isCurrentPresetFactory());
    EXPECT_EQ (reopened.getCurrentFactoryPresetIndex(), -1);

    // The parameters are the saved ones, not the record's: the moved macro,
    // the output level and the mode all come back.
    EXPECT_EQ (rawValues (reopened), rawValues (saved));
    EXPECT_NEAR (reopened.getFloatParameter ("orvane", -1.0f), 0.123f, 1.0e-6f);
    EXPECT_TRUE (reopened.getBoolParameter ("tovrakMode", false));

    // The engine is reseeded from the record, so notes vary as they did.
    juce::Random fromSeed (Access::current (saved).seed);
    // A Random built from the saved seed and the reopened engine's generator give the same first
    // value, showing that restore seeded the engine from the record.
    EXPECT_EQ (Access::engineRandom (reopened).nextInt(), fromSeed.nextInt());

    // Saving the reopened project again gives the same blob.
    EXPECT_EQ (stateOf (reopened), blob);
}

TEST (HostState, BlobWithoutRecordRestoresOnlyParametersAndIndex)
{
    VelmoraAudioProcessor saved;
    putOnInspiredSound (saved);
    // Index 7 is planted so the test can see the restore carry it over even though the record is
    // gone.
    Access::setIndex (saved, 7);
    auto xml = xmlOf (stateOf (saved));
    ASSERT_NE (xml, nullptr);
    // With the record child deleted, the blob holds only parameters and the index attribute.
    xml->deleteAllChildElementsWithTagName ("VELMORA_PRESET");

    VelmoraAudioProcessor reopened;
    // Snapshot taken before the restore: name, factory flag and record must stay as they were,
    // since the blob has no record to replace them.
    const auto before = snapshotOf (reopened);
    restore (reopened, blobOf (*xml));

    EXPECT_EQ (rawValues (reopened), rawValues (saved));
    EXPECT_EQ (reopened.getCurrentFactoryPresetIndex(), 7);
    EXPECT_EQ (reopened.getCurrentPresetName(), before.name);
    EXPECT_EQ (reopened.isCurrentPresetFactory(), before.isFactory);
    EXPECT_EQ (recordText (Access::current (reopened)), before.record);

    // Without the index attribute the index is -1; the root tag's case does not matter.
    xml->removeAttribute ("factoryPresetIndex");
    // The lowercased root tag still restores, so the tag is matched without regard to case.
    xml->setTagName ("parameters");
    restore (reopened, blobOf (*xml));
    EXPECT_EQ (reopened.getCurrentFactoryPresetIndex(), -1);
    EXPECT_EQ (rawValues (reopened), rawValues (saved));
}

TEST (HostState, ForeignBrokenOrTruncatedBlobsChangeNothing)
{
    // A valid blob from an inspired sound is the base that the broken variants below are cut or
    // altered from.
    VelmoraAudioProcessor source;
    putOnInspiredSound (source);
    const auto good = stateOf (source);

    std::vector<std::pair<const char*, juce::MemoryBlock>> blobs;
    // Zero bytes: nothing to parse at all.
    blobs.emplace_back ("empty", juce::MemoryBlock());

    // 4096 bytes from a Random seeded with 5, identical on every run, so a failure can be
    // replayed.
    juce::MemoryBlock noise (4096);
    juce::Random random (5);
    random.fillBitsRandomly (noise.getData(), noise.getSize());
    blobs.emplace_back ("random bytes", noise);

    // The record's own XML as a whole blob: well formed, but rooted at the record instead of
    // Parameters. The case is skipped if createXml yields null.
    if (auto record = source.presetDataToValueTree (Access::current (source)).createXml())
        blobs.emplace_back ("preset root", blobOf (*record));

    auto foreign = xmlOf (good);
    // Same content under a root named Other, so only the tag marks it as foreign.
    foreign->setTagName ("Other");
    blobs.emplace_back ("other root", blobOf (*foreign));

    // Cut anywhere before the root's closing tag. (The parser accepts a
    // closing tag that is itself cut short; nothing is lost then.)
    const auto closingTag = juce::String ("</Parameters>").length() + 1;
    // closingTag counts the 13 characters of </Parameters> plus one further byte. Cutting at the
    // size minus 14 ends exactly before the tag's '<', and the size minus 15 one byte earlier.
    // Cuts of 4 and 9 bytes stop near the very start of the blob.
    for (const size_t cut : { (size_t) 4, (size_t) 9, good.getSize() / 3, good.getSize() / 2,
                              good.getSize() - (size_t) closingTag - 1, good.getSize() - (size_t) closingTag })
        blobs.emplace_back ("truncated", juce::MemoryBlock (good.getData(), cut));

    // A length field that cuts the text short.
    auto shortLength = good;
    // Bytes 4 to 7 hold the text's length, lowest byte first. Writing 60 there makes the blob
    // claim a 60-character text, so the text read ends long before the root closes.
    auto* lengthBytes = static_cast<juce::uint8*> (shortLength.getData()) + 4;
    lengthBytes[0] = 60;
    lengthBytes[1] = lengthBytes[2] = lengthBytes[3] = 0;
    blobs.emplace_back ("short length", shortLength);

    expectEachRefusedWhole (blobs);
}

TEST (HostState, HostileStateTextIsRefusedWhole)
{
    VelmoraAudioProcessor source;
    putOnInspiredSound (source);
    // The state as one line of text without the XML header, so the edits below can work on plain
    // string positions.
    const auto text = xmlOf (stateOf (source))->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    ASSERT_TRUE (text.startsWith ("<Parameters ") && text.endsWith ("</Parameters>"));
    // body is everything after the root's opening '<Parameters ': its attributes and children.
    // withDoctype rebuilds the root from it with an extra attribute in front.
    const auto body = text.fromFirstOccurrenceOf ("<Parameters ", false, false);
    const auto withDoctype = [&] (const juce::String& declarations, const juce::String& reference)
    {
        // Prepends a DOCTYPE with the given declarations and puts the reference in an extra root
        // attribute, so the parser meets it before any parameter.
        return "<!DOCTYPE Parameters [" + declarations + "]><Parameters extra=\"" + reference + "\" " + body;
    };
    const auto beforeClosing = [&] (const juce::String& inserted)
    {
        // Inserts the given markup as the root's last children and keeps the rest of the text as
        // it was.
        return text.upToLastOccurrenceOf ("</Parameters>", false, false) + inserted + "</Parameters>";
    };

    std::vector<std::pair<const char*, juce::MemoryBlock>> blobs;
    // An entity defined in terms of itself, so its expansion has no end.
    blobs.emplace_back ("self-referring entity", velmora::test::stateBlobOf (withDoctype ("<!ENTITY a \"x&a;\">", "&a;")));
    // 5000 references to a 16-character entity expand to 80,000 characters in one attribute.
    blobs.emplace_back ("internal entity expanded thousands of times",
                        velmora::test::stateBlobOf (withDoctype ("<!ENTITY b \"bbbbbbbbbbbbbbbb\">", juce::String::repeatedString ("&b;", 5000))));
    // 50,000 nested elements opened and closed just before the root closes.
    blobs.emplace_back ("nesting tens of thousands deep",
                        velmora::test::stateBlobOf (beforeClosing (juce::String::repeatedString ("<a>", 50000) + juce::String::repeatedString ("</a>", 50000))));
    // 500,000 bare ampersands in one attribute, each an unfinished escape.
    blobs.emplace_back ("very many ampersands",
                        velmora::test::stateBlobOf (beforeClosing ("<x v=\"" + juce::String::repeatedString ("&", 500000) + "\"/>")));
    // 100,000 &amp; escapes in one attribute value.
    blobs.emplace_back ("escapes whose copying runs away",
                        velmora::test::stateBlobOf (beforeClosing ("<x v=\"" + juce::String::repeatedString ("&amp;", 100000) + "\"/>")));
    // 100 extra PARAM children with an id that no parameter has.
    blobs.emplace_back ("more elements than a state has",
                        velmora::test::stateBlobOf (beforeClosing (juce::String::repeatedString ("<PARAM id=\"unknown\" value=\"1\"/>", 100))));
    // Gives space two value attributes: 0.1 first, then the saved one.
    blobs.emplace_back ("a parameter with a repeated attribute",
                        velmora::test::stateBlobOf (text.replace ("<PARAM id=\"space\" value=\"", "<PARAM id=\"space\" value=\"0.1\" value=\"")));
    // The record gets gain="1000" ahead of name while still holding its own gain, so gain appears
    // twice.
    blobs.emplace_back ("a record with a repeated attribute",
                        velmora::test::stateBlobOf (text.replace ("<VELMORA_PRESET name=", "<VELMORA_PRESET gain=\"1000\" name=")));

    // The untouched text is accepted, so each refusal is the change's doing.
    VelmoraAudioProcessor control;
    restore (control, velmora::test::stateBlobOf (text));
    EXPECT_EQ (rawValues (control), rawValues (source));

    expectEachRefusedWhole (blobs);
}

TEST (HostState, HostileGainInAProjectPlaysAtFullGainAndIsKept)
{
    VelmoraAudioProcessor source;
    const auto xml = xmlOf (stateOf (source));
    ASSERT_NE (xml, nullptr);
    // Copies the default blob's XML and overwrites only the record's gain attribute, so the cases
    // differ in that one value.
    const auto withGain = [&] (const char* gain)
    {
        juce::XmlElement copy (*xml);
        copy.getChildByName ("VELMORA_PRESET")->setAttribute ("gain", gain);
        return blobOf (copy);
    };

    VelmoraAudioProcessor atFullGain;
    restore (atFullGain, withGain ("1"));
    // Gain 1 is the reference. Its chord must be finite and audible, with a peak above 0.001, so
    // the comparisons below cannot pass on silence.
    const auto reference = velmora::test::playChord (atFullGain);
    ASSERT_TRUE (velmora::test::everySampleFinite (reference));
    ASSERT_GT (velmora::test::peakOf (reference), 1.0e-3f);

    // 1000, 1e30 and 3.4e38, the last near the largest float; each must play the same audio as
    // gain 1.
    for (const char* gain : { "1000", "1e30", "3.4e38" })
    {
        SCOPED_TRACE (gain);
        VelmoraAudioProcessor processor;
        restore (processor, withGain (gain));
        EXPECT_TRUE (velmora::test::sameAudio (velmora::test::playChord (processor), reference));

        // The project keeps what it held.
        EXPECT_EQ (Access::current (processor).gain, juce::String (gain).getFloatValue());
        const auto saved = xmlOf (stateOf (processor));
        EXPECT_EQ ((float) saved->getChildByName ("VELMORA_PRESET")->getDoubleAttribute ("gain"), juce::String (gain).getFloatValue());
    }
}

TEST (HostState, NonNumbersFromTheHostReachNeitherTheProjectNorTheEngine)
{
    // A host breaking the VST3 contract sets parameters to a non-number (the
    // wrapper passes on what it gets, as below); the other processor has
    // them at their defaults.
    const auto setAsTheWrapperDoes = [] (juce::AudioProcessorParameter* parameter, float value)
    {
        parameter->setValue (value);
        parameter->sendValueChangedMessageToListeners (value);
    };

    // Five parameters, including the switches chorus and tovrakMode, get NaN on one processor and
    // their default on the other.
    const int poisoned[] = { ParameterIDs::space, ParameterIDs::output, ParameterIDs::reverbAmount,
                             ParameterIDs::chorus, ParameterIDs::tovrakMode };
    VelmoraAudioProcessor fromHost, atDefaults;
    for (const int index : poisoned)
    {
        setAsTheWrapperDoes (fromHost.getParameters()[index], std::numeric_limits<float>::quiet_NaN());
        auto* parameter = atDefaults.getParameters()[index];
        setAsTheWrapperDoes (parameter, parameter->getDefaultValue());
    }
    // Confirms that the NaN really reached the parameter tree, so the checks below test the
    // processor's handling and not a rejected write.
    ASSERT_TRUE (std::isnan (fromHost.getParameterTree().getRawParameterValue ("space")->load()));

    // Reading space gives its 0.5 and chorus true instead of NaN, and the whole blob matches the
    // one from defaults.
    EXPECT_FLOAT_EQ (fromHost.getFloatParameter ("space", -1.0f), 0.5f);
    EXPECT_TRUE (fromHost.getBoolParameter ("chorus", false));
    EXPECT_EQ (stateOf (fromHost), stateOf (atDefaults));
    const auto saved = xmlOf (stateOf (fromHost));
    // Every PARAM value in the saved blob parses as a finite number.
    for (const auto* param : saved->getChildWithTagNameIterator ("PARAM"))
        EXPECT_TRUE (std::isfinite (param->getDoubleAttribute ("value"))) << param->getStringAttribute ("id");

    const auto heard = velmora::test::playChord (fromHost);
    EXPECT_TRUE (velmora::test::everySampleFinite (heard));
    // Audio from the poisoned processor must match the processor at defaults.
    EXPECT_TRUE (velmora::test::sameAudio (heard, velmora::test::playChord (atDefaults)));
}

TEST (HostState, NonNumbersInABlobBecomeSafeValues)
{
    VelmoraAudioProcessor source;
    putOnInspiredSound (source);
    auto xml = xmlOf (stateOf (source));
    ASSERT_NE (xml, nullptr);

    // Each case names a parameter, the text written into its value, and the value read back
    // afterwards.
    struct Case { const char* id; const char* text; float expected; };
    const Case cases[] = {
        { "space", "nan", 0.5f },      // reset to its default
        { "orvane", "NaN", 0.35f },
        { "air", "inf", 1.0f },        // the framework snaps these into range
        { "depth", "-inf", 0.0f },
        { "width", "0.25", 0.25f },
    };
    // All five edits go into one blob, so a single restore must handle them together.
    for (const auto& c : cases)
        paramElement (*xml, c.id)->setAttribute ("value", c.text);

    auto* record = xml->getChildByName ("VELMORA_PRESET");
    ASSERT_NE (record, nullptr);
    // The record's cutoff and gain also become nan, reaching the record and not the parameter
    // tree.
    record->setAttribute ("cutoff", "nan");
    record->setAttribute ("gain", "nan");

    VelmoraAudioProcessor processor;
    restore (processor, blobOf (*xml));

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (processor.getFloatParameter (c.id, -1.0f), c.expected) << c.id;
    // No raw parameter value is left non-finite, not only the five edited ones.
    for (const auto value : rawValues (processor))
        EXPECT_TRUE (std::isfinite (value));

    EXPECT_TRUE (std::isfinite (Access::current (processor).cutoff));
    EXPECT_TRUE (std::isfinite (Access::current (processor).gain));

    // What the processor hands back to the host holds no non-number either.
    const auto again = xmlOf (stateOf (processor));
    // Searching for nan or inf followed by a closing quote catches them as the end of an attribute
    // value, in any case.
    EXPECT_FALSE (again->toString().containsIgnoreCase ("nan\""));
    EXPECT_FALSE (again->toString().containsIgnoreCase ("inf\""));

    // And the engine plays finite audio from it.
    processor.prepareToPlay (44100.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    for (int block = 0; block < 20; ++block)
    {
        processor.processBlock (buffer, midi);
        midi.clear();
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)));
    }
}
