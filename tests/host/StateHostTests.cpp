/*
 * Saves, edits and reopens projects through the ProjectState helpers to check how the module's
 * state survives the round trip: its VELMORA_PRESET record, the factoryPresetIndex attribute and
 * the PARAM children's values. Each test loads fresh instances, rewrites the XML a save produced,
 * and opens it with openProject or openProjectWithPluginBytes. It then compares what a second save
 * and a rendered chord show. The hostile cases check that malformed, oversized or non-numeric
 * input either leaves the instance as it was, or is accepted and then saved back byte for byte.
 */
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "HostHarness.h"
#include "ProjectState.h"
#include "StateBlob.h"

using namespace velmora::host;

namespace
{
    // Three notes at velocity 100, all at sample 0, rendered for 40 blocks of 512; every test in
    // this file measures or compares this buffer.
    juce::AudioBuffer<float> playChord (juce::AudioPluginInstance& instance)
    {
        juce::MidiBuffer midi;
        for (int note : { 48, 55, 64 })
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        return render (instance, 40, 512, midi);
    }

    // Exact float equality per sample, with any size mismatch counting as different; used where
    // the same state and seed must give identical output.
    bool sameAudio (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
            return false;
        for (int c = 0; c < a.getNumChannels(); ++c)
            for (int i = 0; i < a.getNumSamples(); ++i)
                if (a.getSample (c, i) != b.getSample (c, i))
                    return false;
        return true;
    }

    bool allFinite (const juce::AudioBuffer<float>& buffer)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (! std::isfinite (buffer.getSample (c, i)))
                    return false;
        return true;
    }

    // The values a generated record could hold, in the record's own attribute names.
    const std::pair<const char*, const char*> generatedRecord[] = {
        { "name", "Glass Horizon 1" }, { "category", "All Pads" }, { "seed", "-4242424242424" },
        { "waveType", "2" }, { "osc2Coarse", "-12" }, { "unisonVoices", "8" }, { "cutoff", "1234.5" },
        { "attack", "0.25" }, { "release", "2.0" }, { "resonance", "0.375" }, { "delayEnabled", "1" },
        { "delayTime", "0.5" }, { "delayFeedback", "0.25" }, { "delayMix", "0.125" }, { "lfo2Enabled", "1" },
        { "auraCharacter", "3" }, { "filterSlope", "0" },
        { "currentPresetName", "Glass Horizon 1" }, { "currentPresetCategory", "All Pads" },
        { "currentPresetIsFactory", "0" },
    };
}

TEST (StateHost, ProjectSavedOnAGeneratedSoundReopensWithTheSameRecord)
{
    auto original = loadInstance();
    ASSERT_NE (original, nullptr);
    auto project = saveProject (*original);
    ASSERT_NE (project.plugin, nullptr);
    ASSERT_EQ (project.plugin->getTagName(), "Parameters");
    auto* record = savedRecord (project);
    ASSERT_NE (record, nullptr);
    // A fresh instance saves a record with 95 attributes, so a change in the record's layout fails
    // here first.
    EXPECT_EQ (record->getNumAttributes(), 95);

    // Put the instance on a generated sound, with a macro moved after it.
    for (const auto& [attribute, value] : generatedRecord)
        record->setAttribute (attribute, value);
    // The index is set to -1 along with the record edits, so the project holds no factory preset
    // index.
    project.plugin->setAttribute ("factoryPresetIndex", -1);
    // Space, index 6 in the host's order, is written after the record; the checks below then see
    // this value rather than whatever the record alone would give.
    project.plugin->getChildByAttribute ("id", "space")->setAttribute ("value", 0.2);
    openProject (*original, project);

    // Save that project and open it in a new instance.
    const auto saved = saveProject (*original);
    ASSERT_NE (savedRecord (saved), nullptr);
    // Passing false ignores attribute order, so the saved record must hold exactly the edited
    // values.
    EXPECT_TRUE (savedRecord (saved)->isEquivalentTo (record, false));
    // 99 is the fallback, so a missing attribute fails instead of passing as -1.
    EXPECT_EQ (saved.plugin->getIntAttribute ("factoryPresetIndex", 99), -1);

    auto reopened = loadInstance();
    ASSERT_NE (reopened, nullptr);
    openProject (*reopened, saved);

    const auto again = saveProject (*reopened);
    ASSERT_NE (savedRecord (again), nullptr);
    EXPECT_TRUE (savedRecord (again)->isEquivalentTo (savedRecord (saved), false))
        << savedRecord (again)->toString().toStdString();
    EXPECT_EQ (again.plugin->getIntAttribute ("factoryPresetIndex", 99), -1);
    EXPECT_NEAR (reopened->getParameters()[6]->getValue(), 0.2f, 1.0e-6f);
    // All 23 values match exactly between the instance that took the edits and the fresh one
    // reopened from its save.
    for (int i = 0; i < 23; ++i)
        EXPECT_EQ (reopened->getParameters()[i]->getValue(), original->getParameters()[i]->getValue()) << "parameter " << i;

}

