#pragma once

#include <vector>

#include "MacroMapping.h"
#include "PadVoice.h"
#include "PresetData.h"

// The render loop takes a block in runs of a few dozen samples. Within a run
// each voice is rendered on its own, sample after sample, and only the shared
// noise generator is drawn sample by sample across the voices, so the work on
// one voice's unison copies and layers can take several samples at a time.
namespace velmora
{
    // A multiple of four, so that every run starts on a control tick.
    constexpr int runLength = 32;
    constexpr int ticksPerRun = runLength / 4;

    // Values every voice shares, for each sample of a run, and the stereo sums.
    struct FrameRun
    {
        int length = 0;
        float lfo1[runLength] {}, lfo2[runLength] {};
        float slowModulation[runLength] {}, slowModulationB[runLength] {};
        float resonanceTarget[ticksPerRun] {};
        double slowPhaseA[runLength] {};
        float left[runLength] {}, right[runLength] {};
        bool anySounding[runLength] {};
    };

    // One voice's run between the render stages: what its first half hands to
    // the shared noise and to its second half.
    struct VoiceRun
    {
        int length = 0;     // samples the voice sounds in this run
        bool ends = false;  // it has died out after the last of them
        float oscillators[runLength] {};
        float ampEnv[runLength] {}, ampLevel[runLength] {};
        float env2Level[runLength] {}, env3Level[runLength] {};
        float wander[runLength] {};
        float airNoise[runLength] {}, airTextureState[runLength] {};
        float noise[runLength] {}, breath[runLength] {};

        // What each control tick left for the filters: the settings the
        // state-variable filters take (not a number where a tick kept them)
        // and the smoothed values the ladder reads.
        float cutoffSet[ticksPerRun] {}, resonanceSet[ticksPerRun] {};
        float cutoffSmoothed[ticksPerRun] {}, resonanceSmoothed[ticksPerRun] {};
    };

    // The filter resonance every voice glides towards at a control tick: it
    // depends on the shared modulators only, so it is formed once for all.
    float resonanceTarget (const VelmoraPresetData& p, const BlockValues& block, float lfo1Value, float lfo2Value,
                           float slowModulation) noexcept;

    // What a voice's run reads besides the voice itself.
    struct VoiceRunContext
    {
        const VelmoraPresetData& preset;
        const BlockValues& block;
        FrameRun& frame;
        double sampleRate;
    };

    // The render stages built with one set of math functions for one vector width.
    struct RenderPath
    {
        void (*renderVoiceSource) (const VoiceRunContext&, VelmoraPadVoice&, VoiceRun&);
        void (*renderVoiceOutput) (const VoiceRunContext&, VelmoraPadVoice&, VoiceRun&);
        float (*sin) (float);
        float (*tanh) (float);
    };

    // The fast functions on the widest vectors this machine has.
    const RenderPath& fastRenderPath() noexcept;
    // The fast functions at every vector width this machine can run, narrowest
    // first: 128 bits, which every x86-64 machine has, then 256 and 512 bits
    // where the processor and the system support them. All render the same bytes.
    const std::vector<const RenderPath*>& fastRenderPaths();
    // The standard library's sine, tanh and power of two.
    const RenderPath& referenceRenderPath() noexcept;

    namespace paths
    {
        void renderVoiceSource128 (const VoiceRunContext&, VelmoraPadVoice&, VoiceRun&);
        void renderVoiceSource256 (const VoiceRunContext&, VelmoraPadVoice&, VoiceRun&);
        void renderVoiceSource512 (const VoiceRunContext&, VelmoraPadVoice&, VoiceRun&);
        void renderVoiceSourceReference (const VoiceRunContext&, VelmoraPadVoice&, VoiceRun&);
        void renderVoiceOutput128 (const VoiceRunContext&, VelmoraPadVoice&, VoiceRun&);
        void renderVoiceOutput256 (const VoiceRunContext&, VelmoraPadVoice&, VoiceRun&);
        void renderVoiceOutput512 (const VoiceRunContext&, VelmoraPadVoice&, VoiceRun&);
        void renderVoiceOutputReference (const VoiceRunContext&, VelmoraPadVoice&, VoiceRun&);
    }
}

// Each stage is compiled whole for every path: everything it calls is inlined
// into it. None of the targets allows fused multiply-adds. On Windows GCC
// keeps the stack aligned to 16 bytes only, yet may spill 32- and 64-byte
// vectors there with aligned moves: the wider vectors are built there only
// where the build has the assembler encode every aligned move as an
// unaligned one (VELMORA_UNALIGNED_VECTOR_MOVES).
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__) \
    && (defined(__linux__) || (defined(_WIN32) && VELMORA_UNALIGNED_VECTOR_MOVES))
 #define VELMORA_WIDE_VECTORS 1
 #define VELMORA_STAGE_256 __attribute__ ((target ("avx2"), flatten))
 #define VELMORA_STAGE_512 __attribute__ ((target ("avx512f,prefer-vector-width=512"), flatten))
#else
 #define VELMORA_WIDE_VECTORS 0
#endif

#if defined(__GNUC__)
 #define VELMORA_STAGE __attribute__ ((flatten))
#else
 #define VELMORA_STAGE
#endif
