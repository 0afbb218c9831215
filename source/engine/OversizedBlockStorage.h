#pragma once

#include <vector>

#include <juce_core/juce_core.h>

namespace velmora
{
    // Channels the processor owns, for blocks longer than the host announced:
    // the host's own buffer cannot hold them (see processBlock). Sized on the
    // message thread when the processor is prepared.
    class OversizedBlockStorage
    {
    public:
        void prepare (int numChannels, int numSamples);

        // Pointers to numChannels channels of at least numSamples samples each
        // (their content is whatever was left there). Needing more than was
        // prepared grows the storage there and then, on the audio thread: only
        // a host far outside its own announcement gets there, and memory taken
        // once is better than a block the host reads past the end of. Null
        // when that much memory cannot be had.
        float* const* getChannels (int numChannels, int numSamples) noexcept;

    private:
        bool resize (int numChannels, int numSamples);

        std::vector<float> samples;
        std::vector<float*> channels;
        int channelCapacity = 0, sampleCapacity = 0;
    };
}
