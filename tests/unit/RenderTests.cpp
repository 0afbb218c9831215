/*
 * Renders the synthesizer through processBlock and checks the result. It covers level bounds,
 * stereo spread and exact silence after voices end, and bit-identical renders for one seed. Other
 * cases are finite output from 22050 to 192000 Hz, silence without allocation below the lowest
 * rate and recovery after it, extreme block sizes, the output span and mono fold-down, and no
 * allocation in processBlock. makeProcessor copies a record in, sets matching host parameters,
 * prepares and pins noise. render feeds whole blocks with MIDI only in the first, and measure
 * reduces a buffer to peak, finiteness and channel difference.
 */
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "RenderedAudio.h"
#include "WorstCaseRecord.h"

// Tag type that selects this file's specialization of VelmoraTestAccess, which exposes the voice
// renderer and modulator fields.
struct RenderTag {};

template <>
struct VelmoraTestAccess<RenderTag>
{
    using P = VelmoraAudioProcessor;

    // Calls renderPadVoices directly, bypassing processBlock, so a test can see what the voice
    // stage alone does to a buffer.
    static void render (P& p, juce::AudioBuffer<float>& buffer) { p.renderPadVoices (buffer); }
    // Read before and after a render to show whether the slow and LFO phases advanced.
    static double slowPhaseA (P& p) { return p.slowPhaseA; }
    static double lfo1Phase (P& p) { return p.lfo1Phase; }
    static float sparkleAmp (P& p) { return p.sparkleAmp; }
};

using RenderSeam = VelmoraTestAccess<RenderTag>;

namespace
{
    using Preset = VelmoraPresetData;

    // A record with every effect switched off, so the voices reach the output as they are.
    Preset dryRecord()
    {
        // All four effect switches are off with their amounts at 0, and delay and infinite are off
        // too, so only the voice path shapes the output; the held-chord ceiling relies on this.
        Preset record;
        record.chorus = record.ensemble = record.dimension = record.reverb = false;
        record.chorusAmount = record.ensembleAmount = record.dimensionAmount = record.reverbAmount = 0.0f;
        record.delayEnabled = false;
        record.infinite = false;
        return record;
    }

    // Starts dry and raises every control tied to the filter's cutoff. At 22050 Hz the set cutoff
    // of 20000 Hz alone already lies past the 11025 Hz Nyquist, which is what
    // BrightHighNotesStayFiniteAtEveryRate checks the filters never receive.
    Preset brightRecord()
    {
        auto record = dryRecord();
        record.tone = record.air = 1.0f;
        record.cutoff = 20000.0f;
        record.filterKeyTrack = 1.0f;
        record.filterEnvAmount = 2.0f;
        return record;
    }

