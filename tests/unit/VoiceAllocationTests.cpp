/*
 * Exercises the voice engine's MIDI handling, voice allocation and panic through a prepared
 * processor, reading and setting its private state through the Seam and VoiceEngine access
 * helpers. Each fixture test resets the preset, prepares at 48 kHz with 256-sample blocks and
 * reseeds the engine generator, so stealing order and random draws repeat from run to run. Time
 * passes only by adding to the ages of active voices, which lets the tests set exact ages for the
 * oldest-voice rule. Peeking at the generator through a copy shows whether a MIDI message made the
 * engine draw random numbers.
 */
#include <algorithm>
#include <cmath>
#include <numeric>

#include <gtest/gtest.h>

#include "EngineMath.h"
#include "VoiceEngineAccess.h"

namespace
{
    using PresetData = VelmoraPresetData;
    using PadVoice = VelmoraPadVoice;

    class VoiceAllocation : public ::testing::Test
    {
    protected:
        void SetUp() override { prepare ({}); }

        // The record is stored before prepareToPlay so that preparation sees it. The seed is set
        // last, so every test starts from the same random sequence whatever preparation drew.
        void prepare (const PresetData& record)
        {
            Seam::preset (processor) = record;
            processor.prepareToPlay (48000.0, 256);
            Seam::random (processor).setSeed (20240611);
        }

        // One block's MIDI, all events handled at its start.
        void block (std::initializer_list<juce::MidiMessage> messages)
        {
            // Distinct rising positions keep the messages in the order given; the engine is
            // expected to treat them all as happening at the block's start.
            juce::MidiBuffer midi;
            int position = 0;
            for (const auto& message : messages)
                midi.addEvent (message, position += 10);
            VoiceEngine::handleMidi (processor, midi);
        }

        std::array<PadVoice, VelmoraAudioProcessor::numVoices>& voices() { return Seam::voices (processor); }

        // Stands in for the render loop, which ages sounding voices.
        void letTimePass (double seconds)
        {
            // Only active voices age, so a freed voice keeps age zero until it is started again.
            for (auto& voice : voices())
                if (voice.active)
                    voice.age += seconds;
        }


        int voicePlaying (int note)
        {
            for (int i = 0; i < VelmoraAudioProcessor::numVoices; ++i)
                if (voices()[(size_t) i].active && voices()[(size_t) i].note == note)
                    return i;
            return -1;
        }

        // The next value the engine's generator would hand out, left untouched.
        int nextEngineDraw()
        {
            // Drawing from a copy leaves the engine's generator where it was, so comparing this
            // value before and after a call shows whether the call consumed random numbers.
            auto copy = Seam::random (processor);
            return copy.nextInt();
        }

        VelmoraAudioProcessor processor;
    };

    juce::MidiMessage on (int note, int channel = 1) { return juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100); }
}

TEST_F (VoiceAllocation, FreeVoicesFirstThenTheOldest)
{
    // Each note is 0.01 s older than the next, so voice i ends with age (16 - i) * 0.01 and voice
    // 0 is the oldest.
    for (int note = 40; note < 56; ++note)
    {
        block ({ on (note) });
        letTimePass (0.01);
    }
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (voices()[(size_t) i].note, 40 + i);

    // A freed voice is used before any sounding voice is stolen, even though voice 0 is older.
    voices()[7].reset();
    block ({ on (70) });
    EXPECT_EQ (voicePlaying (70), 7);

    letTimePass (0.01);
    block ({ on (71) });
    // At this point voice 0 has age 0.17, older than every other voice.
    EXPECT_EQ (voicePlaying (71), 0) << "the seventeenth note takes the voice started first";
    EXPECT_EQ (voicePlaying (40), -1);

    // A releasing voice is not preferred: age alone decides.
    letTimePass (0.01);
    // Ages before note 72: voice 0 restarted at 0.01, voice 1 at 0.17 and the released voice 10 at
    // 0.08, so the oldest voice, 1, is taken over the releasing one.
    block ({ juce::MidiMessage::noteOff (1, 50) });
    ASSERT_TRUE (voices()[10].releasing);
    block ({ on (72) });
    EXPECT_EQ (voicePlaying (72), 1);
    EXPECT_TRUE (voices()[10].active);
}

