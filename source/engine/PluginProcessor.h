#pragma once

#include <array>
#include <atomic>
#include <limits>
#include <memory>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "EngineMath.h"
#include "FavouriteIds.h"
#include "MacroMapping.h"
#include "OversizedBlockStorage.h"
#include "PadVoice.h"
#include "ParameterIDs.h"
#include "PresetData.h"
#include "VoiceRuns.h"

template <typename Tag>
struct VelmoraTestAccess;

class VelmoraPresetFileDialogs;

class VelmoraAudioProcessor : public juce::AudioProcessor
{
public:
    using PresetData = VelmoraPresetData;
    using PadVoice = VelmoraPadVoice;

    static constexpr int numVoices = 16;

    // The lowest sample rate the engine plays at. Prepared below it, the
    // processor renders silence until it is prepared at this rate or above.
    static constexpr double lowestSampleRate = 8000.0;

    VelmoraAudioProcessor();
    ~VelmoraAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlockBypassed;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    // Parameters
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    void setFloatParameter (const juce::String& parameterID, float value);
    void setBoolParameter (const juce::String& parameterID, bool on);
    float getFloatParameter (const juce::String& parameterID, float fallback) const;
    bool getBoolParameter (const juce::String& parameterID, bool fallback) const;

    juce::AudioProcessorValueTreeState& getParameterTree() noexcept { return parameterTree; }

    //==============================================================================
    // Presets: applying and capturing
    void applyPresetData (const PresetData& preset);
    PresetData captureCurrentPresetData() const;
    int getCurrentFactoryPresetIndex() const;
    juce::String getCurrentPresetName() const;
    juce::String getCurrentPresetCategory() const;
    bool isCurrentPresetFactory() const;
    // Goes up with every change of what the preset strip shows (the current
    // preset's name, category and kind, the favourites, the user presets),
    // whoever made it, so that an open window can tell when to catch up.
    juce::uint32 getPresetChangeCount() const noexcept;

    // Presets: seeded generator
    PresetData makeInspiredFactoryPreset (juce::int64 seed, const juce::String& name, const juce::String& category) const;
    void configureHiddenPadLayers (PresetData& preset, juce::Random& random) const;

    // Presets: factory bank and browser lists
    void ensureFactoryPresetsBuilt() const;
    int getNumFactoryPresets() const;
    int getBuiltInFactoryPresetCount() const;
    juce::StringArray getFactoryCategories() const;
    juce::StringArray getFactoryPresetNames (const juce::String& category) const;
    int findFactoryPresetIndex (const juce::String& category, const juce::String& name) const;
    // findFactoryPresetIndex for each of the names, in one pass over the presets.
    std::vector<int> findFactoryPresetIndices (const juce::String& category, const juce::StringArray& names) const;
    void loadFactoryPreset (int index);
    void loadNextFactoryPreset (int delta);

    //==============================================================================
    // Presets: inspire and evolve
    PresetData createRandomPadPreset();
    PresetData evolveCurrentPadPreset();

    // Presets: favourites
    juce::String makePresetFavouriteId (juce::String name, bool isFactory) const;
    bool isPresetFavourite (juce::String name, bool isFactory) const;
    bool isCurrentPresetFavourite() const;
    juce::File getPresetFavouritesFile() const;
    void loadPresetFavouritesFromDisk();
    void savePresetFavouritesToDisk() const;
    bool toggleCurrentPresetFavourite();

    //==============================================================================
    // Presets: XML form and user preset files
    juce::ValueTree presetDataToValueTree (const PresetData& preset) const;
    PresetData valueTreeToPresetData (const juce::ValueTree& tree) const;
    juce::File getUserPresetDirectory() const;
    void reloadUserPresetsFromDisk();
    bool loadUserPresetFromFile (const juce::File& file);
    bool saveCurrentPresetToFile (const juce::File& file, const juce::String& name, const juce::String& category);

