/*
 * Gives each host parameter a fixed index and the string ID for that index, matched by position.
 * count sizes the name table and the processor's per-parameter arrays.
 */
#pragma once

// The host parameters, in the order the host sees them.
namespace ParameterIDs
{
    enum Index
    {
        orvane, mirrel, tone, motion, depth, width, space, air, warmth,
        output,
        chorusAmount, ensembleAmount, dimensionAmount, reverbAmount, sparkleAmount, glowAmount,
        infinite, breathe, chorus, ensemble, dimension, reverb,
        tovrakMode,
        count
    };

    // Must list the IDs in exactly the order of Index; lookups by name return the index of the
    // matching string.
    inline constexpr const char* names[count] = {
        "orvane", "mirrel", "tone", "motion", "depth", "width", "space", "air", "warmth",
        "output",
        "chorusAmount", "ensembleAmount", "dimensionAmount", "reverbAmount", "sparkleAmount", "glowAmount",
        "infinite", "breathe", "chorus", "ensemble", "dimension", "reverb",
        "tovrakMode"
    };
}
