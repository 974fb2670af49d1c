#pragma once
// Downloadable content in a test: a content service that serves the game's own level maps and
// scenery descriptions, either as stored already (a device that downloaded everything) or
// pack by pack as the test says (progress, success, failure).
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/content_service.h"
#include "engine/platform/paths.h"

namespace game::test {

class ScriptedContentService final : public engine::ContentService {
  public:
    // Serves the keys of the shipped settings from the assets folder.
    ScriptedContentService() {
        const std::string assets = engine::Paths::assetsDir();
        for (const char* env : {"lava", "snow", "city"}) {
            files_[std::string(env) + "/scenery"] = assets + "/content/sceneries/" + env + ".json";
            files_[std::string(env) + "/01"] = assets + "/levels/" + env + "/01.tmj";
        }
    }

    // Every pack on the device already.
    void StoreEverything() {
        for (const auto& [key, file] : files_)
            stored_[key] = true;
    }
    // Whether requests end by themselves at the next tick (true), or wait for Succeed and Fail.
    bool autoComplete = false;
    bool initialisationFails = false;

    void InitializeAsync(std::function<void(bool ok)> done) override {
        ++initialisations;
        inits_.push_back(std::move(done));
    }
    void DownloadDependenciesAsync(const std::string& key) override { LoadContentAsync(key); }
    std::shared_ptr<engine::ContentRequest> LoadContentAsync(const std::string& key) override {
        auto r = std::make_shared<engine::ContentRequest>(key);
        requested.push_back(key);
        pending_.push_back(r);
        return r;
    }
    std::string StoredPath(const std::string& key) override {
        auto it = files_.find(key);
        return it != files_.end() && stored_[key] ? it->second : std::string();
    }
    void Tick() override {
        auto inits = std::move(inits_);
        inits_.clear();
        for (auto& done : inits)
            done(!initialisationFails);
        for (auto& r : pending_)
            if (!r->IsDone() && (autoComplete || stored_[r->key()]))
                End(*r, files_.count(r->key()) > 0);
        Deliver();
    }

    // The test's say over the requests of a key that are still open.
    void Progress(const std::string& key, float fraction) {
        for (auto& r : pending_)
            if (r->key() == key && !r->IsDone()) r->Report(fraction);
    }
    void Succeed(const std::string& key) { EndAll(key, true); }
    void Fail(const std::string& key) { EndAll(key, false); }
    void Forget(const std::string& key) { stored_[key] = false; }
    // Requests not yet done.
    int open() const {
        int n = 0;
        for (const auto& r : pending_)
            n += r->IsDone() ? 0 : 1;
        return n;
    }

    std::vector<std::string> requested;
    int initialisations = 0;

  private:
    void End(engine::ContentRequest& r, bool ok) {
        if (ok) stored_[r.key()] = true;
        r.Finish(ok, ok ? "" : "the test failed it");
        done_.push_back(&r);
    }
    void EndAll(const std::string& key, bool ok) {
        for (auto& r : pending_)
            if (r->key() == key && !r->IsDone()) End(*r, ok);
    }
    void Deliver() {
        auto done = std::move(done_);
        done_.clear();
        for (engine::ContentRequest* r : done)
            if (!r->released() && r->Completed) {
                auto callback = std::move(r->Completed);
                r->Completed = nullptr;
                callback(*r);
            }
        std::erase_if(pending_, [](const auto& r) { return r->IsDone(); });
    }

    std::map<std::string, std::string> files_;
    std::map<std::string, bool> stored_;
    std::vector<std::function<void(bool)>> inits_;
    std::vector<std::shared_ptr<engine::ContentRequest>> pending_;
    std::vector<engine::ContentRequest*> done_;
};

// A device that downloaded every environment: the service of this test binary unless a test
// sets its own.
inline void InstallDownloadedContent() {
    static ScriptedContentService* everything = [] {
        auto* s = new ScriptedContentService();  // lives as long as the binary
        s->StoreEverything();
        s->autoComplete = true;
        return s;
    }();
    engine::ContentService::SetCurrent(everything);
}

}  // namespace game::test
