#pragma once
// Rendering to files instead of a device, to listen to sounds outside the game and to inspect
// them with audio tools.
#include <string>

#include "engine/audio/audio_mixer.h"

namespace engine {

class AudioClip;

// Renders `seconds` of whatever `mixer` plays into a 16-bit stereo WAV file at the mixer's rate.
// Runs on the calling thread: the mixer must not be rendering anywhere else.
bool RenderToWav(AudioMixer& mixer, const std::string& path, double seconds);

// Plays `clip` alone through a fresh mixer (looping when asked, so a loop can be heard wrapping)
// and renders `seconds` of it.
bool RenderToWav(const AudioClip& clip, const std::string& path, double seconds,
                 const VoiceParams& params = {}, int sampleRate = 48000);

}  // namespace engine
