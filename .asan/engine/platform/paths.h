#pragma once
// Where the game keeps its files: one data folder for saves, caches and downloads.
#include <string>

namespace engine {

class Paths {
  public:
    // The folder chosen at start (--data-dir), else $XDG_DATA_HOME/stuntbike, else
    // ~/.local/share/stuntbike. Created on first use.
    static const std::string& dataDir();
    static void SetDataDir(std::string dir);
    // Creates the folder and its parents; false (with a log line) when it cannot.
    static bool EnsureDir(const std::string& dir);
    // The game's read-only assets folder (set by the app; tests point it at the source tree).
    static const std::string& assetsDir();
    static void SetAssetsDir(std::string dir);
    // The assets folder of an installed game: <prefix>/share/stuntbike beside <prefix>/bin of
    // the running executable, when it holds the game's data; empty otherwise (a build tree).
    static std::string InstalledAssetsDir();
    // Where screenshots taken on a key go: $XDG_PICTURES_DIR, else the pictures folder named in
    // the desktop's user-dirs.dirs, else ~/Pictures.
    static std::string PicturesDir();
};

}  // namespace engine