    // Puts the record into the processor the way applying a preset does, but with
    // nothing left to chance: the seam pins the generators afterwards.
    std::unique_ptr<VelmoraAudioProcessor> makeProcessor (const Preset& record, double sampleRate, int blockSize,
                                                          float output = 28.0f / 39.0f)
    {
        // Copies the record straight into the processor's preset, seeds its random generator with
        // record.seed and sets the smoothed gain to record.gain.
        auto p = std::make_unique<VelmoraAudioProcessor>();
        Seam::preset (*p) = record;
        Seam::random (*p).setSeed (record.seed);
        Seam::smoothedGain (*p) = record.gain;

        // Host parameters that mirror record fields get the record's values, and output comes from
        // the argument. The default 28/39 lies below the value 1 that the ceiling and span tests
        // pass.
        const std::pair<ParameterIDs::Index, float> macros[] = {
            { ParameterIDs::orvane, record.orvane }, { ParameterIDs::mirrel, record.mirrel },
            { ParameterIDs::tone, record.tone }, { ParameterIDs::motion, record.motion },
            { ParameterIDs::depth, record.depth }, { ParameterIDs::width, record.width },
            { ParameterIDs::space, record.space }, { ParameterIDs::air, record.air },
            { ParameterIDs::warmth, record.warmth }, { ParameterIDs::chorusAmount, record.chorusAmount },
            { ParameterIDs::ensembleAmount, record.ensembleAmount }, { ParameterIDs::dimensionAmount, record.dimensionAmount },
            { ParameterIDs::reverbAmount, record.reverbAmount }, { ParameterIDs::sparkleAmount, record.sparkleAmount },
            { ParameterIDs::glowAmount, record.glowAmount }, { ParameterIDs::output, output },
        };
        for (const auto& [id, value] : macros)
            p->setFloatParameter (ParameterIDs::names[id], value);

        // tovrakMode is always off here. A test that wants classic mode sets it after
        // makeProcessor returns, as the effect allocation test does.
        const std::pair<ParameterIDs::Index, bool> switches[] = {
            { ParameterIDs::infinite, record.infinite }, { ParameterIDs::breathe, record.breathe },
            { ParameterIDs::chorus, record.chorus }, { ParameterIDs::ensemble, record.ensemble },
            { ParameterIDs::dimension, record.dimension }, { ParameterIDs::reverb, record.reverb },
            { ParameterIDs::tovrakMode, false },
        };
        for (const auto& [id, on] : switches)
            p->setBoolParameter (ParameterIDs::names[id], on);

        // Prepared after every parameter is set, at the rate and block size the caller renders
        // with.
        p->prepareToPlay (sampleRate, blockSize);
        Seam::pinNoise (*p);
        return p;
    }

    // Every note goes on channel 1 at sample 0; render delivers the buffer with the first block
    // only.
    juce::MidiBuffer notesOn (std::initializer_list<int> notes, juce::uint8 velocity = 100)
    {
        juce::MidiBuffer midi;
        for (int note : notes)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, velocity), 0);
        return midi;
    }

    juce::MidiBuffer notesOff (std::initializer_list<int> notes)
    {
        juce::MidiBuffer midi;
        for (int note : notes)
            midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        return midi;
    }

    // Renders `seconds` of audio in blocks, the MIDI going to the first block.
    juce::AudioBuffer<float> render (VelmoraAudioProcessor& p, double seconds, int blockSize, juce::MidiBuffer midi = {},
                                     int channels = 2)
    {
        // Rounded up to whole blocks. For example, 1.0 s at 48000 Hz in 512-sample blocks is 93.75
        // blocks, so 94 blocks or 48,128 samples. The rate is read back from the processor, so it
        // is the rate it was last prepared at.
        const int total = (int) std::ceil (seconds * Seam::sampleRate (p) / blockSize) * blockSize;
        juce::AudioBuffer<float> out (channels, total);
        juce::AudioBuffer<float> block (channels, blockSize);
        for (int start = 0; start < total; start += blockSize)
        {
            // One block buffer is reused; each call's output is copied out before the next call.
            p.processBlock (block, midi);
            // midi is a copy taken by value, so clearing it leaves the caller's buffer untouched
            // and sends the notes only once.
            midi.clear();
            for (int c = 0; c < channels; ++c)
                out.copyFrom (c, start, block, c, 0, blockSize);
        }
        return out;
    }

    struct Level
    {
        float peak = 0.0f;
        bool finite = true;
        // Set once any sample of channel 1 differs from channel 0 at the same index; it stays
        // false for a single-channel buffer.
        bool channelsDiffer = false;
    };

    Level measure (const juce::AudioBuffer<float>& buffer)
    {
        Level level;
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const float x = buffer.getSample (c, i);
                // Stays false once any sample is NaN or infinite.
                level.finite = level.finite && std::isfinite (x);
                // std::max keeps its first argument when the comparison with NaN is false, so a
                // NaN sample leaves the peak unchanged; finite is what catches it.
                level.peak = std::max (level.peak, std::abs (x));
                if (c == 1 && x != buffer.getSample (0, i))
                    level.channelsDiffer = true;
            }
        return level;
    }

    // True while any voice is flagged active. The tail and allocation tests use it to tell whether
    // notes are still sounding.
    bool anyVoiceActive (VelmoraAudioProcessor& p)
    {
        for (const auto& voice : Seam::voices (p))
            if (voice.active)
                return true;
        return false;
    }

    const std::initializer_list<int> chord { 48, 55, 60, 64 };
}

