#include "PluginProcessor.h"

float VelmoraAudioProcessor::renderHiddenWavetableAura (PadVoice&, float, float, float, float, float, float, float) { return 0.0f; }
float VelmoraAudioProcessor::renderHiddenHarmonicGlow (PadVoice&, float, float, float, float, float, float, float) { return 0.0f; }
float VelmoraAudioProcessor::renderAirTextureLayer (PadVoice&, float, float, float, float, float, float, float) { return 0.0f; }
