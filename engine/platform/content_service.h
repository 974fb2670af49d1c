#pragma once
// The downloadable-content service: content packs named by key, listed in a catalogue with
// their size and SHA-256, fetched into the player's data folder and checked before anything
// reads them. A pack is data (a level map, a scenery description), never code.
//
// Requests are asynchronous. Implementations deliver every notification on the main thread,
// from their own Tick, never from inside the call that asked, so a handler may start the next
// request at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AsyncOperationStatus { None, Succeeded, Failed };

// One pack of the catalogue: its key, the file that holds it (a relative path under the
// catalogue's address, and under the store), its exact size and its SHA-256 (64 hex digits).
struct ContentEntry {
    std::string key;
    std::string file;
    std::int64_t size = 0;
    std::string sha256;
};

class ContentCatalogueError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ContentCatalogue {
    std::vector<ContentEntry> entries;

    const ContentEntry* Find(std::string_view key) const;
    // Reads {"packs": [{"key", "file", "size", "sha256"}, ...]}. Throws ContentCatalogueError
    // naming the entry and the problem: not JSON, a missing or mistyped field, a negative size,
    // a malformed sum, a key listed twice, or a file name that could leave the store.
    static ContentCatalogue Parse(std::string_view text);
    std::string ToJson() const;
};

// A relative path of plain names: no "..", no ".", no empty part, not absolute, no backslash
// or drive colon, only letters, digits, '-', '_', '.' and '/'. What a catalogue may name.
bool IsSafeContentPath(std::string_view path);

// A request for one pack. The service fills it in; the game reads it and may release it.
class ContentRequest {
  public:
    explicit ContentRequest(std::string key) : key_(std::move(key)) {}

    const std::string& key() const { return key_; }
    AsyncOperationStatus Status() const { return status_; }
    bool IsDone() const { return status_ != AsyncOperationStatus::None; }
    // The fraction 0-1 of the pack's bytes that has arrived (1 once it succeeded).
    float GetDownloadStatus() const { return fraction_; }
    // Why it failed; empty otherwise.
    const std::string& error() const { return error_; }
    // Heard once, when the request is done (not after a release).
    std::function<void(ContentRequest&)> Completed;
    // The game no longer waits for it: no notification from now on. A transfer nobody else
    // waits for stops.
    void Release() {
        released_ = true;
        Completed = nullptr;
    }
    bool released() const { return released_; }

    // For services.
    void Report(float fraction) { fraction_ = fraction < 0 ? 0 : (fraction > 1 ? 1 : fraction); }
    void Finish(bool ok, std::string why = {});

  private:
    std::string key_;
    AsyncOperationStatus status_ = AsyncOperationStatus::None;
    float fraction_ = 0;
    std::string error_;
    bool released_ = false;
};

class ContentService {
  public:
    virtual ~ContentService() = default;
    // Reads the catalogue; `done` hears whether the service can serve packs (a catalogue read
    // now, or the one kept from an earlier launch).
    virtual void InitializeAsync(std::function<void(bool ok)> done) = 0;
    // Fetches a pack (when it is not stored already); nobody waits for it.
    virtual void DownloadDependenciesAsync(const std::string& key) = 0;
    // Fetches a pack (when it is not stored already) and reports on it.
    virtual std::shared_ptr<ContentRequest> LoadContentAsync(const std::string& key) = 0;
    // The stored file of a pack that passes its check; empty when it is not on this device.
    virtual std::string StoredPath(const std::string& key) = 0;
    // Delivers what is due; called once a frame.
    virtual void Tick() = 0;

    // The service of this run (null: none, and no downloadable content).
    static ContentService* Current();
    static void SetCurrent(ContentService* service);
};

// The SHA-256 of bytes, as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view bytes);
// The SHA-256 of a file; empty when it cannot be read.
std::string Sha256OfFile(const std::string& path);

}  // namespace engine
