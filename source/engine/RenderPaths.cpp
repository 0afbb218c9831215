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

   #if VELMORA_WIDE_VECTORS
    // The processor and the system must both support the 256-bit registers.
    bool machineHasWideVectors() noexcept
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports ("avx2") != 0;
    }
   #endif
}

const RenderPath& plainRenderPath() noexcept
{
    static constexpr RenderPath path { paths::renderVoiceSourceFast, paths::renderVoiceOutputFast, fastSin, fastTanh };
    return path;
}

const RenderPath& fastRenderPath() noexcept
{
   #if VELMORA_WIDE_VECTORS
    static constexpr RenderPath wide { paths::renderVoiceSourceWide, paths::renderVoiceOutputWide, fastSin, fastTanh };
    static const bool machineIsWide = machineHasWideVectors();
    return machineIsWide ? wide : plainRenderPath();
   #else
    return plainRenderPath();
   #endif
}

const RenderPath& referenceRenderPath() noexcept
{
    static constexpr RenderPath path { paths::renderVoiceSourceReference, paths::renderVoiceOutputReference,
                                       referenceSin, referenceTanh };
    return path;
}
}
