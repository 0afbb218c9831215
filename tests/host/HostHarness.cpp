/*
 * Loads the VST3 bundle named through setBundlePath as a plug-in instance prepared at a given rate
 * and block size, then renders it block by block for the tests. describeBundle asks JUCE's VST3
 * format for the bundle's first description, loadInstance builds on it, and render sends the MIDI
 * only in the first block. Other helpers locate the user preset folder, read a file's lines, run
 * the message loop and measure a buffer's peak. setBundlePath must come before any load, since
 * every lookup reads the one stored path.
 */
#include "HostHarness.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace velmora::host
{
    namespace
    {
        // The one path shared by setBundlePath and bundlePath; it stays empty until set.
        juce::String& givenBundlePath()
        {
            static juce::String path;
            return path;
        }

        // JUCE's VST3 hosting on Windows opens only the module inside the
        // bundle; on Linux it takes the bundle folder.
        juce::String moduleFilePath()
        {
           #if JUCE_WINDOWS
            const juce::File bundle (bundlePath());
            // Only a bundle folder is turned into its inner module's path; a path to a file passes
            // through unchanged.
            if (bundle.isDirectory())
                return bundle.getChildFile ("Contents/x86_64-win").getChildFile (bundle.getFileName()).getFullPathName();
           #endif
            return bundlePath();
        }
    }

    void setBundlePath (const juce::String& path)
    {
        givenBundlePath() = path;
    }

    juce::String bundlePath()
    {
        return givenBundlePath();
    }

    juce::PluginDescription describeBundle()
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, moduleFilePath());
        // No type found gives an empty description, so createInstanceFromDescription fails and
        // loadInstance reports it.
        if (types.isEmpty())
            return {};
        return *types.getFirst();
    }

    std::unique_ptr<juce::AudioPluginInstance> loadInstance (double sampleRate, int blockSize)
    {
        juce::VST3PluginFormat format;
        juce::String error;
        auto instance = format.createInstanceFromDescription (describeBundle(), sampleRate, blockSize, error);
        if (instance == nullptr)
        {
            // The test is marked failed but goes on; callers must check for nullptr.
            ADD_FAILURE() << "cannot load " << bundlePath() << ": " << error;
            return nullptr;
        }

        // Buses are enabled before prepareToPlay, so the instance is prepared for every channel
        // render later uses.
        instance->enableAllBuses();
        instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
        instance->prepareToPlay (sampleRate, blockSize);
        return instance;
    }

    juce::AudioBuffer<float> render (juce::AudioPluginInstance& instance, int numBlocks, int blockSize,
                                     juce::MidiBuffer midi)
    {
        // With 0 inputs and 2 outputs, for example, this gives 2 channels.
        const int channels = juce::jmax (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels());
        juce::AudioBuffer<float> all (channels, numBlocks * blockSize);
        juce::AudioBuffer<float> block (channels, blockSize);

        for (int b = 0; b < numBlocks; ++b)
        {
            // processBlock works in place, so clearing keeps the previous block's output from
            // being fed back in as input.
            block.clear();
            juce::MidiBuffer blockMidi;
            // Later blocks get an empty buffer, so each event plays once, at its place in block 0.
            if (b == 0)
                blockMidi = midi;
            instance.processBlock (block, blockMidi);
            for (int c = 0; c < channels; ++c)
                all.copyFrom (c, b * blockSize, block, c, 0, blockSize);
        }
        return all;
    }

    juce::File userPresetFolder()
    {
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
            .getChildFile ("Tessavane/Velmora/Presets");
    }

    juce::StringArray linesOf (const juce::File& file)
    {
        auto lines = juce::StringArray::fromLines (file.loadFileAsString());
        // Blank lines are dropped, so "U:Kept\n" reads back as one line.
        lines.removeEmptyStrings();
        return lines;
    }

    void runMessageLoop (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    float peakOf (const juce::AudioBuffer<float>& audio)
    {
        float peak = 0.0f;
        for (int c = 0; c < audio.getNumChannels(); ++c)
            for (int i = 0; i < audio.getNumSamples(); ++i)
            {
                const float x = audio.getSample (c, i);
                // A NaN or infinity returns at once, so it counts as louder than any finite peak.
                if (! std::isfinite (x))
                    return INFINITY;
                peak = std::max (peak, std::abs (x));
            }
        return peak;
    }
}
