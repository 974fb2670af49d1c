#pragma once
// Synthesised sounds kept on disk, so a start need not make them again: one file per sound in
// a folder of the data folder, raw 16-bit samples behind a small header that names the
// synthesiser's build (a hash of its sources), so a changed synthesiser never plays old sound.
// Files that are missing, short, foreign or from another synthesiser read as absent.
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace game {

class SoundCache {
  public:
    // Where the files go; empty (the default) keeps nothing on disk.
    static void SetDir(std::string dir);
    static const std::string& dir();
    static engine::AudioClipPtr Load(std::string_view name);
    // Written beside its place and renamed into it, so a killed process leaves no half file.
    // A float clip is stored rounded to 16 bits.
    static void Store(const engine::AudioClip& clip);
};

}  // namespace game