TEST_F (VoiceAllocation, EquallyOldVoicesAreTakenFromTheLowestIndex)
{
    // All sixteen start in one block with equal ages, so age cannot break the tie.
    block ({ on (40), on (41), on (42), on (43), on (44), on (45), on (46), on (47),
             on (48), on (49), on (50), on (51), on (52), on (53), on (54), on (55) });
    letTimePass (0.5);
    block ({ on (80), on (81), on (82), on (83) });

    for (int k = 0; k < 4; ++k)
        EXPECT_EQ (voicePlaying (80 + k), k);
    // Only the four lowest indices are taken; note 44 stays on voice 4.
    EXPECT_EQ (voicePlaying (44), 4);
}

TEST_F (VoiceAllocation, ABlockOfNoteOnsStealsFromOldestToYoungest)
{
    for (int note = 40; note < 56; ++note)
        block ({ on (note) });

    // Sounding ages in a scrambled order; voice `order[0]` is the oldest.
    const int order[16] = { 9, 3, 14, 0, 7, 12, 5, 1, 15, 10, 2, 8, 13, 4, 11, 6 };
    // order[0], voice 9, gets age 10.0 and each later rank is 0.5 s younger, down to 2.5 for voice
    // 6.
    for (int rank = 0; rank < 16; ++rank)
        voices()[(size_t) order[rank]].age = 10.0 - 0.5 * rank;

    block ({ on (80), on (81), on (82), on (83), on (84), on (85), on (86), on (87),
             on (88), on (89), on (90), on (91), on (92), on (93), on (94), on (95) });

    // Voices started earlier in the block have age 0 and are taken last.
    for (int rank = 0; rank < 16; ++rank)
        EXPECT_EQ (voicePlaying (80 + rank), order[rank]) << "note " << 80 + rank;

    // Once every voice is equally new the lowest index goes first.
    block ({ on (100) });
    // After the sixteen steals every voice is new with age 0, so the tie goes to index 0.
    EXPECT_EQ (voicePlaying (100), 0);
}

