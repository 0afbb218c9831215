#pragma once

#include "PresetData.h"

namespace velmora::bench
{
    // The most the engine can be asked to do for one note: sixteen copies of the
    // pad blend on both oscillators, the ladder, every hidden layer, breath and
    // noise, every modulation target and every effect.
    inline VelmoraPresetData worstCaseRecord()
    {
        VelmoraPresetData r;
        r.name = "Worst case";
        r.waveType = r.osc2WaveType = 0;
        r.unisonVoices = 16;
        r.filterModel = 1;
        r.filterBypass = false;
        r.velocityToFilter = 1.0f;
        r.orvane = r.mirrel = r.motion = r.depth = r.width = r.space = r.air = r.warmth = 1.0f;
        r.glowAmount = r.sparkleAmount = 1.0f;
        r.auraAmount = r.harmonicGlowAmount = r.airTextureAmount = 1.0f;
        r.auraCharacter = 2;
        r.slowMirrelAmount = 1.0f;
        r.breathe = r.infinite = true;
        r.whiteNoiseMix = r.pinkNoiseMix = 0.5f;
        r.lfo1Target = r.lfo2Target = 15;
        r.lfo2Enabled = true;
        r.chorus = r.ensemble = r.dimension = r.reverb = r.delayEnabled = true;
        r.chorusAmount = r.ensembleAmount = r.dimensionAmount = r.reverbAmount = 1.0f;
        r.softClipEnabled = true;
        r.release = 18.0f;
        return r;
    }
}
