// Where an installed game's files and a player's screenshots go.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>

#include "engine/platform/paths.h"
#include "tests/engine/platform/temp_dir.h"

namespace {

// Sets or clears environment variables for one test and puts them back after it.
class Env {
  public:
    void Set(const char* name, const char* value) {
        const char* old = getenv(name);
        // The old value is copied because the pointer from getenv may stop being valid once setenv
        // changes the variable.
        saved_.push_back({name, old ? std::string(old) : std::string(), old != nullptr});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Env() {
        // Undone in reverse, so a name set twice ends at its first saved value. The first test
        // below sets XDG_PICTURES_DIR to nothing and then to /srv/shots; undoing forwards would
        // leave it unset even if it had a value before.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            if (it->had)
                setenv(it->name, it->value.c_str(), 1);
            else
                unsetenv(it->name);
    }

  private:
    struct Saved {
        // Only the pointer is kept, so the name must outlive the Env; a string literal does.
        const char* name;
        std::string value;
        // Tells a variable that was unset from one that was set to an empty value.
        bool had;
    };
    std::vector<Saved> saved_;
};

TEST(PicturesDir, EnvironmentThenUserDirsThenHomePictures) {
    fixture::TempDir dir;
    const std::string home = (dir.path() / "home").string();
    const std::string config = (dir.path() / "config").string();
    // Needed before user-dirs.dirs can be written there. The home directory is not created here,
    // only named.
    std::filesystem::create_directories(config);
    Env env;
    env.Set("HOME", home.c_str());
    env.Set("XDG_CONFIG_HOME", config.c_str());
    env.Set("XDG_PICTURES_DIR", nullptr);

    EXPECT_EQ(engine::Paths::PicturesDir(), home + "/Pictures");  // no user-dirs.dirs

    // The temporary stream closes at the end of the statement, so the text is on disk before
    // PicturesDir reads it.
    std::ofstream(config + "/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                              << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                              << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(engine::Paths::PicturesDir(), home + "/Bilder");

    // The file still names Bilder, so this shows that the variable wins over it.
    env.Set("XDG_PICTURES_DIR", "/srv/shots");
    EXPECT_EQ(engine::Paths::PicturesDir(), "/srv/shots");
}

TEST(PicturesDir, ARelativeOrUnterminatedUserDirsEntryFallsBackToHome) {
    fixture::TempDir dir;
    const std::string home = (dir.path() / "home").string();
    Env env;
    env.Set("HOME", home.c_str());
    env.Set("XDG_CONFIG_HOME", dir.path().c_str());
    env.Set("XDG_PICTURES_DIR", nullptr);
    // The first value is neither absolute nor under $HOME; the second has no closing quote.
    // Opening the stream truncates the file, so each pass sees one entry.
    for (const char* line : {"XDG_PICTURES_DIR=\"Pictures\"", "XDG_PICTURES_DIR=\"$HOME/Pic"}) {
        std::ofstream(dir.path() / "user-dirs.dirs") << line << "\n";
        EXPECT_EQ(engine::Paths::PicturesDir(), home + "/Pictures") << line;
    }
}

TEST(InstalledAssetsDir, ATestBinaryIsNoInstall) {
    // The test executable lives in the build tree: no share/stuntbike beside it.
    EXPECT_EQ(engine::Paths::InstalledAssetsDir(), "");
}

}  // namespace