    // The file dialogs its windows open; they outlive the window that opened
    // them and close with the processor.
    VelmoraPresetFileDialogs& getPresetFileDialogs() noexcept { return *presetFileDialogs; }

private:
    template <typename Tag>
    friend struct VelmoraTestAccess;

    //==============================================================================
    // Block handling
    void renderBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages, bool startNotes);
    bool makeRoomForBlock (juce::AudioBuffer<float>& buffer) noexcept;

    // The record's gain as the output stage uses it. The record keeps what its
    // file or state holds; generated presets lie in 0.68..0.88, and a gain
    // above 1 would only drive the output far past full scale.
    static float masterGainOf (const PresetData& preset) noexcept { return velmora::clampSafe (preset.gain, 0.0f, 1.0f); }

    // Lock-free reads of the parameters for the audio thread; a missing
    // parameter yields the fallback, a value that is not a number the default.
    float readParameter (ParameterIDs::Index index, float fallback) const noexcept;
    bool readSwitch (ParameterIDs::Index index, bool fallback) const noexcept;

    //==============================================================================
    // Voices, MIDI and engine sync
    // With startNotes false, note-ons are skipped and every other event acts.
    void handleMidi (const juce::MidiBuffer& midiMessages, bool startNotes = true);
    void startPadVoice (int note, float velocity);
    void releasePadVoice (int note);
    void panicPadVoices();
    void updateVoicePhaseDelta (PadVoice& voice);
    void syncTovrakEngineFromPad();
    void updateTovrakNoiseFilter();
    static juce::uint32 reseedXorshift (juce::uint32 counter, juce::uint32 constant) noexcept;

    //==============================================================================
    // Sound sources
    float renderTovrakOscillator (PadVoice& voice, bool secondOscillator, float lfo1Value, float lfo2Value,
                                  float brightness, float softness, float orvaneAmount);
    float renderClassicTovrakOscillator (PadVoice& voice, bool secondOscillator, float lfo1Value, float lfo2Value);
    float renderHiddenWavetableAura (PadVoice& voice, float orvane, float mirrel, float tone, float air,
                                     float glow, float motion, float slowModulation);
    float renderHiddenHarmonicGlow (PadVoice& voice, float orvane, float mirrel, float tone, float air,
                                    float glow, float motion, float slowModulation);
    float renderAirTextureLayer (PadVoice& voice, float orvane, float tone, float air, float glow,
                                 float motion, float airSquared, float slowModulation);
    float getNextWhiteNoiseSample();
    float getNextPinkNoiseSample();
    float getNextTovrakNoiseSample();
    float getNextLfoSample();
    float getNextLfo2Sample();
    float processTovrakLadderSample (PadVoice& voice, float input, float cutoff, float resonance);

    //==============================================================================
    // Render path
    void renderPadVoices (juce::AudioBuffer<float>& buffer);

    velmora::MacroValues readMacroValues() const noexcept;
    void renderModulatorRun (const velmora::BlockValues& block);
    void drawSharedNoise (const velmora::BlockValues& block, const std::array<int, numVoices>& sounding, int numSounding);
    void renderSparkleSample (const velmora::BlockValues& block, int sample);
    void writeMasterSample (const velmora::BlockValues& block, int sample, float* const* channels, int numChannels,
                            int sampleIndex);

    // The fast kernels on the widest vectors the machine has; tests may pick
    // another path, which renders the same record the same way.
    const velmora::RenderPath* renderPath = &velmora::fastRenderPath();

    // The run being rendered: the values its voices share, and each voice's
    // samples between the render stages.
    velmora::FrameRun frameRun;
    std::array<velmora::VoiceRun, numVoices> voiceRuns;

    //==============================================================================
    // Effect chain
    void processPadEffects (juce::AudioBuffer<float>& buffer);

    // The block length the chorus and the scratch were prepared for, 0 before
    // prepareToPlay. Longer blocks pass through them in pieces of this length.
    int effectsBlockSize = 0;

    //==============================================================================
    // Presets (private part)
    void loadPresetIntoEngine (const PresetData& preset);
    void setCurrentPresetBookkeeping (int index, bool isFactory);
    juce::String makeCurrentPresetFavouriteId() const;
    bool answersInCategory (const PresetData& preset, bool isFactory, const juce::String& category) const;

    //==============================================================================
    juce::AudioProcessorValueTreeState parameterTree;
    int presetNameCounter = 1;
    int currentFactoryPresetIndex = -1;
    bool currentPresetIsFactory = true;
    juce::String currentPresetName { "Ethereal Horizons" };
    juce::String currentPresetCategory { "All Pads" };
    // Guards the index, kind, name and category above for the window, which
    // reads them while a host may restore its state on another thread.
    // Writers take the callback lock first, so a reader never waits for an
    // audio block nor holds one up.
    juce::CriticalSection currentPresetLock;
    std::atomic<juce::uint32> presetChangeCount { 0 };
    double currentSampleRate = 44100.0;
    PresetData currentPadPreset;
    // What the engine plays: currentPadPreset with its levels and depths held to
    // their ranges. Derived in syncTovrakEngineFromPad, which runs whenever the
    // record changes; the record itself keeps what its file or state holds.
    PresetData clampedPadPreset;
    mutable std::vector<PresetData> factoryPresets;
    std::vector<PresetData> userPresets;
    velmora::FavouriteIds presetFavourites;
    std::array<PadVoice, numVoices> padVoices;
    juce::Random engineRandom;
    float smoothedGain = 0.78f;
    juce::dsp::Chorus<float> chorusEffect;
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> delayLineLeft { 192000 };
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> delayLineRight { 192000 };
    juce::dsp::StateVariableTPTFilter<float> noiseFilter;
    juce::Reverb reverbEffect;
    juce::Reverb::Parameters reverbParameters;
    juce::AudioBuffer<float> effectsScratch;
    double lfo1Phase = 0.0, lfo2Phase = 0.0;
    double slowPhaseB = 0.0, slowPhaseA = 0.0;
    double sparklePhase = 0.0, sparklePhaseInc = 0.0;
    float sparkleAmp = 0.0f, sparklePan = 0.0f;
    int sparkleCountdown = 0;
    juce::uint32 noiseState = 0x2468ace1u;
    juce::uint32 sparkleRng = 0x13579bdfu;
    float pinkB0 = 0.0f, pinkB1 = 0.0f, pinkB2 = 0.0f;

    // Looked up once so the audio thread never searches the tree by name.
    std::array<std::atomic<float>*, ParameterIDs::count> parameterValues {};
    // Raw defaults, read in place of a value that is not a number.
    std::array<float, ParameterIDs::count> parameterDefaults {};

    // Set by prepareToPlay when the host's rate is below lowestSampleRate.
    bool belowLowestSampleRate = false;

    // The largest block the host announced in prepareToPlay; none before it.
    int announcedBlockSize = std::numeric_limits<int>::max();
    velmora::OversizedBlockStorage oversizedBlocks;

    //==============================================================================
    // Engine state (voices, sources, render, effects)

    //==============================================================================
    // Preset state

    // The inspire record for a given seed, number and mode; the evolve of a
    // record with a given generator. The public operations add the seed, the
    // counter, the mode test and the shared generator.
    PresetData makeRandomPadPreset (juce::int64 seed, int number, bool tovrakMode) const;
    static PresetData evolvePadPreset (PresetData preset, int number, bool tovrakMode, juce::Random& random);

    // The favourites as this instance last read or wrote the file: whatever
    // differs on disk from this was changed by another instance.
    mutable velmora::FavouriteIds presetFavouritesOnDisk;
    void takeInFavouritesChangedElsewhere (const juce::StringArray& idsOnDisk);

    // Last, so that its dialogs close before anything they act on goes.
    std::unique_ptr<VelmoraPresetFileDialogs> presetFileDialogs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraAudioProcessor)
};
