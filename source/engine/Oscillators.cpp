#include "PluginProcessor.h"

float VelmoraAudioProcessor::renderTovrakOscillator (PadVoice&, bool, float, float, float, float, float) { return 0.0f; }
float VelmoraAudioProcessor::renderClassicTovrakOscillator (PadVoice&, bool, float, float) { return 0.0f; }
