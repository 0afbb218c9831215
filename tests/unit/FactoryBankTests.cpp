/*
 * Pins down the factory bank that the processor builds on demand. The tests cover its exact
 * serialised contents against a golden TSV file, each preset's name, category and seed, stated
 * field values, counts over the whole bank, and how many random draws each preset consumes. The
 * VelmoraTestAccess specialisation reaches the built bank, dumpBank turns it into tab-separated
 * text, and drawsTaken measures how far a juce::Random has moved from its seed. Later values
 * depend on every earlier draw, so the draw-count tests catch a changed branch even if the golden
 * file was regenerated along with it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "PluginProcessor.h"
#include "PresetFieldText.h"
#include "PresetGenerator.h"

using PresetData = VelmoraAudioProcessor::PresetData;
using velmora::test::fieldText;

// This empty tag selects this file's own VelmoraTestAccess specialisation.
struct FactoryBankTag {};

template <>
struct VelmoraTestAccess<FactoryBankTag>
{
    // It calls ensureFactoryPresetsBuilt before returning factoryPresets, so the vector is filled
    // however the processor was used before. The returned reference stays tied to p.
    static const std::vector<PresetData>& bank (const VelmoraAudioProcessor& p)
    {
        p.ensureFactoryPresetsBuilt();
        return p.factoryPresets;
    }
};

namespace
{
    using Bank = VelmoraTestAccess<FactoryBankTag>;

    // This is the seed of preset 0; preset i is expected to carry firstSeed + i, and the draw
    // tests rebuild presets from these seeds.
    constexpr juce::int64 firstSeed = 10735617;

    struct NameAndCategory
    {
        const char* name;
        const char* category;
    };

    // The whole bank in order, as the browser lists it.
    const NameAndCategory expectedBank[] = {
        { "Ethereal Horizons", "All Pads" },
        { "Slow Aurora", "Warm Pads" },
        { "Velvet Cloud", "Warm Pads" },
        { "Blue Distance", "Deep Pads" },
        { "Soft Cathedral", "Cinematic" },
        { "Moon Wash", "Air Pads" },
        { "Wide Memory", "Wide Pads" },
        { "Dream Voltage", "Motion Pads" },
        { "Silent Lake", "Deep Pads" },
        { "Chorus Veil", "Wide Pads" },
        { "Glass Horizon", "Air Pads" },
        { "Deep Bloom", "Cinematic" },
        { "Pastel Motion", "Motion Pads" },
        { "Open Air", "Air Pads" },
        { "Floating Chord", "All Pads" },
        { "Nebula Choir", "Cinematic" },
        { "Astral Lantern", "Warm Pads" },
        { "Silver Lantern", "Cinematic" },
        { "Midnight Lantern", "Wide Pads" },
        { "Solar Lantern", "All Pads" },
        { "Frozen Lantern", "Deep Pads" },
        { "Ivory Lantern", "Air Pads" },
        { "Crystal Lantern", "Motion Pads" },
        { "Dusklight Lantern", "Warm Pads" },
        { "Polar Lantern", "Cinematic" },
        { "Astral Current", "Air Pads" },
        { "Silver Current", "Motion Pads" },
        { "Midnight Current", "Warm Pads" },
        { "Solar Current", "Cinematic" },
        { "Frozen Current", "Wide Pads" },
        { "Ivory Current", "All Pads" },
        { "Crystal Current", "Deep Pads" },
        { "Dusklight Current", "Air Pads" },
        { "Polar Current", "Motion Pads" },
        { "Astral Meadow", "All Pads" },
        { "Silver Meadow", "Deep Pads" },
        { "Midnight Meadow", "Air Pads" },
        { "Solar Meadow", "Motion Pads" },
        { "Frozen Meadow", "Warm Pads" },
        { "Ivory Meadow", "Cinematic" },
        { "Crystal Meadow", "Wide Pads" },
        { "Dusklight Meadow", "All Pads" },
        { "Polar Meadow", "Deep Pads" },
        { "Astral Canopy", "Cinematic" },
        { "Silver Canopy", "Wide Pads" },
        { "Midnight Canopy", "All Pads" },
        { "Solar Canopy", "Deep Pads" },
        { "Frozen Canopy", "Air Pads" },
        { "Ivory Canopy", "Motion Pads" },
        { "Crystal Canopy", "Warm Pads" },
        { "Dusklight Canopy", "Cinematic" },
        { "Polar Canopy", "Wide Pads" },
        { "Astral Passage", "Motion Pads" },
        { "Silver Passage", "Warm Pads" },
        { "Midnight Passage", "Cinematic" },
        { "Solar Passage", "Wide Pads" },
        { "Frozen Passage", "All Pads" },
        { "Ivory Passage", "Deep Pads" },
        { "Crystal Passage", "Air Pads" },
        { "Dusklight Passage", "Motion Pads" },
        { "Polar Passage", "Warm Pads" },
        { "Astral Cascade", "Deep Pads" },
        { "Silver Cascade", "Air Pads" },
        { "Midnight Cascade", "Motion Pads" },
        { "Solar Cascade", "Warm Pads" },
        { "Frozen Cascade", "Cinematic" },
        { "Ivory Cascade", "Wide Pads" },
        { "Crystal Cascade", "All Pads" },
        { "Dusklight Cascade", "Deep Pads" },
        { "Polar Cascade", "Air Pads" },
        { "Astral Solstice", "Wide Pads" },
        { "Silver Solstice", "All Pads" },
        { "Midnight Solstice", "Deep Pads" },
        { "Solar Solstice", "Air Pads" },
        { "Frozen Solstice", "Motion Pads" },
        { "Ivory Solstice", "Warm Pads" },
        { "Crystal Solstice", "Cinematic" },
        { "Dusklight Solstice", "Wide Pads" },
        { "Polar Solstice", "All Pads" },
        { "Astral Haze", "Warm Pads" },
        { "Silver Haze", "Cinematic" },
        { "Midnight Haze", "Wide Pads" },
        { "Solar Haze", "All Pads" },
        { "Frozen Haze", "Deep Pads" },
        { "Ivory Haze", "Air Pads" },
        { "Crystal Haze", "Motion Pads" },
        { "Dusklight Haze", "Warm Pads" },
        { "Polar Haze", "Cinematic" },
        { "Astral Orbit", "Air Pads" },
        { "Silver Orbit", "Motion Pads" },
        { "Midnight Orbit", "Warm Pads" },
        { "Solar Orbit", "Cinematic" },
        { "Frozen Orbit", "Wide Pads" },
        { "Ivory Orbit", "All Pads" },
        { "Crystal Orbit", "Deep Pads" },
        { "Dusklight Orbit", "Air Pads" },
        { "Polar Orbit", "Motion Pads" },
        { "Astral Silhouette", "All Pads" },
        { "Silver Silhouette", "Deep Pads" },
    };

    // The dump has one line per field per preset: the index, the field name and the formatted
    // value, separated by tabs. Lines run in bank order and in forEachPresetField's field order.
    // The golden file holds exactly this text, and two dumps are equal only if every field of the
    // two banks prints the same.
    std::string dumpBank (const std::vector<PresetData>& bank)
    {
        std::string text;
        for (size_t i = 0; i < bank.size(); ++i)
            velmora::test::forEachPresetField (bank[i], [&] (const char* field, const auto& value)
            {
                text += std::to_string (i) + "\t" + field + "\t" + velmora::test::formatField (value) + "\n";
            });
        return text;
    }

    // A fresh generator from the same seed is stepped with nextInt until its seed matches the one
    // afterwards has reached, and the number of steps is returned. If no match is found within
    // 1000 steps, the result is -1.
    int drawsTaken (juce::int64 seed, juce::Random& afterwards)
    {
        juce::Random replay (seed);
        for (int draws = 0; draws < 1000; ++draws)
        {
            // The seeds are compared before stepping, so a generator that was never drawn from
            // gives 0.
            if (replay.getSeed() == afterwards.getSeed())
                return draws;
            replay.nextInt();
        }
        return -1;
    }
}

TEST (FactoryBank, MatchesTheGoldenFileByteForByte)
{
    VelmoraAudioProcessor processor;
    const auto actual = dumpBank (Bank::bank (processor));

    // VELMORA_TEST_DATA_DIR comes from the build as a path string. The file is read as raw bytes,
    // so line endings and trailing whitespace are compared too.
    const juce::File golden (juce::String (VELMORA_TEST_DATA_DIR) + "/factory-bank.tsv");
    juce::MemoryBlock expected;
    // A missing file leaves expectedText empty; because this is EXPECT rather than ASSERT, the
    // comparison below still fails and writes the regenerated bank out.
    EXPECT_TRUE (golden.loadFileAsData (expected)) << "missing " << golden.getFullPathName();
    const std::string expectedText (static_cast<const char*> (expected.getData()), expected.getSize());

    if (actual != expectedText)
    {
        // Leave the regenerated bank where a reviewer can diff it.
        const auto actualFile = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                    .getChildFile ("factory-bank.actual.tsv");
        // The regenerated bank goes to the system temp folder under a fixed name, replacing any
        // earlier run's file.
        actualFile.replaceWithData (actual.data(), actual.size());
        FAIL() << "the regenerated bank differs from " << golden.getFullPathName()
               << "; it was written to " << actualFile.getFullPathName();
    }
}

TEST (FactoryBank, NamesCategoriesAndSeedsInBankOrder)
{
    VelmoraAudioProcessor processor;
    const auto& bank = Bank::bank (processor);
    // The table must list exactly as many presets as the bank holds, and both count getters must
    // agree at 99.
    ASSERT_EQ (bank.size(), std::size (expectedBank));
    EXPECT_EQ (processor.getBuiltInFactoryPresetCount(), 99);
    EXPECT_EQ (processor.getNumFactoryPresets(), 99);

    std::map<juce::String, int> perCategory;
    for (size_t i = 0; i < bank.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (bank[i].name, expectedBank[i].name);
        EXPECT_EQ (bank[i].category, expectedBank[i].category);
        // Seeds run consecutively, so preset 98 carries firstSeed + 98.
        EXPECT_EQ (bank[i].seed, firstSeed + (juce::int64) i);
        ++perCategory[bank[i].category];
    }

    // The seven category totals add to 15 + 15 + 4 × 14 + 13 = 99, so every preset falls in one of
    // them.
    const std::map<juce::String, int> expectedTotals {
        { "Cinematic", 15 }, { "Air Pads", 15 }, { "All Pads", 14 }, { "Warm Pads", 14 },
        { "Deep Pads", 14 }, { "Motion Pads", 14 }, { "Wide Pads", 13 },
    };
    EXPECT_EQ (perCategory, expectedTotals);
}

TEST (FactoryBank, ValuesStatedForSpecificPresets)
{
    struct Case { int index; const char* field; const char* value; };
    const Case cases[] = {
        { 0, "orvane", "0.6924662" }, { 0, "mirrel", "0.4290165" }, { 0, "tone", "0.7356757" },
        { 0, "motion", "0.4932226" }, { 0, "depth", "0.9" }, { 0, "width", "0.8727268" },
        { 0, "space", "0.6416646" }, { 0, "air", "0.698462" }, { 0, "warmth", "0.5218108" },
        { 0, "gain", "0.8221785" }, { 0, "unisonVoices", "8" }, { 0, "unisonSpread", "25.42423" },
        { 0, "waveType", "0" }, { 0, "osc2WaveType", "2" }, { 0, "osc2Coarse", "7" },
        { 0, "delayEnabled", "0" }, { 0, "delayTime", "0.46" }, { 0, "delayFeedback", "0.28" },
        { 0, "delayMix", "0.12" }, { 0, "lfo2Enabled", "0" }, { 0, "lfo2Rate", "0.15" }, { 0, "lfo2Depth", "0" },
        { 0, "ensemble", "1" }, { 0, "ensembleAmount", "0.6211646" },
        { 0, "dimension", "1" }, { 0, "dimensionAmount", "0.4853874" },
        { 0, "breathe", "0" }, { 0, "infinite", "0" }, { 0, "chorusAmount", "0.9413737" },
        { 0, "reverbAmount", "0.7464566" }, { 0, "sparkleAmount", "0.4860944" }, { 0, "glowAmount", "0.505675" },
        { 0, "auraCharacter", "0" }, { 0, "auraAmount", "0.4116376" }, { 0, "auraRate", "0.112683" },
        { 0, "voiceVariation", "0.36971" }, { 0, "filterSlope", "0" },

        { 1, "unisonVoices", "4" }, { 1, "waveType", "3" }, { 1, "osc2Coarse", "12" },
        { 1, "motion", "0.8044412" }, { 1, "breathe", "1" }, { 1, "lfo2Enabled", "1" }, { 1, "lfo2Target", "1" },
        { 1, "lfo2Rate", "0.09200336" }, { 1, "lfo2Depth", "0.04129671" },
        { 1, "ensemble", "0" }, { 1, "ensembleAmount", "0" }, { 1, "dimension", "1" },
        { 1, "dimensionAmount", "0.3008523" }, { 1, "chorusAmount", "1" }, { 1, "auraCharacter", "1" },

        { 15, "delayEnabled", "1" }, { 15, "delayTime", "0.376458" }, { 15, "delayFeedback", "0.3299793" },
        { 15, "delayMix", "0.1588278" }, { 15, "mirrel", "0.935994" }, { 15, "infinite", "0" }, { 15, "breathe", "1" },

        { 98, "orvane", "0.2268159" }, { 98, "tone", "0.2035039" }, { 98, "warmth", "0.8677225" },
        { 98, "gain", "0.8239343" }, { 98, "unisonVoices", "4" }, { 98, "ensemble", "1" },
        { 98, "ensembleAmount", "0.5869632" }, { 98, "dimension", "0" }, { 98, "dimensionAmount", "0" },
    };

    VelmoraAudioProcessor processor;
    const auto& bank = Bank::bank (processor);
    ASSERT_EQ (bank.size(), 99u);

    // Values are compared as the text fieldText gives, so floats that agree in every printed digit
    // would pass; the two exact checks below close that gap for the fixed constants.
    for (const auto& c : cases)
        EXPECT_EQ (fieldText (bank[(size_t) c.index], c.field, true), c.value) << "preset " << c.index << " " << c.field;

    // Exact single-precision constants, not merely seven equal digits.
    EXPECT_EQ (bank[0].depth, 0.9f);
    EXPECT_EQ (bank[1].chorusAmount, 1.0f);
}

TEST (FactoryBank, CountsAndInvariantsOverTheWholeBank)
{
    VelmoraAudioProcessor processor;
    const auto& bank = Bank::bank (processor);

    // Switch fields are summed as 0 or 1 to count the presets with each one on.
    int eightVoices = 0, delay = 0, lfo2 = 0, ensemble = 0, dimension = 0, breathe = 0, infinite = 0;
    for (const auto& p : bank)
    {
        SCOPED_TRACE (p.name);
        eightVoices += p.unisonVoices == 8;
        delay += p.delayEnabled;
        lfo2 += p.lfo2Enabled;
        ensemble += p.ensemble;
        dimension += p.dimension;
        breathe += p.breathe;
        infinite += p.infinite;

        EXPECT_GE (p.warmth, 0.35000002f);
        // Exact float equality means depth must be one of these two constants, not merely close to
        // one of them.
        EXPECT_TRUE (p.depth == 0.55f || p.depth == 0.9f) << p.depth;
        EXPECT_GE (p.auraRate, 0.008f);
        EXPECT_LE (p.auraRate, 0.22f);
        EXPECT_EQ (p.filterSlope, 0);
    }

    // These are totals over all 99 presets; no factory preset turns infinite on.
    EXPECT_EQ (eightVoices, 40);
    EXPECT_EQ (delay, 54);
    EXPECT_EQ (lfo2, 35);
    EXPECT_EQ (ensemble, 66);
    EXPECT_EQ (dimension, 85);
    EXPECT_EQ (breathe, 6);
    EXPECT_EQ (infinite, 0);
}

TEST (FactoryBank, EachPresetTakesExactlyTheDrawsItsBranchesCallFor)
{
    // Stated totals first, then every preset against the branch rules: an
    // extra or a missing conditional draw shifts all later values.
    for (const auto& [seed, expected] : { std::pair<juce::int64, int> { firstSeed, 56 }, { firstSeed + 1, 59 } })
    {
        // Each preset is made from a generator seeded with its own seed, and drawsTaken then
        // checks how far that generator moved.
        juce::Random random (seed);
        velmora::makeInspiredFactoryPreset (random, seed, "x", "y");
        EXPECT_EQ (drawsTaken (seed, random), expected) << seed;
    }

    for (juce::int64 i = 0; i < 99; ++i)
    {
        const auto seed = firstSeed + i;
        juce::Random random (seed);
        const auto p = velmora::makeInspiredFactoryPreset (random, seed, "x", "y");

        // The base is 54 unconditional draws, where the 17 equals the count the hidden-layer test
        // checks, plus the draws of each conditional branch taken. Preset 0 traced: delay and LFO
        // 2 are off (0), eight voices (0), ensemble on (1), width 0.8727 above 0.68 (0), dimension
        // on (1), motion 0.493 and mirrel 0.429 (0). That gives 56, the stated total above.
        int expected = 37 + 17;
        expected += p.delayEnabled ? 3 : 0;
        expected += p.lfo2Enabled ? 2 : 0;
        expected += (p.unisonVoices > 7 ? 0 : 1) + (p.ensemble ? 1 : 0);
        expected += (p.delayEnabled || p.width > 0.68f ? 0 : 1) + (p.dimension ? 1 : 0);
        expected += p.motion > 0.58f ? 1 : 0;
        expected += p.mirrel > 0.76f ? 1 : 0;
        EXPECT_EQ (drawsTaken (seed, random), expected) << "preset " << i;
    }
}

TEST (FactoryBank, HiddenLayersDrawSeventeenValuesFromTheCallersGenerator)
{
    struct Case { juce::int64 seed; float macro; };
    // The seeds include 1, the first factory seed and a negative value, and every macro is set to
    // 0, 0.5 or 1. The draw count must be 17 for each of them, and auraCharacter must land in 0 to
    // 3.
    const Case cases[] = { { 1, 0.0f }, { 10735617, 0.5f }, { -42, 1.0f } };

    // One processor serves all cases; only the record and the generator are fresh each time.
    VelmoraAudioProcessor processor;
    for (const auto& c : cases)
    {
        PresetData p;
        p.orvane = p.mirrel = p.tone = p.motion = p.depth = p.width = p.space = p.air = p.warmth = c.macro;

        juce::Random random (c.seed);
        processor.configureHiddenPadLayers (p, random);
        EXPECT_EQ (drawsTaken (c.seed, random), 17) << c.seed;
        EXPECT_GE (p.auraCharacter, 0);
        EXPECT_LE (p.auraCharacter, 3);
    }
}

TEST (FactoryBank, IsTheSameInEveryProcessorAndBuiltOnce)
{
    VelmoraAudioProcessor first, second;
    // The data pointer is taken first and must not move after getFactoryCategories and
    // loadFactoryPreset (42), so neither call rebuilds or reallocates the bank.
    const auto* before = Bank::bank (first).data();

    first.getFactoryCategories();
    first.loadFactoryPreset (42);
    EXPECT_EQ (Bank::bank (first).data(), before);
    // A separate processor must produce a dump identical in every field.
    EXPECT_EQ (dumpBank (Bank::bank (first)), dumpBank (Bank::bank (second)));
}