TEST_F (VoiceAllocation, MidiMessagesActOnTheVoicesWhateverTheChannel)
{
    enum class Effect { startsNote64, releasesNote60, releasesAll, none };
    // The plain function pointer needs capture-free lambdas, which is why the sysex message lives
    // in a static: a lambda may use a static-storage variable without capturing it.
    struct Case { const char* name; juce::MidiMessage (*make) (int channel); Effect effect; };

    const juce::uint8 sysexBytes[] = { 0x7d, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09 };
    static juce::MidiMessage sysex;
    sysex = juce::MidiMessage::createSysExMessage (sysexBytes, (int) sizeof (sysexBytes));

    const Case cases[] = {
        { "note-on", [] (int c) { return juce::MidiMessage::noteOn (c, 64, (juce::uint8) 100); }, Effect::startsNote64 },
        { "note-on velocity 0", [] (int c) { return juce::MidiMessage::noteOn (c, 60, (juce::uint8) 0); }, Effect::releasesNote60 },
        { "note-off", [] (int c) { return juce::MidiMessage::noteOff (c, 60); }, Effect::releasesNote60 },
        { "note-off with velocity", [] (int c) { return juce::MidiMessage::noteOff (c, 60, (juce::uint8) 90); }, Effect::releasesNote60 },
        { "note-off of a silent note", [] (int c) { return juce::MidiMessage::noteOff (c, 99); }, Effect::none },
        { "all notes off", [] (int c) { return juce::MidiMessage::allNotesOff (c); }, Effect::releasesAll },
        { "all sound off", [] (int c) { return juce::MidiMessage::allSoundOff (c); }, Effect::releasesAll },
        { "sustain pedal", [] (int c) { return juce::MidiMessage::controllerEvent (c, 64, 127); }, Effect::none },
        { "mod wheel", [] (int c) { return juce::MidiMessage::controllerEvent (c, 1, 100); }, Effect::none },
        { "all controllers off", [] (int c) { return juce::MidiMessage::allControllersOff (c); }, Effect::none },
        { "pitch bend", [] (int c) { return juce::MidiMessage::pitchWheel (c, 12000); }, Effect::none },
        { "program change", [] (int c) { return juce::MidiMessage::programChange (c, 5); }, Effect::none },
        { "aftertouch", [] (int c) { return juce::MidiMessage::aftertouchChange (c, 60, 100); }, Effect::none },
        { "channel pressure", [] (int c) { return juce::MidiMessage::channelPressureChange (c, 50); }, Effect::none },
        { "clock", [] (int) { return juce::MidiMessage::midiClock(); }, Effect::none },
        { "system exclusive", [] (int) { return sysex; }, Effect::none },
    };

    for (const auto& c : cases)
    {
        // Messages go out on channels 1 and 16 while the voices were started on channels 3 and 5,
        // so any effect shows that the channel is ignored.
        for (const int channel : { 1, 16 })
        {
            SCOPED_TRACE (testing::Message() << c.name << " on channel " << channel);

            // Panic clears the previous case, so voices 0 to 2 restart in order and hold notes 60,
            // 62 and 60.
            VoiceEngine::panicPadVoices (processor);
            block ({ on (60, 3), on (62, 3), on (60, 5) });
            letTimePass (0.2);
            ASSERT_EQ (voices()[0].note, 60);
            ASSERT_EQ (voices()[1].note, 62);
            ASSERT_EQ (voices()[2].note, 60);

            // A copy of the whole voice array, kept as the reference for what must stay unchanged.
            const auto before = voices();
            const int drawBefore = nextEngineDraw();
            const auto message = c.make (channel);
            block ({ message });

            for (int i = 0; i < VelmoraAudioProcessor::numVoices; ++i)
            {
                SCOPED_TRACE (i);
                const auto& was = before[(size_t) i];
                const auto& now = voices()[(size_t) i];
                const bool sounding = i < 3;
                bool released = false;

                switch (c.effect)
                {
                    case Effect::startsNote64:
                        // The new note takes the first free voice, 3, with the message's velocity;
                        // continue skips the unchanged-state checks, which do not hold for the
                        // started voice.
                        if (i == 3)
                        {
                            EXPECT_TRUE (now.active);
                            EXPECT_EQ (now.note, 64);
                            EXPECT_EQ (now.velocity, message.getFloatVelocity());
                            continue;
                        }
                        break;
                    // A note-off releases every voice on that note, here voices 0 and 2, but not
                    // voice 1 on note 62.
                    case Effect::releasesNote60: released = (i == 0 || i == 2); break;
                    // All notes off and all sound off both release the three sounding voices
                    // rather than cutting them.
                    case Effect::releasesAll: released = true; break;
                    case Effect::none: break;
                }

                EXPECT_EQ (now.note, was.note);
                EXPECT_EQ (now.active, was.active);
                EXPECT_EQ (now.releasing, released);
                // Only sounding voices that were not released still hold their key.
                EXPECT_EQ (now.keyHeld, sounding && ! released);
                // Released voices run their release stage: nothing is cut off.
                EXPECT_EQ (now.ampEnvelope.isActive(), sounding);
                // The filter envelope must also keep running through its release stage.
                EXPECT_EQ (now.filterEnvelope.isActive(), sounding);
            }

            // Any message that does not start a note must leave the engine's generator unused.
            if (c.effect != Effect::startsNote64)
            {
                EXPECT_EQ (nextEngineDraw(), drawBefore);
            }
        }
    }
}

TEST_F (VoiceAllocation, RepeatedNotesTakeTheirOwnVoicesAndOneNoteOffReleasesThem)
{
    // The same note twice, then on another channel, takes three separate voices rather than
    // retriggering one.
    block ({ on (60), on (60), on (60, 9) });
    EXPECT_TRUE (voices()[0].active && voices()[1].active && voices()[2].active);

    // A single note-off on yet another channel releases all three copies of note 60, each still in
    // its release stage.
    block ({ juce::MidiMessage::noteOff (2, 60) });
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE (voices()[(size_t) i].releasing);
        EXPECT_TRUE (voices()[(size_t) i].ampEnvelope.isActive());
    }

    // A note-on and its note-off in one block: both act at the block's start.
    block ({ on (72), juce::MidiMessage::noteOff (1, 72) });
    // The note-on starts voice 3 and the note-off in the same block releases it at once.
    EXPECT_EQ (voices()[3].note, 72);
    EXPECT_TRUE (voices()[3].releasing);
}