TEST (Render, HeldChordIsAudibleBoundedAndStereoThenEndsInExactSilence)
{
    const auto record = dryRecord();
    // With output at 1 the gain is 39 × 1 − 36 = +3 dB, about 1.4125.
    const float outputGain = juce::Decibels::decibelsToGain (39.0f * 1.0f - 36.0f);
    auto p = makeProcessor (record, 48000.0, 512, 1.0f);

    const auto held = render (*p, 2.0, 512, notesOn (chord));
    const auto level = measure (held);
    EXPECT_TRUE (level.finite);
    EXPECT_GT (level.peak, 0.01f);
    // The ceiling scales with the record's gain and the output gain; the factor 1.0001 leaves a
    // relative slack of one ten-thousandth for rounding.
    EXPECT_LE (level.peak, 0.97f * 1.18f * record.gain * outputGain * 1.0001f);
    EXPECT_TRUE (level.channelsDiffer);

    // Release, then let the tails run out: every voice must end on its own.
    render (*p, 0.1, 512, notesOff (chord));
    // At most 40 one-second renders, ending as soon as no voice is active. A tail that never ends
    // fails the next check instead of looping forever.
    for (int second = 0; second < 40 && anyVoiceActive (*p); ++second)
        render (*p, 1.0, 512);
    EXPECT_FALSE (anyVoiceActive (*p));

    // Half a second is 47 blocks, or 24,064 samples per channel. Each one must be exactly 0, and
    // ASSERT stops at the first nonzero sample, reporting its channel and index.
    const auto after = render (*p, 0.5, 512);
    for (int c = 0; c < after.getNumChannels(); ++c)
        for (int i = 0; i < after.getNumSamples(); ++i)
            ASSERT_EQ (after.getSample (c, i), 0.0f) << "channel " << c << " sample " << i;
}

TEST (Render, SameSeedAndNotesRenderBitIdentically)
{
    auto record = dryRecord();
    record.chorus = record.reverb = true; // the whole block path, not just the voices
    record.chorusAmount = 0.6f;
    record.reverbAmount = 0.6f;

    auto renderWithSeed = [&] (juce::int64 seed)
    {
        auto r = record;
        r.seed = seed;
        auto p = makeProcessor (r, 44100.0, 256);
        return render (*p, 1.5, 256, notesOn (chord));
    };

    // Two renders with seed 7 must match exactly and one with seed 8 must differ, showing that the
    // seed reaches the audio.
    const auto first = renderWithSeed (7);
    const auto second = renderWithSeed (7);
    const auto otherSeed = renderWithSeed (8);

    // Two silent renders would match trivially, so audible output is required first.
    ASSERT_GT (measure (first).peak, 0.01f);
    EXPECT_TRUE (velmora::test::sameAudio (first, second));
    EXPECT_FALSE (velmora::test::sameAudio (first, otherSeed));
}

