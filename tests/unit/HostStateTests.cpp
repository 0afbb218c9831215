#include <cmath>
#include <gtest/gtest.h>

#include "PluginProcessor.h"

struct HostStateTag {};

template <>
struct VelmoraTestAccess<HostStateTag>
{
    using P = VelmoraAudioProcessor;

    static const P::PresetData& current (P& p) { return p.currentPadPreset; }
    static juce::Random& engineRandom (P& p) { return p.engineRandom; }
    static void setIndex (P& p, int index) { p.currentFactoryPresetIndex = index; }
};

namespace
{
    using Access = VelmoraTestAccess<HostStateTag>;

    juce::MemoryBlock stateOf (VelmoraAudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
    {
        return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    }

    juce::MemoryBlock blobOf (const juce::XmlElement& xml)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (xml, block);
        return block;
    }

    void restore (VelmoraAudioProcessor& processor, const juce::MemoryBlock& block)
    {
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }

    // The record as its preset-file text: equal text, equal record, bit for bit.
    juce::String recordText (const VelmoraAudioProcessor& processor, const VelmoraAudioProcessor::PresetData& preset)
    {
        if (auto xml = processor.presetDataToValueTree (preset).createXml())
            return xml->toString();
        return {};
    }

    std::vector<float> rawValues (VelmoraAudioProcessor& processor)
    {
        std::vector<float> values;
        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                values.push_back (processor.getParameterTree().getRawParameterValue (ranged->paramID)->load());
        return values;
    }

    juce::XmlElement* paramElement (juce::XmlElement& root, const juce::String& id)
    {
        return root.getChildByAttribute ("id", id);
    }

    // Everything a restore could change, so a test can say "nothing changed".
    struct Snapshot
    {
        std::vector<float> parameters;
        int index;
        juce::String name, category, record;
        bool isFactory;

        explicit Snapshot (VelmoraAudioProcessor& p)
            : parameters (rawValues (p)), index (p.getCurrentFactoryPresetIndex()),
              name (p.getCurrentPresetName()), category (p.getCurrentPresetCategory()),
              record (recordText (p, Access::current (p))), isFactory (p.isCurrentPresetFactory())
        {
        }

        bool operator== (const Snapshot& o) const
        {
            return parameters == o.parameters && index == o.index && name == o.name && category == o.category
                   && record == o.record && isFactory == o.isFactory;
        }
    };

    // A processor on an inspire record with one macro moved afterwards.
    void putOnInspiredSound (VelmoraAudioProcessor& processor)
    {
        processor.applyPresetData (processor.createRandomPadPreset());
        processor.setFloatParameter ("orvane", 0.123f);
        processor.setFloatParameter ("output", 0.25f);
        processor.setBoolParameter ("tovrakMode", true);
    }
}

TEST (HostState, BlobIsTheParameterStateWithIndexAndCurrentRecord)
{
    VelmoraAudioProcessor processor;
    const auto xml = xmlOf (stateOf (processor));
    ASSERT_NE (xml, nullptr);

    EXPECT_EQ (xml->getTagName(), "Parameters");
    EXPECT_EQ (xml->getIntAttribute ("factoryPresetIndex", -99), 0);
    for (const char* id : { "orvane", "output", "tovrakMode", "reverb" })
        EXPECT_NE (paramElement (*xml, id), nullptr) << id;

    const auto* record = xml->getChildByName ("VELMORA_PRESET");
    ASSERT_NE (record, nullptr);
    EXPECT_EQ (record->getNumAttributes(), 92 + 3);
    EXPECT_EQ (record->getAttributeName (0), "name");
    EXPECT_EQ (record->getAttributeName (91), "voiceVariation");
    EXPECT_EQ (record->getStringAttribute ("currentPresetName"), processor.getCurrentPresetName());
    EXPECT_EQ (record->getStringAttribute ("currentPresetCategory"), processor.getCurrentPresetCategory());
    EXPECT_EQ (record->getBoolAttribute ("currentPresetIsFactory"), processor.isCurrentPresetFactory());

    // Taking the state changes nothing: a second one is the same.
    EXPECT_EQ (stateOf (processor), stateOf (processor));
    EXPECT_FALSE (processor.getParameterTree().state.getChildWithName ("VELMORA_PRESET").isValid());
}

TEST (HostState, ProjectOnAnInspiredSoundReopensWithTheSameRecord)
{
    VelmoraAudioProcessor saved;
    putOnInspiredSound (saved);
    ASSERT_EQ (saved.getCurrentFactoryPresetIndex(), -1);
    const auto blob = stateOf (saved);

    VelmoraAudioProcessor reopened;
    restore (reopened, blob);

    EXPECT_EQ (recordText (reopened, Access::current (reopened)), recordText (saved, Access::current (saved)));
    EXPECT_EQ (Access::current (reopened).seed, Access::current (saved).seed);
    EXPECT_EQ (reopened.getCurrentPresetName(), saved.getCurrentPresetName());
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
    EXPECT_EQ (Access::engineRandom (reopened).nextInt(), fromSeed.nextInt());

    // Saving the reopened project again gives the same blob.
    EXPECT_EQ (stateOf (reopened), blob);
}

