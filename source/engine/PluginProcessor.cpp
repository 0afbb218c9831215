#include "PluginProcessor.h"

#include "PluginEditor.h"

VelmoraAudioProcessor::VelmoraAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameterTree (*this, nullptr, juce::Identifier ("Parameters"), createParameterLayout())
{
    for (int i = 0; i < ParameterIDs::count; ++i)
        parameterValues[(size_t) i] = parameterTree.getRawParameterValue (ParameterIDs::names[i]);

    // Parameters, preset record and engine agree before the host first prepares us.
    loadPresetFavouritesFromDisk();
    reloadUserPresetsFromDisk();
    loadFactoryPreset (0);
}

VelmoraAudioProcessor::~VelmoraAudioProcessor() = default;

const juce::String VelmoraAudioProcessor::getName() const { return "Velmora"; }

void VelmoraAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    currentSampleRate = sampleRate > 0.0 ? sampleRate : 44100.0;

    // A host may announce a block size of 0; the DSP specs are unsigned.
    const auto preparedBlockSize = (juce::uint32) juce::jmax (1, maximumExpectedSamplesPerBlock);

    const juce::dsp::ProcessSpec voiceSpec { currentSampleRate, preparedBlockSize, 1 };
    for (auto& voice : padVoices)
    {
        voice.reset();
        voice.ampEnvelope.setSampleRate (currentSampleRate);
        voice.filterEnvelope.setSampleRate (currentSampleRate);
        voice.filterA.prepare (voiceSpec);
        voice.filterB.prepare (voiceSpec);
    }

    const auto outputChannels = getTotalNumOutputChannels();
    const juce::dsp::ProcessSpec effectSpec { currentSampleRate, preparedBlockSize,
                                              (juce::uint32) (outputChannels > 0 ? outputChannels : 1) };
    // The chorus always runs on the two-channel scratch, whatever the bus.
    chorusEffect.prepare ({ currentSampleRate, preparedBlockSize, 2 });
    chorusEffect.reset();
    delayLineLeft.prepare (effectSpec);
    delayLineRight.prepare (effectSpec);
    delayLineLeft.reset();
    delayLineRight.reset();

    noiseFilter.prepare (voiceSpec);
    noiseFilter.reset();

    effectsScratch.setSize (2, (int) preparedBlockSize, false, false, true);
    effectsBlockSize = (int) preparedBlockSize;

    reverbEffect.reset();
    reverbEffect.setSampleRate (currentSampleRate);

    syncTovrakEngineFromPad();
}

void VelmoraAudioProcessor::releaseResources()
{
    for (auto& voice : padVoices)
        voice.reset();

    chorusEffect.reset();
    delayLineLeft.reset();
    delayLineRight.reset();
    reverbEffect.reset();
}

void VelmoraAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;

    buffer.clear();
    handleMidi (midiMessages);
    renderPadVoices (buffer);
    processPadEffects (buffer);

    if (auto* output = parameterValues[ParameterIDs::output])
    {
        const float decibels = 39.0f * output->load() - 36.0f;
        buffer.applyGain (juce::Decibels::decibelsToGain (decibels));
    }
}

double VelmoraAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool VelmoraAudioProcessor::acceptsMidi() const { return true; }
bool VelmoraAudioProcessor::producesMidi() const { return true; }
bool VelmoraAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* VelmoraAudioProcessor::createEditor()
{
    return new VelmoraAudioProcessorEditor (*this);
}

bool VelmoraAudioProcessor::hasEditor() const { return true; }

int VelmoraAudioProcessor::getNumPrograms() { return 1; }
int VelmoraAudioProcessor::getCurrentProgram() { return 0; }
void VelmoraAudioProcessor::setCurrentProgram (int) {}
const juce::String VelmoraAudioProcessor::getProgramName (int) { return {}; }
void VelmoraAudioProcessor::changeProgramName (int, const juce::String&) {}

bool VelmoraAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VelmoraAudioProcessor();
}
