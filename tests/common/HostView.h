#pragma once

#include <atomic>

#include <juce_audio_processors/juce_audio_processors.h>

namespace velmora::test
{
    // Counts what a host sees of every parameter of a processor. A hosted
    // module may report from a thread of its own, so the counts are atomic.
    struct HostView : juce::AudioProcessorParameter::Listener
    {
        explicit HostView (juce::AudioProcessor& p) : processor (p)
        {
            for (auto* parameter : processor.getParameters())
                parameter->addListener (this);
        }

        ~HostView() override
        {
            for (auto* parameter : processor.getParameters())
                parameter->removeListener (this);
        }

        void parameterValueChanged (int, float) override      { ++changes; }
        void parameterGestureChanged (int, bool) override     { ++gestures; }

        juce::AudioProcessor& processor;
        std::atomic<int> changes { 0 }, gestures { 0 };
    };
}