TEST_F (VoiceAllocation, StartedVoiceTakesTheRecordsSettings)
{
    PresetData record;
    record.attack = 0.5f;
    record.decay = 0.6f;
    record.sustain = 0.7f;
    record.release = 0.8f;
    record.pulseWidth = 0.3f;
    record.cutoff = 1234.0f;
    record.resonance = 0.9f;
    prepare (record);

    block ({ on (60) });
    const auto& voice = voices()[0];
    // The amp and filter envelopes both take the record's attack, decay, sustain and release.
    EXPECT_TRUE (sameEnvelopeSettings (voice.ampBase, { 0.5f, 0.6f, 0.7f, 0.8f }));
    EXPECT_TRUE (sameEnvelopeSettings (voice.filterBase, voice.ampBase));
    // Smoothed values start at the record's values instead of ramping from a default.
    EXPECT_EQ (voice.pulseWidthSmoothed, 0.3f);
    EXPECT_EQ (voice.cutoffSmoothed, 1234.0f);
    EXPECT_EQ (voice.resonanceSmoothed, 0.9f);
    // The running envelope also carries the record's decay and sustain, not just the stored base.
    EXPECT_EQ (voice.ampEnvelope.getParameters().decay, 0.6f);
    EXPECT_EQ (voice.ampEnvelope.getParameters().sustain, 0.7f);
}

TEST_F (VoiceAllocation, UnisonStartPhasesFixedOrRandom)
{
    constexpr double pi = velmora::twoPi / 2.0;
    struct Case { int unisonVoices; float width; bool randomPhases; std::vector<double> fixed; };
    // With fixed phases, copies spread evenly over plus and minus pi times the width: four copies
    // at width 1 give -pi, -pi/3, pi/3 and pi, three at width 0.5 give -pi/2, 0 and pi/2. Zero
    // copies behave like one at phase 0, and twenty expect the same sixteen values as a
    // sixteen-copy spread.
    const Case cases[] = {
        { 4, 1.0f, false, { -pi, -pi / 3.0, pi / 3.0, pi } },
        { 3, 0.5f, false, { -pi / 2.0, 0.0, pi / 2.0 } },
        { 1, 0.5f, false, { 0.0 } },
        { 0, 1.0f, false, { 0.0 } },
        { 20, 1.0f, false, { -pi, -13.0 * pi / 15.0, -11.0 * pi / 15.0, -9.0 * pi / 15.0, -7.0 * pi / 15.0,
                             -5.0 * pi / 15.0, -3.0 * pi / 15.0, -pi / 15.0, pi / 15.0, 3.0 * pi / 15.0,
                             5.0 * pi / 15.0, 7.0 * pi / 15.0, 9.0 * pi / 15.0, 11.0 * pi / 15.0,
                             13.0 * pi / 15.0, pi } },
        { 4, 1.0f, true, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.unisonVoices << " copies, random " << c.randomPhases);
        PresetData record;
        record.unisonVoices = c.unisonVoices;
        record.unisonPhaseWidth = c.width;
        record.unisonRandomPhaseEnabled = c.randomPhases;
        prepare (record);

        // The phases the voice draws for itself at its start.
        auto generator = Seam::random (processor);
        PadVoice drawn;
        drawn.start (60, 1.0f, 48000.0, generator, record);

        block ({ on (60) });
        const auto& voice = voices()[0];
        for (size_t k = 0; k < (size_t) PadVoice::maxUnison; ++k)
        {
            if (k < c.fixed.size())
            {
                EXPECT_NEAR (voice.osc1Phase[k], c.fixed[k], 1.0e-12) << "copy " << k;
                // Oscillator 2 starts each copy at 1.37 times oscillator 1's phase.
                EXPECT_NEAR (voice.osc2Phase[k], 1.37 * c.fixed[k], 1.0e-12) << "copy " << k;
            }
            else
            {
                // Slots past the fixed copies, and every slot when phases are random, must match
                // the independently drawn phases.
                EXPECT_EQ (voice.osc1Phase[k], drawn.osc1Phase[k]) << "copy " << k;
                EXPECT_EQ (voice.osc2Phase[k], drawn.osc2Phase[k]) << "copy " << k;
            }
        }
    }
}

