#include <cctype>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestAccess.h"
#include "WorstCaseRecord.h"

namespace
{
    using Preset = VelmoraPresetData;

    struct RenderCase
    {
        const char* name;
        std::function<void (VelmoraAudioProcessor&)> setUp;
        int blockSize;
        const char* digest; // of the first second, the same on every machine
        bool againstReference = true;
    };

    void factory (VelmoraAudioProcessor& p, int index, bool tovrak = false)
    {
        p.loadFactoryPreset (index);
        p.setBoolParameter ("tovrakMode", tovrak);
    }

    // A 64-bit FNV-1a hash of every sample's bytes, channel after channel.
    std::string digestOf (const juce::AudioBuffer<float>& buffer)
    {
        std::uint64_t hash = 1469598103934665603ull;
        for (int c = 0; c < buffer.getNumChannels(); ++c)
        {
            const auto* bytes = reinterpret_cast<const unsigned char*> (buffer.getReadPointer (c));
            for (size_t i = 0; i < sizeof (float) * (size_t) buffer.getNumSamples(); ++i)
                hash = (hash ^ bytes[i]) * 1099511628211ull;
        }
        return "0x" + juce::String::toHexString ((juce::int64) hash).paddedLeft ('0', 16).toStdString();
    }

    // Eight notes across the keyboard, released half way, with the noise
    // generators pinned.
    juce::AudioBuffer<float> renderCase (const RenderCase& c, double seconds,
                                         const velmora::RenderPath& path = velmora::fastRenderPath())
    {
        VelmoraAudioProcessor p;
        c.setUp (p);
        p.prepareToPlay (48000.0, c.blockSize);
        Seam::pinNoise (p);
        Seam::useRenderPath (p, path);

        juce::MidiBuffer on, off, none;
        for (int note : { 36, 48, 55, 64, 72, 79, 84, 91 })
        {
            on.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
            off.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        }

        const int total = (int) (seconds * 48000.0) / c.blockSize * c.blockSize;
        const int releaseAt = total / 2 / c.blockSize * c.blockSize;
        juce::AudioBuffer<float> out (2, total);
        juce::AudioBuffer<float> block (2, c.blockSize);
        for (int start = 0; start < total; start += c.blockSize)
        {
            p.processBlock (block, start == 0 ? on : (start == releaseAt ? off : none));
            for (int ch = 0; ch < 2; ++ch)
                out.copyFrom (ch, start, block, ch, 0, c.blockSize);
        }
        return out;
    }

    const RenderCase cases[] = {
        { "default", [] (auto& p) { p.applyPresetData (Preset {}); }, 512, "0xc033c317d9ea35f0" },
        { "factory 0", [] (auto& p) { factory (p, 0); }, 512, "0x7a90985640152671" },
        { "factory 1", [] (auto& p) { factory (p, 1); }, 512, "0x64496afab5fe85bc" },
        { "factory 2", [] (auto& p) { factory (p, 2); }, 256, "0x25235c02e434f4c7" },
        { "factory 3", [] (auto& p) { factory (p, 3); }, 512, "0x0a57eea32b9b39b6" },
        { "factory 4", [] (auto& p) { factory (p, 4); }, 100, "0x0ac03cd189d60525" },
        { "factory 0 classic", [] (auto& p) { factory (p, 0, true); }, 512, "0x3e7d25d7d27403cd" },
        { "factory 1 classic", [] (auto& p) { factory (p, 1, true); }, 512, "0x2058088139a582ce" },
        { "factory 2 classic", [] (auto& p) { factory (p, 2, true); }, 512, "0xa3d7989fd156a41f" },
        { "factory 3 classic", [] (auto& p) { factory (p, 3, true); }, 37, "0x3fb5e475d40c9074" },
        { "worst case", [] (auto& p) { p.applyPresetData (velmora::bench::worstCaseRecord()); }, 512, "0x54c0c2064ed25f1a" },
        // The reference path takes long over the worst case: once is enough.
        { "worst case, short blocks", [] (auto& p) { p.applyPresetData (velmora::bench::worstCaseRecord()); }, 37, "0x013323b4ffb4e675", false },
        { "sub-octave and pulse, short notes", [] (auto& p)
          {
              Preset r;
              r.waveType = 7;
              r.osc2WaveType = 4;
              r.unisonVoices = 5;
              r.attack = 0.01f;
              r.release = 0.02f;
              r.filterSlope = 0;
              r.pwmEnabled = true;
              r.lfo1Target = 2;
              r.lfo1Depth = 0.8f;
              r.lfo1Rate = 3.0f;
              p.applyPresetData (r);
          }, 128, "0xfaed3af5738ee138" },
        { "bypassed filter", [] (auto& p)
          {
              Preset r;
              r.filterBypass = true;
              r.unisonVoices = 1;
              p.applyPresetData (r);
          }, 512, "0x050cb4aa93780b42" },
    };