TEST (StateHost, ReopenedProjectPlaysTheSavedRecord)
{
    auto original = loadInstance();
    ASSERT_NE (original, nullptr);
    auto project = saveProject (*original);
    auto* record = savedRecord (project);
    ASSERT_NE (record, nullptr);

    for (const auto& [attribute, value] : generatedRecord)
        record->setAttribute (attribute, value);

    // The engine reseeds its noise sources from the clock whenever the sound
    // changes, so silence them (the classic mode has no breath noise): what
    // remains follows from the record and its seed alone.
    for (const char* field : { "whiteNoiseMix", "pinkNoiseMix", "airTextureAmount" })
        record->setAttribute (field, 0.0);
    record->setAttribute ("unisonRandomPhaseEnabled", 1);
    project.plugin->getChildByAttribute ("id", "sparkleAmount")->setAttribute ("value", 0.0);
    project.plugin->getChildByAttribute ("id", "tovrakMode")->setAttribute ("value", 1.0);

    auto otherSeed = saveProject (*original);
    // A copy of the edited plug-in XML with only the seed changed; the host blob and the wrapper
    // tail come from a fresh save.
    otherSeed.plugin = std::make_unique<juce::XmlElement> (*project.plugin);
    savedRecord (otherSeed)->setAttribute ("seed", "987654321");

    std::vector<juce::AudioBuffer<float>> heard;
    // The same project twice and then otherSeed, each in a new instance: the first two must match
    // and the third must differ.
    for (const auto* state : { &project, &project, &otherSeed })
    {
        auto instance = loadInstance();
        ASSERT_NE (instance, nullptr);
        openProject (*instance, *state);
        heard.push_back (playChord (*instance));
    }

    EXPECT_TRUE (allFinite (heard[0]));
    // Requiring some level first keeps two silent buffers from passing the comparison.
    EXPECT_GT (heard[0].getMagnitude (0, heard[0].getNumSamples()), 1.0e-3f);
    EXPECT_TRUE (sameAudio (heard[0], heard[1]));

    // The seed is the one thing no parameter carries: it must reach the engine.
    EXPECT_FALSE (sameAudio (heard[0], heard[2]));
}

