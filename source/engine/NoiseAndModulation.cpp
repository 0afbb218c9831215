#include "PluginProcessor.h"

float VelmoraAudioProcessor::getNextWhiteNoiseSample() { return 0.0f; }
float VelmoraAudioProcessor::getNextPinkNoiseSample() { return 0.0f; }
float VelmoraAudioProcessor::getNextTovrakNoiseSample() { return 0.0f; }
float VelmoraAudioProcessor::getNextLfoSample() { return 0.0f; }
float VelmoraAudioProcessor::getNextLfo2Sample() { return 0.0f; }
float VelmoraAudioProcessor::processTovrakLadderSample (PadVoice&, float input, float, float) { return input; }
