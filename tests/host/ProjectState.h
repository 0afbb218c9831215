#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// What a host stores for the instance wraps the plug-in's own state: the
// component's bytes, base64 encoded, are the plug-in's XML blob followed by
// the wrapper's private data.
namespace velmora::host
{
    struct ProjectState
    {
        std::unique_ptr<juce::XmlElement> host;
        std::unique_ptr<juce::XmlElement> plugin;
        juce::MemoryBlock pluginBytes;
        juce::MemoryBlock wrapperTail;
    };

    ProjectState saveProject (juce::AudioPluginInstance& instance);

    // Restores the project with `bytes` in place of the plug-in's own state.
    void openProjectWithPluginBytes (juce::AudioPluginInstance& instance, const ProjectState& project,
                                     juce::MemoryBlock bytes);

    // Restores the project with its plug-in XML as it now stands.
    void openProject (juce::AudioPluginInstance& instance, const ProjectState& project);

    // The preset record the plug-in saved with the project.
    juce::XmlElement* savedRecord (const ProjectState& project);

    // The current preset's name and category, as the instance saves them.
    std::pair<juce::String, juce::String> currentPresetOf (juce::AudioPluginInstance& instance);
}