TEST (StateHost, ProjectWithoutARecordKeepsTheCurrentSound)
{
    auto original = loadInstance();
    ASSERT_NE (original, nullptr);
    auto project = saveProject (*original);
    ASSERT_NE (savedRecord (project), nullptr);
    // A copy is kept because deleting the record elements below frees the element savedRecord
    // returned.
    const juce::XmlElement factoryRecord (*savedRecord (project));

    // No record, but index 12 and Warmth at 0.75: reopened, the instance must keep both values and
    // save the same record a fresh instance saves.
    project.plugin->deleteAllChildElementsWithTagName ("VELMORA_PRESET");
    project.plugin->setAttribute ("factoryPresetIndex", 12);
    project.plugin->getChildByAttribute ("id", "warmth")->setAttribute ("value", 0.75);

    auto reopened = loadInstance();
    ASSERT_NE (reopened, nullptr);
    openProject (*reopened, project);

    const auto again = saveProject (*reopened);
    EXPECT_EQ (again.plugin->getIntAttribute ("factoryPresetIndex", 99), 12);
    // Index 8 is Warmth in the host's order.
    EXPECT_NEAR (reopened->getParameters()[8]->getValue(), 0.75f, 1.0e-6f);
    ASSERT_NE (savedRecord (again), nullptr);
    EXPECT_TRUE (savedRecord (again)->isEquivalentTo (&factoryRecord, false));
}

TEST (StateHost, NonNumbersInAProjectLeaveAPlayableInstance)
{
    auto original = loadInstance();
    ASSERT_NE (original, nullptr);
    auto project = saveProject (*original);
    ASSERT_NE (savedRecord (project), nullptr);

    // The text "nan" goes into four PARAM values and four record fields, none of which can be read
    // as a number.
    for (const char* id : { "orvane", "space", "glowAmount", "output" })
        project.plugin->getChildByAttribute ("id", id)->setAttribute ("value", "nan");
    for (const char* field : { "cutoff", "gain", "attack", "reverbSize" })
        savedRecord (project)->setAttribute (field, "nan");

    auto reopened = loadInstance();
    ASSERT_NE (reopened, nullptr);
    openProject (*reopened, project);

    for (int i = 0; i < 23; ++i)
        EXPECT_TRUE (std::isfinite (reopened->getParameters()[i]->getValue())) << "parameter " << i;
    // Space falls back to its default of 0.5 when its stored value is not a number.
    EXPECT_NEAR (reopened->getParameters()[6]->getValue(), 0.5f, 1.0e-6f); // space, at its default

    const auto heard = playChord (*reopened);
    EXPECT_TRUE (allFinite (heard));
    EXPECT_GT (heard.getMagnitude (0, heard.getNumSamples()), 1.0e-3f);
}

