#pragma once

#include "PresetData.h"

namespace velmora
{
    // The record as the engine plays it. A record keeps whatever its file or
    // state holds; the fields clamped here act as levels and depths that
    // nothing further down bounds (the sustain is the envelope's level), so
    // each is held to the range every preset the plug-in makes lies in. The
    // other fields are clamped where the engine uses them.
    VelmoraPresetData clampToEngineRanges (VelmoraPresetData preset) noexcept;
}
