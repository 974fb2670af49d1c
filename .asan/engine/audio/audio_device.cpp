/*
 * Connects the mixer to the default SDL output. Open asks for a format and hands the obtained rate
 * to the mixer, after which SDL requests blocks on its own thread until Close. A nonzero device_
 * marks the open state, so a second Open or Close returns at once.
 */
#include "engine/audio/audio_device.h"

#include <SDL.h>

#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/base/log.h"

namespace engine {

bool AudioDevice::Open(int wantedRate, int bufferFrames) {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log(std::string("Audio: no sound device (") + SDL_GetError() + "), playing silently");
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = wantedRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::kChannels;
    want.samples = static_cast<Uint16>(bufferFrames);
    want.callback = &AudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Format and channel count stay as asked (SDL converts); only the rate may change, and the
    // mixer resamples to it.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) {
        Log(std::string("Audio: no sound device (") + SDL_GetError() + "), playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    rate_ = have.freq;
    mixer_.SetSampleRate(rate_);
    // SDL opens a device paused, so the callback cannot run before this call and the rate change
    // above never meets a render.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioDevice::Close() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback to return
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Callback(void* user, unsigned char* stream, int bytes) {
    auto* self = static_cast<AudioDevice*>(user);
    // One stereo float frame takes 8 bytes, so a request for 4096 bytes asks for 512 frames.
    const int frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
    self->mixer_.Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace engine
