#pragma once

#include <cstdint>

namespace velmora
{
    // One 32-bit xorshift step (13, 17, 5). A state of 0 stays 0.
    inline std::uint32_t xorshiftStep (std::uint32_t state) noexcept
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }

    // Advances the state once and maps its low 24 bits onto -1..1 exactly
    // (8388607.5 is half of 2^24 - 1).
    inline float nextFastNoise (std::uint32_t& state) noexcept
    {
        state = xorshiftStep (state);
        return (float) (state & 0xFFFFFFu) / 8388607.5f - 1.0f;
    }
}
