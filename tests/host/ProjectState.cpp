/*
 * Captures and replays the state a host keeps for a plug-in instance. saveProject reads the host's
 * XML blob, decodes the base64 text of its IComponent child, and splits those bytes into the
 * plug-in's XML and the trailing wrapper data. openProject and openProjectWithPluginBytes rebuild
 * the host blob with new plug-in bytes followed by that tail, then hand it back through
 * setStateInformation. currentPresetOf saves the instance and reads two attributes of its
 * VELMORA_PRESET record.
 */
#include "ProjectState.h"

namespace velmora::host
{
    ProjectState saveProject (juce::AudioPluginInstance& instance)
    {
        ProjectState project;
        juce::MemoryBlock hostBlob;
        instance.getStateInformation (hostBlob);
        project.host = juce::AudioProcessor::getXmlFromBinary (hostBlob.getData(), (int) hostBlob.getSize());
        // Each early return leaves the later fields empty, so a caller sees a null plugin and
        // empty byte blocks.
        if (project.host == nullptr)
            return project;

        auto* component = project.host->getChildByName ("IComponent");
        if (component == nullptr)
            return project;

        juce::MemoryBlock bytes;
        if (! bytes.fromBase64Encoding (component->getAllSubText()))
            return project;

        project.plugin = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize());
        if (project.plugin != nullptr)
        {
            // Magic, length, text and its terminating zero.
            const auto length = (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (bytes.getData()) + 4);
            const auto pluginSize = 8 + length + 1;
            // If the length claims more than the block holds, pluginBytes and wrapperTail both
            // stay empty.
            if (pluginSize <= bytes.getSize())
            {
                project.pluginBytes.append (bytes.getData(), pluginSize);
                project.wrapperTail.append (static_cast<const char*> (bytes.getData()) + pluginSize, bytes.getSize() - pluginSize);
            }
        }
        return project;
    }

    void openProjectWithPluginBytes (juce::AudioPluginInstance& instance, const ProjectState& project,
                                     juce::MemoryBlock bytes)
    {
        // bytes is taken by value, so appending the tail here leaves the caller's block unchanged.
        bytes.append (project.wrapperTail.getData(), project.wrapperTail.getSize());

        juce::XmlElement host (*project.host);
        // Needs project.host to be non-null and to have an IComponent child, which holds whenever
        // saveProject got past its first two checks.
        host.getChildByName ("IComponent")->deleteAllTextElements();
        host.getChildByName ("IComponent")->addTextElement (bytes.toBase64Encoding());

        juce::MemoryBlock hostBlob;
        juce::AudioProcessor::copyXmlToBinary (host, hostBlob);
        instance.setStateInformation (hostBlob.getData(), (int) hostBlob.getSize());
    }

    void openProject (juce::AudioPluginInstance& instance, const ProjectState& project)
    {
        juce::MemoryBlock bytes;
        // Serialises the XML as it stands now, so edits the caller made to project.plugin reach
        // the instance.
        juce::AudioProcessor::copyXmlToBinary (*project.plugin, bytes);
        openProjectWithPluginBytes (instance, project, bytes);
    }

    juce::XmlElement* savedRecord (const ProjectState& project)
    {
        return project.plugin != nullptr ? project.plugin->getChildByName ("VELMORA_PRESET") : nullptr;
    }

    std::pair<juce::String, juce::String> currentPresetOf (juce::AudioPluginInstance& instance)
    {
        // Goes through a full save, so the pair is what the instance would write into a project; a
        // missing record gives two empty strings.
        const auto project = saveProject (instance);
        const auto* record = savedRecord (project);
        if (record == nullptr)
            return {};
        return { record->getStringAttribute ("currentPresetName"), record->getStringAttribute ("currentPresetCategory") };
    }
}
