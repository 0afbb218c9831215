#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Loads the built Velmora.vst3 through JUCE's VST3 hosting, the way a
// JUCE-based DAW does.
namespace velmora::host
{
    // The Velmora.vst3 bundle under test, given with --plugin=.
    void setBundlePath (const juce::String& path);
    juce::String bundlePath();

    juce::PluginDescription describeBundle();

    std::unique_ptr<juce::AudioPluginInstance> loadInstance (double sampleRate = 44100.0, int blockSize = 512);

    // Renders numBlocks blocks, handing `midi` to the first one only.
    // Returns the audio of all blocks, appended.
    juce::AudioBuffer<float> render (juce::AudioPluginInstance& instance, int numBlocks, int blockSize,
                                     juce::MidiBuffer midi = {});

    // The plug-in's user preset folder, which also holds its favourites.
    juce::File userPresetFolder();

    // The file's lines, as text, without blank ones.
    juce::StringArray linesOf (const juce::File& file);

    // Runs the host's message loop (and the module's, once a view of it is
    // embedded) for a while.
    void runMessageLoop (int milliseconds);

    // The largest magnitude in the audio; infinity if any sample is not finite.
    float peakOf (const juce::AudioBuffer<float>& audio);
}
