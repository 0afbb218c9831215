#include <gtest/gtest.h>

#include "HostHarness.h"

using namespace velmora::host;

TEST (HostRender, ANoteThroughTheModuleIsHeard)
{
    auto instance = loadInstance (48000.0, 512);
    ASSERT_NE (instance, nullptr);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 110), 0);
    const auto audio = render (*instance, 190, 512, midi); // about 2 s

    float peak = 0.0f;
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const float x = audio.getSample (c, i);
            ASSERT_TRUE (std::isfinite (x)) << "channel " << c << " sample " << i;
            peak = std::max (peak, std::abs (x));
        }
    EXPECT_GT (peak, 0.001f);
    EXPECT_LT (peak, 4.0f);

    instance->releaseResources();
}
