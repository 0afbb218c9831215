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

        // The drive and the effects' shares and feedback act on what the
        // saturator gives: at the record table's 0..1 they let a full-scale
        // square wave ring up in the reverb to near +18 dBFS. The generators
        // make them at most this (the damping at least this).
        p.filterDrive = clampSafe (p.filterDrive, 0.0f, 0.85f);
        p.chorusMix = clampSafe (p.chorusMix, 0.0f, 0.46f);
        p.delayFeedback = clampSafe (p.delayFeedback, 0.0f, 0.46f);
        p.delayMix = clampSafe (p.delayMix, 0.0f, 0.22f);
        p.reverbMix = clampSafe (p.reverbMix, 0.0f, 0.52f);
        p.reverbDamp = clampSafe (p.reverbDamp, 0.28f, 1.0f);
        return p;
    }
}
