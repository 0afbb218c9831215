/*
 * Checks that preparing the processor copies a preset record into the live DSP objects, with every
 * setting forced into a usable range. Each test fills a PresetData record and pushes it through
 * prepareWith. It then reads the resulting noise filter, voice filters, envelopes, reverb and
 * chorus back through the Seam and VoiceEngine accessors. Out-of-range, negative and NaN inputs
 * are expected to land on a limit, and the cutoff ceiling also follows the sample rate. The last
 * test plays a note first and then calls the sync directly, so new settings must reach a voice
 * that is already sounding.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "EngineMath.h"
#include "VoiceEngineAccess.h"

namespace
{
    using PresetData = VelmoraPresetData;
    using FilterType = juce::dsp::StateVariableTPTFilterType;

    // Every case that feeds this NaN expects the field's lower limit back, for example 20 Hz for a
    // cutoff, 0.01 for resonance, 0 for reverb size and 0.28 for damping.
    const float notANumber = std::numeric_limits<float>::quiet_NaN();

    // Preparing ends with the sync, so this pushes `record` as the host would.
    void prepareWith (VelmoraAudioProcessor& processor, const PresetData& record, double sampleRate = 48000.0)
    {
        // The record has to be in place before prepareToPlay, because the sync that copies it into
        // the DSP runs as the last step of preparing; every test uses a block size of 256.
        Seam::preset (processor) = record;
        processor.prepareToPlay (sampleRate, 256);
    }

    // What the chorus makes of a fixed test tone after the sync.
    std::vector<float> chorusResponse (const PresetData& record)
    {
        // Each call builds a fresh processor, so two records are compared from the same starting
        // state and the output depends only on the record.
        VelmoraAudioProcessor processor;
        prepareWith (processor, record);
        std::vector<float> response;
        juce::AudioBuffer<float> buffer (2, 256);
        // The test tone is 16 blocks of 256 samples, 4096 in all, of a sine at 0.03 radians per
        // sample, about 229 Hz at the 48 kHz default. The index b * 256 + i carries on across
        // blocks, so the tone has no seams, and both channels get the same input.
        for (int b = 0; b < 16; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (ch, i, std::sin (0.03f * (float) (b * 256 + i)));
            juce::dsp::AudioBlock<float> audio (buffer);
            // Only the chorus runs, in place on the buffer, and the processed channel 0 is kept.
            Seam::chorus (processor).process (juce::dsp::ProcessContextReplacing<float> (audio));
            for (int i = 0; i < 256; ++i)
                response.push_back (buffer.getSample (0, i));
        }
        return response;
    }
}

TEST (EngineSync, NoiseFilterCutoffStaysInRangeAndBelowNyquist)
{
    // Each expected cutoff is the input clamped to at least 20 Hz and at most the smaller of 20
    // kHz and 0.49 times the sample rate. For example, 32000 × 0.49 = 15680 and 22050 × 0.49 =
    // 10804.5, while at 44.1 and 48 kHz the 20 kHz ceiling is the lower one.
    struct Case { double sampleRate; float cutoff; float expected; };
    const Case cases[] = {
        { 48000.0, 5.0f, 20.0f },
        { 48000.0, 50000.0f, 20000.0f },
        { 48000.0, 9000.0f, 9000.0f },
        { 48000.0, -300.0f, 20.0f },
        { 48000.0, notANumber, 20.0f },
        { 44100.0, 20000.0f, 20000.0f },
        { 32000.0, 18000.0f, 15680.0f },
        { 22050.0, 20000.0f, 10804.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.cutoff << " Hz at " << c.sampleRate);
        PresetData record;
        record.noiseFilterCutoff = c.cutoff;
        VelmoraAudioProcessor processor;
        prepareWith (processor, record, c.sampleRate);

        const auto& filter = Seam::noiseFilter (processor);
        EXPECT_EQ (filter.getType(), FilterType::lowpass);
        EXPECT_FLOAT_EQ (filter.getCutoffFrequency(), c.expected);
        // Only the cutoff comes from the record here; in every case the type stays lowpass and the
        // resonance stays 0.7.
        EXPECT_EQ (filter.getResonance(), 0.7f);
    }
}

TEST (EngineSync, VoiceFiltersTakeTypeCutoffAndResonanceFromTheRecord)
{
    // The mode sets the type only for model 0 (0 lowpass, 1 bandpass, 2 highpass), while model 1,
    // mode 7 and model -1 all give lowpass. Resonance has a floor of 0.01 that also catches zero,
    // negative and NaN input, and 4.0 passes unchanged. The cutoff follows the same limits as the
    // noise filter.
    struct Case { double sampleRate; int model; int mode; float cutoff; float resonance;
                  FilterType type; float expectedCutoff; float expectedResonance; };
    const Case cases[] = {
        { 48000.0, 0, 0, 3200.0f, 0.16f, FilterType::lowpass, 3200.0f, 0.16f },
        { 48000.0, 0, 1, 3200.0f, 0.5f, FilterType::bandpass, 3200.0f, 0.5f },
        { 48000.0, 0, 2, 3200.0f, 0.5f, FilterType::highpass, 3200.0f, 0.5f },
        { 48000.0, 1, 2, 3200.0f, 0.5f, FilterType::lowpass, 3200.0f, 0.5f },
        { 48000.0, 1, 1, 3200.0f, 0.5f, FilterType::lowpass, 3200.0f, 0.5f },
        { 48000.0, 0, 7, 3200.0f, 0.5f, FilterType::lowpass, 3200.0f, 0.5f },
        { 48000.0, -1, 1, 3200.0f, 0.5f, FilterType::lowpass, 3200.0f, 0.5f },
        { 48000.0, 0, 0, 3200.0f, 0.0f, FilterType::lowpass, 3200.0f, 0.01f },
        { 48000.0, 0, 0, 3200.0f, -1.0f, FilterType::lowpass, 3200.0f, 0.01f },
        { 48000.0, 0, 0, 3200.0f, 0.005f, FilterType::lowpass, 3200.0f, 0.01f },
        { 48000.0, 0, 0, 3200.0f, notANumber, FilterType::lowpass, 3200.0f, 0.01f },
        { 48000.0, 0, 0, 3200.0f, 4.0f, FilterType::lowpass, 3200.0f, 4.0f },
        { 48000.0, 0, 0, -50.0f, 0.5f, FilterType::lowpass, 20.0f, 0.5f },
        { 48000.0, 0, 0, 0.0f, 0.5f, FilterType::lowpass, 20.0f, 0.5f },
        { 48000.0, 0, 0, notANumber, 0.5f, FilterType::lowpass, 20.0f, 0.5f },
        { 48000.0, 0, 0, 30000.0f, 0.5f, FilterType::lowpass, 20000.0f, 0.5f },
        { 44100.0, 0, 0, 20000.0f, 0.5f, FilterType::lowpass, 20000.0f, 0.5f },
        { 32000.0, 0, 0, 20000.0f, 0.5f, FilterType::lowpass, 15680.0f, 0.5f },
        { 22050.0, 0, 2, 20000.0f, 0.5f, FilterType::highpass, 10804.5f, 0.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "model " << c.model << " mode " << c.mode << " cutoff " << c.cutoff
                                         << " resonance " << c.resonance << " at " << c.sampleRate);
        PresetData record;
        record.filterModel = c.model;
        record.filterMode = c.mode;
        record.cutoff = c.cutoff;
        record.resonance = c.resonance;
        VelmoraAudioProcessor processor;
        prepareWith (processor, record, c.sampleRate);

        // Both filters of every voice must carry the same settings, and ASSERT ends the test at
        // the first mismatch.
        for (auto& voice : Seam::voices (processor))
            for (const auto* filter : { &voice.filterA, &voice.filterB })
            {
                ASSERT_EQ (filter->getType(), c.type);
                ASSERT_FLOAT_EQ (filter->getCutoffFrequency(), c.expectedCutoff);
                ASSERT_EQ (filter->getResonance(), c.expectedResonance);
            }
    }
}

TEST (EngineSync, BrightPresetAtLowSampleRatesLeavesTheVoiceFiltersStable)
{
    // At these rates a 20 kHz cutoff would lie above Nyquist, so after the 0.49 × rate clamp the
    // two filters in series must stay bounded.
    for (const double sampleRate : { 22050.0, 32000.0 })
    {
        SCOPED_TRACE (sampleRate);
        PresetData record;
        record.cutoff = 20000.0f;
        record.resonance = 0.7f;
        VelmoraAudioProcessor processor;
        prepareWith (processor, record, sampleRate);

        auto& voice = Seam::voices (processor)[0];
        // Seeded noise makes the run repeatable: 8192 inputs in -1 to 1 pass through filterA and
        // then filterB, and the largest output magnitude must be finite and below 4.
        juce::Random noise (1);
        float peak = 0.0f;
        for (int i = 0; i < 8192; ++i)
        {
            const float input = 2.0f * noise.nextFloat() - 1.0f;
            peak = std::max (peak, std::abs (voice.filterB.processSample (0, voice.filterA.processSample (0, input))));
        }
        EXPECT_TRUE (std::isfinite (peak));
        EXPECT_LT (peak, 4.0f);
    }
}

TEST (EngineSync, EnvelopeSettingsArePushedUnscaledIntoEveryVoice)
{
    struct Case { float attack, decay, sustain, release; };
    const Case cases[] = {
        { 1.35f, 1.2f, 0.86f, 3.2f },
        { 0.0f, 2.5f, 0.3f, 40.0f },
        { 25.0f, 0.0f, 1.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attack);
        PresetData record;
        record.attack = c.attack;
        record.decay = c.decay;
        record.sustain = c.sustain;
        record.release = c.release;
        VelmoraAudioProcessor processor;
        prepareWith (processor, record);

        // Times and sustain must appear unchanged in ampBase, filterBase and both live envelopes.
        // The cases include zero times and a 40 second release.
        const juce::ADSR::Parameters expected { c.attack, c.decay, c.sustain, c.release };
        for (const auto& voice : Seam::voices (processor))
        {
            ASSERT_TRUE (sameEnvelopeSettings (voice.ampBase, expected));
            ASSERT_TRUE (sameEnvelopeSettings (voice.filterBase, expected));
            ASSERT_TRUE (sameEnvelopeSettings (voice.ampEnvelope.getParameters(), expected));
            ASSERT_TRUE (sameEnvelopeSettings (voice.filterEnvelope.getParameters(), expected));
        }
    }
}

TEST (EngineSync, ReverbSettingsAreClampedToTheirRange)
{
    struct Case { float size, damp, expectedSize, expectedDamp; };
    // Room size is clamped to 0..1, with NaN giving 0, and damping to 0.28..1, with NaN giving
    // 0.28. The mix fields stay fully wet, no dry, full width and no freeze whatever the record
    // holds.
    const Case cases[] = {
        { 0.78f, 0.48f, 0.78f, 0.48f },
        { -0.2f, 1.5f, 0.0f, 1.0f },
        // Less damping than any preset the plug-in makes lets the reverb ring
        // up far past full scale: the record's damping enters at 0.28 or more.
        { 1.5f, -3.0f, 1.0f, 0.28f },
        { notANumber, notANumber, 0.0f, 0.28f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size);
        PresetData record;
        record.reverbSize = c.size;
        record.reverbDamp = c.damp;
        VelmoraAudioProcessor processor;
        prepareWith (processor, record);

        // Both the stored parameter copy and the parameters the reverb object reports are checked,
        // so a value that was clamped but never pushed into the reverb still fails.
        for (const auto& p : { Seam::reverbParameters (processor), VoiceEngine::reverb (processor).getParameters() })
        {
            EXPECT_EQ (p.roomSize, c.expectedSize);
            EXPECT_EQ (p.damping, c.expectedDamp);
            EXPECT_EQ (p.wetLevel, 1.0f);
            EXPECT_EQ (p.dryLevel, 0.0f);
            EXPECT_EQ (p.width, 1.0f);
            EXPECT_EQ (p.freezeMode, 0.0f);
        }
    }
}

TEST (EngineSync, ChorusSettingsOutsideTheirRangeActAsTheNearestLimit)
{
    // Each case renders two records and compares their chorus output. When same is true, A's
    // out-of-range setting must act exactly like B's: depth is held to 0..1, rate to 0 or above,
    // and equal output for 400 and 1000 Hz shows a rate cap at or below 400. When same is false,
    // two in-range values must stay distinguishable.
    struct Case { const char* name; float rateA, depthA, rateB, depthB; bool same; };
    const Case cases[] = {
        { "depth above 1", 0.5f, 5.0f, 0.5f, 1.0f, true },
        { "depth below 0", 0.5f, -2.0f, 0.5f, 0.0f, true },
        { "negative rate", -4.0f, 0.5f, 0.0f, 0.5f, true },
        { "rate far past 100 Hz", 400.0f, 0.5f, 1000.0f, 0.5f, true },
        { "depth not a number", 0.5f, notANumber, 0.5f, 0.0f, true },
        { "rates in range differ", 0.5f, 0.5f, 0.6f, 0.5f, false },
        { "depths in range differ", 0.5f, 0.5f, 0.5f, 0.6f, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PresetData a, b;
        a.chorusRate = c.rateA;
        a.chorusDepth = c.depthA;
        b.chorusRate = c.rateB;
        b.chorusDepth = c.depthB;
        const auto responseA = chorusResponse (a);
        const auto responseB = chorusResponse (b);
        for (float sample : responseA)
            ASSERT_TRUE (std::isfinite (sample));
        // This is exact vector equality, so any single differing sample out of 4096 counts as a
        // different response.
        EXPECT_EQ (responseA == responseB, c.same);
    }
}

TEST (EngineSync, SoundingVoicesTakeTheNewIncrementsAndEnvelopeSettings)
{
    VelmoraAudioProcessor processor;
    // The default record is prepared at 48 kHz, and note 69 at velocity 100 then starts one voice
    // before the record is edited.
    prepareWith (processor, {});
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), 0);
    VoiceEngine::handleMidi (processor, midi);

    auto& record = Seam::preset (processor);
    record.unisonVoices = 2;
    record.unisonSpread = 0.0f;
    record.osc1Fine = 0.0f;
    record.osc2Coarse = 12;
    record.osc2Fine = 0.0f;
    record.attack = 0.0f;
    record.decay = 0.0f;
    record.sustain = 0.5f;
    // It is called directly, with no second prepareToPlay, so only the sync itself can change the
    // sounding voice.
    VoiceEngine::syncTovrakEngineFromPad (processor);

    auto& voices = Seam::voices (processor);
    auto& sounding = voices[0];
    // The phase step per sample is 2π × 440 × 2^(detune/1200) / 48000, about 0.0576 radians with
    // zero detune. A coarse value of 12 puts osc2 an octave up, so its step is exactly double; the
    // checks allow a relative error of 1e-6.
    const double expected = velmora::twoPi * 440.0 * std::pow (2.0, sounding.detuneCents / 1200.0) / 48000.0;
    for (size_t k = 0; k < 2; ++k)
    {
        EXPECT_NEAR (sounding.osc1Increment[k] / expected, 1.0, 1.0e-6);
        EXPECT_NEAR (sounding.osc2Increment[k] / (2.0 * expected), 1.0, 1.0e-6);
    }
    // Only the first unisonVoices slots, here 2, get an increment, and every slot after them up to
    // maxUnison stays zero.
    for (size_t k = 2; k < (size_t) VelmoraPadVoice::maxUnison; ++k)
        EXPECT_EQ (sounding.osc1Increment[k], 0.0);

    // An attack with no time left moves on at once, here straight to sustain.
    EXPECT_EQ (sounding.ampEnvelope.getNextSample(), 0.5f);
    EXPECT_EQ (sounding.filterEnvelope.getNextSample(), 0.5f);

    // Voices that were idle stay idle after the sync, with no increment and an inactive envelope.
    for (size_t i = 1; i < voices.size(); ++i)
    {
        EXPECT_EQ (voices[i].osc1Increment[0], 0.0);
        EXPECT_FALSE (voices[i].ampEnvelope.isActive());
    }
}
