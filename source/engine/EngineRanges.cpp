#include "EngineRanges.h"

#include "EngineMath.h"

namespace velmora
{
    VelmoraPresetData clampToEngineRanges (VelmoraPresetData p) noexcept
    {
        for (auto* level : { &p.sustain, &p.whiteNoiseMix, &p.pinkNoiseMix, &p.noiseColor,
                             &p.auraAmount, &p.auraMorph, &p.harmonicGlowAmount, &p.airTextureAmount,
                             &p.env2Amount, &p.env3Amount, &p.internalMotion1, &p.internalMotion2,
                             &p.internalMotion3, &p.slowMirrelAmount })
            *level = clampSafe (*level, 0.0f, 1.0f);

        p.auraRate = clampSafe (p.auraRate, 0.008f, 0.22f);
        return p;
    }
}