TEST_F (VoiceAllocation, PhaseIncrementsSpreadTheCopiesAroundTheDetunedPitch)
{
    struct Case { int unisonVoices; float spread; int coarse; float fine2; std::vector<double> cents; };
    // Copies spread evenly from minus to plus the spread in cents: five copies at 14 give steps of
    // 7, sixteen at 15 give steps of 2. Zero copies behave like one, and twenty give the same
    // sixteen offsets as sixteen.
    const Case cases[] = {
        { 3, 10.0f, 0, 0.0f, { -10.0, 0.0, 10.0 } },
        { 5, 14.0f, 7, 25.0f, { -14.0, -7.0, 0.0, 7.0, 14.0 } },
        { 2, 30.0f, -12, -5.0f, { -30.0, 30.0 } },
        { 1, 50.0f, 12, 0.0f, { 0.0 } },
        { 0, 50.0f, 0, 0.0f, { 0.0 } },
        { 16, 15.0f, 0, 0.0f, { -15, -13, -11, -9, -7, -5, -3, -1, 1, 3, 5, 7, 9, 11, 13, 15 } },
        { 20, 15.0f, 0, 0.0f, { -15, -13, -11, -9, -7, -5, -3, -1, 1, 3, 5, 7, 9, 11, 13, 15 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.unisonVoices << " copies");
        PresetData record;
        record.unisonVoices = c.unisonVoices;
        record.unisonSpread = c.spread;
        record.osc1Fine = 8.0f;
        record.osc2Coarse = c.coarse;
        record.osc2Fine = c.fine2;
        record.voiceVariation = 1.0f;
        prepare (record);

        block ({ on (57) });
        const auto& voice = voices()[0];
        // Note 57 is 220 Hz, shifted by oscillator 1's fine tune of 8 cents plus the voice's own
        // random detune, which voiceVariation 1 allows.
        const double pitchCents = 8.0 + voice.detuneCents;
        // Coarse in semitones plus fine in cents; for coarse 7 and fine 25 the ratio is 2 to the
        // power 7.25/12.
        const double osc2Ratio = std::pow (2.0, (c.coarse + c.fine2 / 100.0) / 12.0);

        for (size_t k = 0; k < (size_t) PadVoice::maxUnison; ++k)
        {
            if (k < c.cents.size())
            {
                // Phase step per sample in radians: 2 pi times the copy's frequency over the 48
                // kHz sample rate.
                const double expected = velmora::twoPi * 220.0 * std::pow (2.0, (pitchCents + c.cents[k]) / 1200.0) / 48000.0;
                EXPECT_NEAR (voice.osc1Increment[k] / expected, 1.0, 1.0e-6) << "copy " << k;
                EXPECT_NEAR (voice.osc2Increment[k] / (expected * osc2Ratio), 1.0, 1.0e-6) << "copy " << k;
            }
            else
            {
                // Unused copy slots must hold zero increments.
                EXPECT_EQ (voice.osc1Increment[k], 0.0) << "copy " << k;
                EXPECT_EQ (voice.osc2Increment[k], 0.0) << "copy " << k;
            }
        }
    }
}

TEST_F (VoiceAllocation, PanicSilencesVoicesModulatorsNoiseAndEffects)
{
    PresetData record;
    record.gain = 0.5f;
    prepare (record);

    block ({ on (60), on (64), on (67) });
    letTimePass (1.0);
    // Modulators, smoothed gain and noise state are deliberately moved away from rest so panic has
    // something to undo.
    VoiceEngine::scribbleOnModulators (processor);
    Seam::smoothedGain (processor) = 0.1f;
    Seam::pinNoise (processor, 0, 0);

    // Fill every effect with sound.
    auto& delayLeft = VoiceEngine::delayLeft (processor);
    auto& delayRight = VoiceEngine::delayRight (processor);
    // Sixty-four pushes of 1.0 fill both delay lines and the noise filter's state.
    for (int i = 0; i < 64; ++i)
    {
        for (auto* delay : { &delayLeft, &delayRight })
        {
            delay->pushSample (0, 1.0f);
            delay->popSample (0, 10.0f);
        }
        Seam::noiseFilter (processor).processSample (0, 1.0f);
    }
    // Longer than the reverb's combs and the chorus delay, so both hold sound.
    juce::AudioBuffer<float> loud (2, 256);
    for (int b = 0; b < 16; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                loud.setSample (ch, i, std::sin (0.05f * (float) i));
        VoiceEngine::reverb (processor).processStereo (loud.getWritePointer (0), loud.getWritePointer (1), 256);
        juce::dsp::AudioBlock<float> audio (loud);
        Seam::chorus (processor).process (juce::dsp::ProcessContextReplacing<float> (audio));
    }

    const int drawBefore = nextEngineDraw();
    VoiceEngine::panicPadVoices (processor);

    for (const auto& voice : voices())
        expectIdleVoice (voice);
    // Panic restores the modulators, snaps smoothed gain back to the preset's 0.5 and reseeds both
    // noise generators to nonzero, distinct states. It must leave the engine generator and the
    // preset untouched.
    EXPECT_TRUE (VoiceEngine::modulatorsAtRest (processor));
    EXPECT_EQ (Seam::smoothedGain (processor), 0.5f);
    EXPECT_NE (Seam::noiseState (processor), 0u);
    EXPECT_NE (Seam::sparkleRng (processor), 0u);
    EXPECT_NE (Seam::noiseState (processor), Seam::sparkleRng (processor));
    EXPECT_EQ (nextEngineDraw(), drawBefore);
    EXPECT_EQ (Seam::preset (processor).gain, 0.5f);

    // Reading a cleared delay returns exactly zero, with no leftover of the pushed ones.
    for (auto* delay : { &delayLeft, &delayRight })
    {
        delay->pushSample (0, 0.0f);
        EXPECT_EQ (delay->popSample (0, 10.0f), 0.0f);
    }
    EXPECT_EQ (Seam::noiseFilter (processor).processSample (0, 0.0f), 0.0f);

    // Every block of silence through the cleared reverb and chorus must come out as exact zero,
    // not just decaying sound.
    for (int b = 0; b < 16; ++b)
    {
        juce::AudioBuffer<float> silence (2, 256);
        silence.clear();
        VoiceEngine::reverb (processor).processStereo (silence.getWritePointer (0), silence.getWritePointer (1), 256);
        EXPECT_EQ (silence.getMagnitude (0, 256), 0.0f) << "reverb, block " << b;
        juce::dsp::AudioBlock<float> audio (silence);
        Seam::chorus (processor).process (juce::dsp::ProcessContextReplacing<float> (audio));
        EXPECT_EQ (silence.getMagnitude (0, 256), 0.0f) << "chorus, block " << b;
    }
}

TEST (VoicePanic, IsSafeBeforeTheProcessorIsPrepared)
{
    VelmoraAudioProcessor processor;
    // Panic on a processor that was never prepared must run and leave every voice inactive.
    VoiceEngine::panicPadVoices (processor);
    for (const auto& voice : Seam::voices (processor))
        EXPECT_FALSE (voice.active);
}

TEST (VoicePanic, ReseedNeverLeavesTheNoiseStuckAtZero)
{
    struct Case { juce::uint32 counter; juce::uint32 constant; juce::uint32 expected; };
    // The expected value is the counter XORed with the constant, except that a zero result is
    // replaced by the constant itself, so the noise state never becomes zero: a counter equal to
    // the constant yields the constant.
    const Case cases[] = {
        { 0u, 0x2468ace1u, 0x2468ace1u },
        { 1u, 0x2468ace1u, 0x2468ace0u },
        { 0xffffffffu, 0x2468ace1u, 0xdb97531eu },
        { 0x2468ace1u, 0x2468ace1u, 0x2468ace1u },
        { 0x13579bdfu, 0x13579bdfu, 0x13579bdfu },
        { 0x2468ace1u, 0x13579bdfu, 0x373f373eu },
    };
    for (const auto& c : cases)
        EXPECT_EQ (VoiceEngine::reseedXorshift (c.counter, c.constant), c.expected) << c.counter;
}
