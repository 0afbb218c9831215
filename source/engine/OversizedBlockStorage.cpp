/*
 * Holds one contiguous zero-filled sample block with a table of per-channel pointers into it.
 * getChannels only grows the block, never shrinks it.
 */
#include "OversizedBlockStorage.h"

#include <new>

namespace velmora
{
    void OversizedBlockStorage::prepare (int numChannels, int numSamples)
    {
        resize (numChannels, numSamples);
    }

    float* const* OversizedBlockStorage::getChannels (int numChannels, int numSamples) noexcept
    {
        if (numChannels < 1 || numSamples < 1)
            return nullptr;

        // Each dimension grows to the larger of request and capacity: 2x512 asked for 1x1024
        // becomes 2x1024.
        if (numChannels > channelCapacity || numSamples > sampleCapacity)
            if (! resize (juce::jmax (numChannels, channelCapacity), juce::jmax (numSamples, sampleCapacity)))
                return nullptr;

        return channels.data();
    }

    bool OversizedBlockStorage::resize (int numChannels, int numSamples)
    {
        try
        {
            samples.assign ((size_t) numChannels * (size_t) numSamples, 0.0f);
            channels.resize ((size_t) numChannels);
        }
        catch (const std::bad_alloc&)
        {
            // After a failed allocation, everything is emptied and the capacities are zeroed, so
            // the next request allocates again.
            samples = {};
            channels = {};
            channelCapacity = sampleCapacity = 0;
            return false;
        }

        for (size_t c = 0; c < channels.size(); ++c)
            channels[c] = samples.data() + c * (size_t) numSamples;

        channelCapacity = numChannels;
        sampleCapacity = numSamples;
        return true;
    }
}