    std::string caseName (const ::testing::TestParamInfo<size_t>& info)
    {
        std::string name;
        for (const char* c = cases[info.param].name; *c != '\0'; ++c)
            if (std::isalnum ((unsigned char) *c))
                name += *c;
        return name;
    }

    std::vector<size_t> casesAgainstReference()
    {
        std::vector<size_t> indices;
        for (size_t i = 0; i < std::size (cases); ++i)
            if (cases[i].againstReference)
                indices.push_back (i);
        return indices;
    }
}

// One record per test, so that the runner can render several at once.
class RenderPath : public ::testing::TestWithParam<size_t>
{
protected:
    const RenderCase& record() const { return cases[GetParam()]; }
};

class RenderPathAgainstReference : public RenderPath {};

// Wider vectors take several copies or samples at a time, with the same
// elementwise arithmetic and no fused multiply-adds: a project must sound the
// same, byte for byte, on every machine. Every width the machine running the
// test has renders the same bytes as the 128-bit kernels. The digests were
// taken on Linux; the framework's chorus takes its LFO's sine from the C
// library, whose last bits differ on Windows, and CrossPlatformRender
// compares its render with the Linux one.
TEST_P (RenderPath, EveryVectorWidthRendersTheSameBytes)
{
    const auto& widths = velmora::fastRenderPaths();
    const auto narrowest = digestOf (renderCase (record(), 1.0, *widths.front()));
   #if ! JUCE_WINDOWS
    EXPECT_EQ (narrowest, record().digest);
   #endif
    for (size_t w = 1; w < widths.size(); ++w)
    {
        SCOPED_TRACE (testing::Message() << (128 << w) << "-bit vectors");
        EXPECT_EQ (digestOf (renderCase (record(), 1.0, *widths[w])), narrowest);
    }
}

// A processor renders with the widest kernels the machine runs, on Windows as
// on Linux: on a processor with AVX2, as nearly every one a host runs on has,
// 256 bits at least, and 512 where it has AVX-512 too.
TEST (RenderPathChoice, AProcessorTakesTheWidestVectorsTheMachineRuns)
{
    VelmoraAudioProcessor p;
    const auto& widths = velmora::fastRenderPaths();
    EXPECT_EQ (&Seam::renderPath (p), widths.back());

    __builtin_cpu_init();
    if (! __builtin_cpu_supports ("avx2"))
        GTEST_SKIP() << "this processor (or its system) has no AVX2: 128 bits are the widest vectors it runs";
    const int bits = 128 << (widths.size() - 1);
    EXPECT_GE (bits, 256);
    if (__builtin_cpu_supports ("avx512f"))
        EXPECT_EQ (bits, 512);
}

// The fast kernels against the library's sine, tanh and power of two, each
// taken in double and rounded once, which gives the nearest float to the true
// value. The kernels stay within two float steps of it; summed over the copies
// and layers of every voice and passed through filters, envelopes and effects
// the renders stay within a millionth of full scale of each other on every sample.
TEST_P (RenderPathAgainstReference, FastKernelsRenderWithinAMillionthOfTheLibraryFunctions)
{
    const auto fast = renderCase (record(), 2.0);
    const auto reference = renderCase (record(), 2.0, velmora::referenceRenderPath());

    double worst = 0.0;
    float peak = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < fast.getNumSamples(); ++i)
        {
            worst = std::max (worst, std::abs ((double) fast.getSample (ch, i) - reference.getSample (ch, i)));
            peak = std::max (peak, std::abs (reference.getSample (ch, i)));
        }
    EXPECT_LE (worst, 1.0e-6);
    EXPECT_GT (worst, 0.0); // the two really are different functions
    EXPECT_GT (peak, 0.01f);
}

INSTANTIATE_TEST_SUITE_P (Records, RenderPath, ::testing::Range ((size_t) 0, std::size (cases)), caseName);
INSTANTIATE_TEST_SUITE_P (Records, RenderPathAgainstReference, ::testing::ValuesIn (casesAgainstReference()), caseName);