TEST (StateHost, HostileProjectsLeaveTheInstanceAsItWas)
{
    auto instance = loadInstance();
    ASSERT_NE (instance, nullptr);
    auto project = saveProject (*instance);
    ASSERT_NE (project.plugin, nullptr);
    // Space moves to 0.125 after the first save, so any hostile project that did get restored
    // would show as a difference from before.
    instance->getParameters()[6]->setValueNotifyingHost (0.125f); // Space, so that a restore would show
    render (*instance, 1, 512);
    const auto before = saveProject (*instance);
    // text is the real plug-in XML on one line without a header; body is everything after
    // "<Parameters " and closing is everything before "</Parameters>", so each case can wrap or
    // extend real state.
    const auto text = project.plugin->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    const auto body = text.fromFirstOccurrenceOf ("<Parameters ", false, false);
    const auto closing = text.upToLastOccurrenceOf ("</Parameters>", false, false);

    struct Case { const char* what; juce::String text; };
    const Case cases[] = {
        { "self-referring entity", "<!DOCTYPE Parameters [<!ENTITY a \"x&a;\">]><Parameters extra=\"&a;\" " + body },
        { "internal entity expanded thousands of times",
          "<!DOCTYPE Parameters [<!ENTITY b \"bbbbbbbbbbbbbbbb\">]><Parameters extra=\""
              + juce::String::repeatedString ("&b;", 5000) + "\" " + body },
        { "nesting tens of thousands deep",
          closing + juce::String::repeatedString ("<a>", 50000) + juce::String::repeatedString ("</a>", 50000) + "</Parameters>" },
        { "very many ampersands", closing + "<x v=\"" + juce::String::repeatedString ("&", 500000) + "\"/></Parameters>" },
        { "a parameter with a repeated attribute",
          text.replace ("<PARAM id=\"space\" value=\"", "<PARAM id=\"space\" value=\"0.9\" value=\"") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The bytes from stateBlobOf take the place of the plug-in's state inside the host blob,
        // keeping the project's wrapper tail.
        openProjectWithPluginBytes (*instance, project, velmora::test::stateBlobOf (c.text));

        const auto after = saveProject (*instance);
        ASSERT_NE (after.plugin, nullptr);
        // All cases run on one instance, so a case that changed its state would also fail every
        // case after it.
        EXPECT_TRUE (after.plugin->isEquivalentTo (before.plugin.get(), false));

        const auto heard = playChord (*instance);
        EXPECT_TRUE (allFinite (heard));
        EXPECT_LT (heard.getMagnitude (0, heard.getNumSamples()), 1.0f);
    }
}

TEST (StateHost, HostileGainInAProjectStaysBelowFullScale)
{
    auto original = loadInstance();
    ASSERT_NE (original, nullptr);
    auto project = saveProject (*original);
    ASSERT_NE (savedRecord (project), nullptr);

    // Gains of 1000, 1e30 and 3.4e38, the last close to the largest float, written into the
    // record; output must stay audible and below 1.
    for (const char* gain : { "1000", "1e30", "3.4e38" })
    {
        SCOPED_TRACE (gain);
        savedRecord (project)->setAttribute ("gain", gain);

        auto instance = loadInstance();
        ASSERT_NE (instance, nullptr);
        openProject (*instance, project);
        auto heard = playChord (*instance);
        EXPECT_TRUE (allFinite (heard));
        EXPECT_GT (heard.getMagnitude (0, heard.getNumSamples()), 1.0e-3f);
        EXPECT_LT (heard.getMagnitude (0, heard.getNumSamples()), 1.0f);

        // Saved and reopened, the project keeps its record and its level.
        const auto saved = saveProject (*instance);
        ASSERT_NE (savedRecord (saved), nullptr);
        // The gains are compared as parsed floats, so a different text form of the same number
        // still passes.
        EXPECT_EQ (savedRecord (saved)->getStringAttribute ("gain").getFloatValue(), juce::String (gain).getFloatValue());
        auto reopened = loadInstance();
        ASSERT_NE (reopened, nullptr);
        openProject (*reopened, saved);
        heard = playChord (*reopened);
        EXPECT_TRUE (allFinite (heard));
        EXPECT_LT (heard.getMagnitude (0, heard.getNumSamples()), 1.0f);
    }
}

TEST (StateHost, NonNumbersFromTheHostNeverReachTheProject)
{
    auto instance = loadInstance();
    ASSERT_NE (instance, nullptr);

    // Space, Output and Chorus, set to what the VST3 contract forbids.
    for (const int index : { 6, 9, 18 })
        instance->getParameters()[index]->setValue (std::numeric_limits<float>::quiet_NaN());
    const auto heard = playChord (*instance);
    EXPECT_TRUE (allFinite (heard));
    EXPECT_GT (heard.getMagnitude (0, heard.getNumSamples()), 1.0e-3f);

    const auto saved = saveProject (*instance);
    ASSERT_NE (saved.plugin, nullptr);
    for (const auto* param : saved.plugin->getChildWithTagNameIterator ("PARAM"))
        EXPECT_TRUE (std::isfinite (param->getDoubleAttribute ("value"))) << param->getStringAttribute ("id");
    // Space and Chorus come back as 0.5 and 1.0 in the saved PARAMs, not as NaN.
    EXPECT_EQ (saved.plugin->getChildByAttribute ("id", "space")->getDoubleAttribute ("value"), 0.5);
    EXPECT_EQ (saved.plugin->getChildByAttribute ("id", "chorus")->getDoubleAttribute ("value"), 1.0);
}

TEST (StateHost, AcceptedHostileProjectsReopenAsTheyWereSaved)
{
    auto original = loadInstance();
    ASSERT_NE (original, nullptr);
    const auto base = saveProject (*original);
    ASSERT_NE (savedRecord (base), nullptr);

    // Once in the project, which then names the current preset after the
    // record: the module writes the name twice.
    const auto setName = [] (juce::XmlElement& state, const juce::String& name)
    {
        state.getChildByName ("VELMORA_PRESET")->setAttribute ("name", name);
        state.getChildByName ("VELMORA_PRESET")->removeAttribute ("currentPresetName");
    };
    const auto nonAscii = juce::String (juce::CharPointer_UTF8 ("\xc3\xa9\xe0\xa5\x90\xf0\x9f\x98\x80"));

    struct Case { const char* what; std::function<void (juce::XmlElement&)> edit; };
    const Case cases[] = {
        { "a name of 450 '='", [&] (auto& s) { setName (s, juce::String::repeatedString ("=", 450)); } },
        { "a name of 900 characters outside ASCII", [&] (auto& s) { setName (s, juce::String::repeatedString (nonAscii, 300)); } },
        { "40 unknown child elements and one parameter", [] (auto& s)
          {
              // Renaming first and deleting afterwards keeps the loop over the PARAM children
              // valid; only Space survives.
              for (auto* param : s.getChildWithTagNameIterator ("PARAM"))
                  if (param->getStringAttribute ("id") != "space")
                      param->setTagName ("GONE");
              s.deleteAllChildElementsWithTagName ("GONE");
              for (int i = 0; i < 40; ++i)
                  s.createNewChildElement ("Extra")->setAttribute ("n", i);
          } },
        { "a root with 128 attributes, none of them the preset index", [] (auto& s)
          {
              s.removeAttribute ("factoryPresetIndex");
              // Attributes are added until the root holds 128, whatever count it started with.
              for (int i = 0; s.getNumAttributes() < 128; ++i)
                  s.setAttribute ("extra" + juce::String (i), "==");
          } },
        { "a name of 600 kB", [&] (auto& s) { setName (s, juce::String::repeatedString ("a", 600000)); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ProjectState project;
        // Each case starts from its own copy of base, so one case's edits never reach the next.
        project.plugin = std::make_unique<juce::XmlElement> (*base.plugin);
        project.host = std::make_unique<juce::XmlElement> (*base.host);
        project.wrapperTail = base.wrapperTail;
        c.edit (*project.plugin);
        // Space at 0.2 and the seed -77 are written after the edit as markers; finding the seed in
        // the next save shows the project was accepted.
        project.plugin->getChildByAttribute ("id", "space")->setAttribute ("value", 0.2);
        savedRecord (project)->setAttribute ("seed", "-77");

        auto accepting = loadInstance();
        ASSERT_NE (accepting, nullptr);
        openProject (*accepting, project);
        const auto saved = saveProject (*accepting);
        ASSERT_NE (savedRecord (saved), nullptr);
        ASSERT_EQ (savedRecord (saved)->getStringAttribute ("seed"), "-77") << "the project was refused";
        ASSERT_FALSE (saved.pluginBytes.isEmpty());

        // Reopened from exactly the bytes saved, in a new instance.
        auto reopening = loadInstance();
        ASSERT_NE (reopening, nullptr);
        // Reopened from pluginBytes exactly as saved; the save that follows must produce the same
        // bytes again.
        openProjectWithPluginBytes (*reopening, saved, saved.pluginBytes);
        const auto again = saveProject (*reopening);

        EXPECT_TRUE (again.pluginBytes == saved.pluginBytes);
        ASSERT_NE (savedRecord (again), nullptr);
        EXPECT_TRUE (savedRecord (again)->isEquivalentTo (savedRecord (saved), false));
        EXPECT_NEAR (reopening->getParameters()[6]->getValue(), 0.2f, 1.0e-6f);
        // All 23 values match exactly between the accepting instance and the reopened one.
        for (int i = 0; i < 23; ++i)
            EXPECT_EQ (reopening->getParameters()[i]->getValue(), accepting->getParameters()[i]->getValue()) << "parameter " << i;
    }
}
