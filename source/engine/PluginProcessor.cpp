#include "PluginProcessor.h"

#include "PeakLimit.h"
#include "PortableMath.h"
#include "PluginEditor.h"
#include "PresetFileDialogs.h"

VelmoraAudioProcessor::VelmoraAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameterTree (*this, nullptr, juce::Identifier ("Parameters"), createParameterLayout()),
      presetFileDialogs (std::make_unique<VelmoraPresetFileDialogs> (*this))
{
    for (int i = 0; i < ParameterIDs::count; ++i)
    {
        parameterValues[(size_t) i] = parameterTree.getRawParameterValue (ParameterIDs::names[i]);
        if (auto* parameter = parameterTree.getParameter (ParameterIDs::names[i]))
            parameterDefaults[(size_t) i] = parameter->convertFrom0to1 (parameter->getDefaultValue());
    }

    // Parameters, preset record and engine agree before the host first prepares us.
    loadPresetFavouritesFromDisk();
    reloadUserPresetsFromDisk();
    loadFactoryPreset (0);
}

VelmoraAudioProcessor::~VelmoraAudioProcessor() = default;

const juce::String VelmoraAudioProcessor::getName() const { return "Velmora"; }

void VelmoraAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // Room for blocks longer than announced, so that they need no allocation
    // on the audio thread: four times the announcement, at least the largest
    // block hosts commonly use and at most a million samples.
    announcedBlockSize = juce::jmax (0, maximumExpectedSamplesPerBlock);
    const auto longBlockRoom = juce::jlimit ((juce::int64) 8192, (juce::int64) 1 << 20, 4 * (juce::int64) announcedBlockSize);
    oversizedBlocks.prepare (juce::jmax (2, getTotalNumOutputChannels()), (int) longBlockRoom);

    for (auto& voice : padVoices)
        voice.reset();

    // Below the lowest rate the DSP objects are left as they were (some would
    // get buffers with no length) and every block is silent.
    const double rate = sampleRate > 0.0 ? sampleRate : 44100.0;
    belowLowestSampleRate = rate < lowestSampleRate;
    if (belowLowestSampleRate)
        return;

    currentSampleRate = rate;

    // A host may announce a block size of 0; the DSP specs are unsigned.
    const auto preparedBlockSize = (juce::uint32) juce::jmax (1, maximumExpectedSamplesPerBlock);

    const juce::dsp::ProcessSpec voiceSpec { currentSampleRate, preparedBlockSize, 1 };
    for (auto& voice : padVoices)
    {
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
    if (! makeRoomForBlock (buffer))
        return;

    if (belowLowestSampleRate)
        buffer.clear();
    else
        renderBlock (buffer, midiMessages, true);
}

void VelmoraAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    if (! makeRoomForBlock (buffer))
        return;

    // Bypassed, the engine plays on unheard: note-offs, all-notes-off and
    // all-sound-off still reach the voices and run their course, so no note
    // the host has let go of sounds when bypass ends. Note-ons start nothing.
    if (! belowLowestSampleRate)
        renderBlock (buffer, midiMessages, false);
    buffer.clear();
}

bool VelmoraAudioProcessor::makeRoomForBlock (juce::AudioBuffer<float>& buffer) noexcept
{
    // In the VST3 wrapper the buffer's channels lie in scratch sized for the
    // block size announced at setup (the size it also passes to
    // setRateAndBufferSizeDetails), and once we return it copies the whole
    // block to the host from wherever the buffer then points. A host sending
    // more than it announced must therefore get the block from storage of ours.
    const int numSamples = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();
    const int setUpFor = getBlockSize();
    const int capacity = setUpFor > 0 ? juce::jmin (setUpFor, announcedBlockSize) : announcedBlockSize;
    if (numSamples <= capacity || numChannels == 0)
        return true;

    auto* channels = oversizedBlocks.getChannels (numChannels, numSamples);
    if (channels == nullptr)
        return false;

    buffer.setDataToReferTo (channels, numChannels, numSamples);
    return true;
}

void VelmoraAudioProcessor::renderBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages, bool startNotes)
{
    juce::ScopedNoDenormals noDenormals;

    buffer.clear();
    handleMidi (midiMessages, startNotes);
    renderPadVoices (buffer);
    processPadEffects (buffer);

    if (parameterValues[ParameterIDs::output] != nullptr)
    {
        const float decibels = 39.0f * readParameter (ParameterIDs::output, 0.0f) - 36.0f;
        // 10^(dB / 20); the level never reaches the -100 dB floor where it would close.
        buffer.applyGain (velmora::portable::pow (10.0f, decibels * 0.05f));
    }

    // Whatever went wrong upstream, the host never gets a non-number: the
    // block is dropped and the engine starts afresh, so the next notes sound.
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        if (! velmora::allFinite (buffer.getReadPointer (channel), buffer.getNumSamples()))
        {
            buffer.clear();
            panicPadVoices();
            return;
        }
    }

    velmora::limitPeaks (buffer);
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
// A program needs a name: hosts and the VST3 validator refuse an empty one.
const juce::String VelmoraAudioProcessor::getProgramName (int index) { return index == 0 ? "Default" : juce::String(); }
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
