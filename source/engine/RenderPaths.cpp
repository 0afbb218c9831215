/*
 * Lists the render paths, each pairing a voice source stage and an output stage with its sine and
 * hyperbolic tangent. The fast list is built once, on the first call. The 128 path goes in first,
 * and the 256 and 512 paths are appended only when the processor reports AVX2 and then AVX-512F,
 * so the last entry is the widest usable one. The reference path uses the reference math instead.
 */
#include "MathKernels.h"
#include "VoiceRuns.h"

namespace velmora
{
namespace
{
    float fastSin (float x) { return FastMath::sin (x); }
    float fastTanh (float x) { return FastMath::tanh (x); }
    float referenceSin (float x) { return ReferenceMath::sin (x); }
    float referenceTanh (float x) { return ReferenceMath::tanh (x); }
}

const std::vector<const RenderPath*>& fastRenderPaths()
{
    static const auto available = []
    {
        // Static, so the pointers kept in the list outlive the lambda.
        static constexpr RenderPath path128 { paths::renderVoiceSource128, paths::renderVoiceOutput128, fastSin, fastTanh };
        std::vector<const RenderPath*> widths { &path128 };

       #if VELMORA_WIDE_VECTORS
        // These ask the processor and whether the system saves the wider registers.
        static constexpr RenderPath path256 { paths::renderVoiceSource256, paths::renderVoiceOutput256, fastSin, fastTanh };
        static constexpr RenderPath path512 { paths::renderVoiceSource512, paths::renderVoiceOutput512, fastSin, fastTanh };
        __builtin_cpu_init();
        if (__builtin_cpu_supports ("avx2"))
        {
            widths.push_back (&path256);
            if (__builtin_cpu_supports ("avx512f"))
                widths.push_back (&path512);
        }
       #endif

        return widths;
    }();
    return available;
}

const RenderPath& fastRenderPath() noexcept
{
    return *fastRenderPaths().back();
}

const RenderPath& referenceRenderPath() noexcept
{
    static constexpr RenderPath path { paths::renderVoiceSourceReference, paths::renderVoiceOutputReference,
                                       referenceSin, referenceTanh };
    return path;
}
}
