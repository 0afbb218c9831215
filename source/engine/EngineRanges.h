#pragma once

#include "PresetData.h"

namespace velmora
{
    // The record as the engine plays it. A record keeps whatever its file or
    // state holds; these fields act as levels and depths inside the voices (and
    // the sustain as the envelope's level), where nothing further down bounds
    // them, so each is held to the range every preset the plug-in makes lies
    // in. The other fields are clamped where the engine uses them.
    VelmoraPresetData clampToEngineRanges (VelmoraPresetData preset) noexcept;
}