TEST (Render, BrightHighNotesStayFiniteAtEveryRate)
{
    // Nyquist runs from 11025 Hz at the lowest rate to 96000 Hz at the highest.
    for (const double rate : { 22050.0, 32000.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (rate);
        auto p = makeProcessor (brightRecord(), rate, 512);
        const auto out = render (*p, 1.0, 512, notesOn ({ 96, 100, 103, 108, 115, 120 }, 127));
        const auto level = measure (out);
        EXPECT_TRUE (level.finite);
        EXPECT_GT (level.peak, 0.001f);

        // The state-variable filters are never asked for a cutoff past Nyquist.
        for (const auto& voice : Seam::voices (*p))
            if (voice.active)
            {
                // Only voices still active after the one-second render are checked, using the
                // cutoff each filter holds at that moment.
                EXPECT_LT (voice.filterA.getCutoffFrequency(), 0.5f * (float) rate);
                EXPECT_LT (voice.filterB.getCutoffFrequency(), 0.5f * (float) rate);
            }
    }
}

TEST (Render, BelowTheLowestRateIsSilentAllocatesNothingAndRecovers)
{
    // Everything on that holds buffers sized by the rate.
    auto record = velmora::bench::worstCaseRecord();
    // The smallest rate the processor plays at; the loop tests rates strictly below it.
    const double lowest = VelmoraAudioProcessor::lowestSampleRate;

    // nextafter toward 0 gives the largest double below lowestSampleRate, the closest rate that
    // must still be silent.
    for (const double rate : { 1.0, 100.0, 195.0, std::nextafter (lowest, 0.0) })
    {
        SCOPED_TRACE (rate);
        // Covers a processor prepared for the first time and one that has already played at 48
        // kHz.
        for (const bool playedBefore : { false, true })
        {
            SCOPED_TRACE (playedBefore ? "after playing at 48 kHz" : "first preparation");
            VelmoraAudioProcessor p;
            p.applyPresetData (record);
            if (playedBefore)
            {
                p.prepareToPlay (48000.0, 512);
                // Ensures the processor really played before it is prepared at the low rate.
                ASSERT_GT (measure (render (p, 0.5, 512, notesOn (chord, 127))).peak, 0.001f);
            }

            p.prepareToPlay (rate, 512);
            juce::AudioBuffer<float> block (2, 512);
            auto on = notesOn (chord, 127);
            juce::MidiBuffer none;
            bool silent = true;
            std::size_t allocations = 0;
            {
                velmora::test::AllocationCounter counter;
                for (int b = 0; b < 50; ++b)
                {
                    // The buffer is filled with 0.5 before each block, so a zero magnitude means
                    // processBlock wrote silence rather than leaving the buffer as it was.
                    for (int c = 0; c < 2; ++c)
                        juce::FloatVectorOperations::fill (block.getWritePointer (c), 0.5f, 512);
                    p.processBlock (block, b == 0 ? on : none);
                    // The magnitude spans both channels; silent stays false once any block has a
                    // nonzero sample.
                    silent = silent && block.getMagnitude (0, 512) == 0.0f;
                }
                // Read inside the scope, while the counter still exists.
                allocations = counter.count();
            }
            EXPECT_TRUE (silent);
            EXPECT_EQ (allocations, 0u);

            // Prepared at a rate it plays at, it plays.
            p.prepareToPlay (48000.0, 512);
            const auto level = measure (render (p, 0.5, 512, notesOn (chord, 127)));
            EXPECT_TRUE (level.finite);
            EXPECT_GT (level.peak, 0.001f);
        }
    }
}

TEST (Render, TheLowestRatePlaysEverythingBounded)
{
    VelmoraAudioProcessor p;
    p.applyPresetData (velmora::bench::worstCaseRecord());
    // Exactly lowestSampleRate, with notes up to 127 at full velocity, must play audibly and stay
    // under 4.
    p.prepareToPlay (VelmoraAudioProcessor::lowestSampleRate, 512);
    const auto level = measure (render (p, 2.0, 512, notesOn ({ 24, 48, 72, 96, 108, 127 }, 127)));
    EXPECT_TRUE (level.finite);
    EXPECT_GT (level.peak, 0.01f);
    EXPECT_LT (level.peak, 4.0f);
}

TEST (Render, SmallestAndLargestBlocksWork)
{
    // One-sample blocks mean 48,000 processBlock calls for the second. With 4096-sample blocks the
    // second rounds up to 12 blocks, or 49,152 samples.
    for (const int blockSize : { 1, 4096 })
    {
        SCOPED_TRACE (blockSize);
        auto p = makeProcessor (dryRecord(), 48000.0, blockSize);
        const auto level = measure (render (*p, 1.0, blockSize, notesOn (chord)));
        EXPECT_TRUE (level.finite);
        EXPECT_GT (level.peak, 0.01f);
    }
}

TEST (Render, OutputParameterSpansThirtyNineDecibels)
{
    auto loud = makeProcessor (dryRecord(), 48000.0, 512, 1.0f);
    auto quiet = makeProcessor (dryRecord(), 48000.0, 512, 0.0f);
    const auto a = render (*loud, 1.0, 512, notesOn (chord));
    const auto b = render (*quiet, 1.0, 512, notesOn (chord));

    // 39 dB as an amplitude ratio is 10^(39/20), about 89.13; the relative tolerance of 1e-4
    // allows about 0.0089.
    const double expected = std::pow (10.0, 39.0 / 20.0);
    int compared = 0;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (std::abs (b.getSample (c, i)) > 1.0e-6f)
            {
                // Both processors play the same record and chord with pinned noise, so each loud
                // sample must be the quiet one times the ratio. Quiet samples at or under 1e-6 are
                // skipped to avoid dividing by near-zero values.
                ASSERT_NEAR (a.getSample (c, i) / b.getSample (c, i), expected, expected * 1.0e-4) << c << ", " << i;
                ++compared;
            }
    // More samples must be compared than one channel holds, so the ratio holds over more than half
    // of both channels' samples.
    EXPECT_GT (compared, a.getNumSamples());
}

TEST (Render, MonoBusFoldsBothSides)
{
    auto stereo = makeProcessor (dryRecord(), 48000.0, 512);
    auto mono = makeProcessor (dryRecord(), 48000.0, 512);
    // The layout changes after makeProcessor has prepared the processor, so it is prepared and its
    // noise pinned again, matching the stereo one.
    ASSERT_TRUE (mono->setChannelLayoutOfBus (false, 0, juce::AudioChannelSet::mono()));
    mono->prepareToPlay (48000.0, 512);
    Seam::pinNoise (*mono);

    const auto s = render (*stereo, 1.0, 512, notesOn (chord));
    const auto m = render (*mono, 1.0, 512, notesOn (chord), 1);
    ASSERT_GT (measure (m).peak, 0.01f);
    for (int i = 0; i < s.getNumSamples(); ++i)
        ASSERT_NEAR (m.getSample (0, i), (s.getSample (0, i) + s.getSample (1, i)) * 0.7071f, 1.0e-5f) << i;
}

TEST (Render, SilentEngineLeavesBufferAndModulatorsAlone)
{
    auto p = makeProcessor (dryRecord(), 48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    // A ramp that differs per channel, for example −0.25 at channel 1 sample 0, so any write to
    // the buffer or swap of its channels shows up.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i)
            buffer.setSample (c, i, 0.25f * (float) (i - c));
    juce::AudioBuffer<float> before (buffer);

    const auto slow = RenderSeam::slowPhaseA (*p);
    const auto lfo = RenderSeam::lfo1Phase (*p);
    const auto noise = Seam::noiseState (*p);
    // No notes have been played. The buffer, the slow phase, the LFO phase and the noise state
    // must all come back unchanged.
    RenderSeam::render (*p, buffer);

    EXPECT_TRUE (velmora::test::sameAudio (buffer, before));
    EXPECT_EQ (RenderSeam::slowPhaseA (*p), slow);
    EXPECT_EQ (RenderSeam::lfo1Phase (*p), lfo);
    EXPECT_EQ (Seam::noiseState (*p), noise);

    juce::AudioBuffer<float> empty (2, 0);
    // A zero-length buffer must be accepted too; there is no assertion, so the test passes if the
    // call returns.
    RenderSeam::render (*p, empty);
}

TEST (Render, SparkleDrawsOnlyWhenItHasALevel)
{
    for (const float amount : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (amount);
        auto record = dryRecord();
        record.sparkleAmount = amount;
        auto p = makeProcessor (record, 48000.0, 512);
        // Copies the sparkle generator's state before playing.
        const auto start = Seam::sparkleRng (*p);
        render (*p, 2.0, 512, notesOn (chord));
        // After two seconds of the held chord, the state must be unchanged when the amount is 0
        // and changed when it is 1.
        EXPECT_EQ (Seam::sparkleRng (*p) == start, amount == 0.0f);
    }
}

TEST (Render, ProcessBlockNeverAllocatesAfterPreparation)
{
    auto record = dryRecord();
    record.chorus = record.reverb = true;
    record.delayEnabled = true;
    record.chorusAmount = record.reverbAmount = 0.7f;
    record.sparkleAmount = 1.0f;
    auto p = makeProcessor (record, 48000.0, 512);

    juce::AudioBuffer<float> block (2, 512);
    auto on = notesOn ({ 36, 43, 48, 55, 60, 64, 67, 72, 76, 79, 84, 88, 91, 96, 100, 103, 108 });
    // Four notes are released on the 101st of the following 200 blocks.
    auto off = notesOff ({ 36, 48, 60, 72 });
    juce::MidiBuffer none;

    {
        // The counter itself must see an allocation, or a zero below proves nothing.
        velmora::test::AllocationCounter counter;
        // make_unique of a vector of 16 floats allocates the vector and then its storage, so the
        // counter must see at least two allocations.
        auto probe = std::make_unique<std::vector<float>> (16);
        ASSERT_GE (counter.count(), 2u);
    }

    std::size_t allocations = 0;
    {
        velmora::test::AllocationCounter counter;
        // The note-on block is inside the counted scope, so starting all 17 voices must not
        // allocate either.
        p->processBlock (block, on);
        for (int i = 0; i < 200; ++i)
            p->processBlock (block, i == 100 ? off : none);
        allocations = counter.count();
    }
    EXPECT_EQ (allocations, 0u);
    // Thirteen notes are still held, so at least one voice must be active; the counted blocks were
    // not silent ones.
    EXPECT_TRUE (anyVoiceActive (*p));
}

TEST (Render, EveryEffectAndBlocksLongerThanPreparedNeverAllocate)
{
    auto record = dryRecord();
    record.chorus = record.ensemble = record.dimension = record.reverb = true;
    record.chorusAmount = record.ensembleAmount = record.dimensionAmount = record.reverbAmount = 0.6f;
    record.delayEnabled = true;
    // infinite is on as well, the switch dryRecord turns off.
    record.infinite = true;

    for (const bool tovrak : { false, true })
    {
        SCOPED_TRACE (tovrak ? "TOVRAK" : "ORVANE");
        auto p = makeProcessor (record, 44100.0, 256);
        // Set after makeProcessor, which always leaves the mode off.
        p->setBoolParameter ("tovrakMode", tovrak);

        // 4096 samples is 16 times the prepared 256, while 100 samples is shorter than prepared;
        // the loop alternates the two.
        juce::AudioBuffer<float> longBlock (2, 4096);
        juce::AudioBuffer<float> shortBlock (2, 100);
        auto on = notesOn ({ 40, 47, 52, 59, 64, 71, 76, 83 });
        juce::MidiBuffer none;

        std::size_t allocations = 0;
        {
            velmora::test::AllocationCounter counter;
            // The first block, the one carrying the notes, is also a long one.
            p->processBlock (longBlock, on);
            for (int i = 0; i < 20; ++i)
            {
                p->processBlock (longBlock, none);
                p->processBlock (shortBlock, none);
            }
            allocations = counter.count();
        }
        EXPECT_EQ (allocations, 0u);

        // longBlock still holds the last long block's output, which must be finite and not silent.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < longBlock.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (longBlock.getSample (c, i)));
        EXPECT_GT (longBlock.getMagnitude (0, 0, longBlock.getNumSamples()), 0.0f);
    }
}