TEST (HostState, BlobWithoutRecordRestoresOnlyParametersAndIndex)
{
    VelmoraAudioProcessor saved;
    putOnInspiredSound (saved);
    Access::setIndex (saved, 7);
    auto xml = xmlOf (stateOf (saved));
    ASSERT_NE (xml, nullptr);
    xml->deleteAllChildElementsWithTagName ("VELMORA_PRESET");

    VelmoraAudioProcessor reopened;
    const Snapshot before (reopened);
    restore (reopened, blobOf (*xml));

    EXPECT_EQ (rawValues (reopened), rawValues (saved));
    EXPECT_EQ (reopened.getCurrentFactoryPresetIndex(), 7);
    EXPECT_EQ (reopened.getCurrentPresetName(), before.name);
    EXPECT_EQ (reopened.isCurrentPresetFactory(), before.isFactory);
    EXPECT_EQ (recordText (reopened, Access::current (reopened)), before.record);

    // Without the index attribute the index is -1; the root tag's case does not matter.
    xml->removeAttribute ("factoryPresetIndex");
    xml->setTagName ("parameters");
    restore (reopened, blobOf (*xml));
    EXPECT_EQ (reopened.getCurrentFactoryPresetIndex(), -1);
    EXPECT_EQ (rawValues (reopened), rawValues (saved));
}

TEST (HostState, ForeignBrokenOrTruncatedBlobsChangeNothing)
{
    VelmoraAudioProcessor source;
    putOnInspiredSound (source);
    const auto good = stateOf (source);

    std::vector<std::pair<const char*, juce::MemoryBlock>> blobs;
    blobs.emplace_back ("empty", juce::MemoryBlock());

    juce::MemoryBlock noise (4096);
    juce::Random random (5);
    random.fillBitsRandomly (noise.getData(), noise.getSize());
    blobs.emplace_back ("random bytes", noise);

    if (auto record = source.presetDataToValueTree (Access::current (source)).createXml())
        blobs.emplace_back ("preset root", blobOf (*record));

    auto foreign = xmlOf (good);
    foreign->setTagName ("Other");
    blobs.emplace_back ("other root", blobOf (*foreign));

    // Cut anywhere before the root's closing tag. (The parser accepts a
    // closing tag that is itself cut short; nothing is lost then.)
    const auto closingTag = juce::String ("</Parameters>").length() + 1;
    for (const size_t cut : { (size_t) 4, (size_t) 9, good.getSize() / 3, good.getSize() / 2,
                              good.getSize() - (size_t) closingTag - 1, good.getSize() - (size_t) closingTag })
        blobs.emplace_back ("truncated", juce::MemoryBlock (good.getData(), cut));

    // A length field that cuts the text short.
    auto shortLength = good;
    auto* lengthBytes = static_cast<juce::uint8*> (shortLength.getData()) + 4;
    lengthBytes[0] = 60;
    lengthBytes[1] = lengthBytes[2] = lengthBytes[3] = 0;
    blobs.emplace_back ("short length", shortLength);

    for (const auto& [what, blob] : blobs)
    {
        SCOPED_TRACE (what);
        VelmoraAudioProcessor processor;
        processor.setFloatParameter ("space", 0.9f);
        Access::setIndex (processor, 3);
        const Snapshot before (processor);

        restore (processor, blob);
        EXPECT_TRUE (Snapshot (processor) == before);
    }
}

TEST (HostState, NonNumbersInABlobBecomeSafeValues)
{
    VelmoraAudioProcessor source;
    putOnInspiredSound (source);
    auto xml = xmlOf (stateOf (source));
    ASSERT_NE (xml, nullptr);

    struct Case { const char* id; const char* text; float expected; };
    const Case cases[] = {
        { "space", "nan", 0.5f },      // reset to its default
        { "orvane", "NaN", 0.35f },
        { "air", "inf", 1.0f },        // the framework snaps these into range
        { "depth", "-inf", 0.0f },
        { "width", "0.25", 0.25f },
    };
    for (const auto& c : cases)
        paramElement (*xml, c.id)->setAttribute ("value", c.text);

    auto* record = xml->getChildByName ("VELMORA_PRESET");
    ASSERT_NE (record, nullptr);
    record->setAttribute ("cutoff", "nan");
    record->setAttribute ("gain", "nan");

    VelmoraAudioProcessor processor;
    restore (processor, blobOf (*xml));

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (processor.getFloatParameter (c.id, -1.0f), c.expected) << c.id;
    for (const auto value : rawValues (processor))
        EXPECT_TRUE (std::isfinite (value));

    EXPECT_TRUE (std::isfinite (Access::current (processor).cutoff));
    EXPECT_TRUE (std::isfinite (Access::current (processor).gain));

    // What the processor hands back to the host holds no non-number either.
    const auto again = xmlOf (stateOf (processor));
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
