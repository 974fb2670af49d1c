#pragma once
// The content service of the desktop game: the catalogue "catalogue.json" and the packs it
// lists are fetched with libcurl from one address (http, https or file), each pack into
// "<store>/<its file>" through a ".part" file that becomes the pack only once its size and
// SHA-256 match the catalogue. A cut-off, oversized or altered pack is a failed request with one
// log line, and nothing of it is kept. The last catalogue read is kept in the store too, so the
// packs stored by an earlier launch serve without the network.
//
// Transfers run on the main thread through libcurl's multi interface, a little each Tick. Files
// of a file:// address are read to their end within the Tick that starts them, so a headless
// run sees the same frames every time.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/content_service.h"

namespace engine {

class CurlContentService final : public ContentService {
  public:
    // `address`: the folder address holding catalogue.json (no trailing slash needed);
    // `storeDir`: where packs are kept (created on first use).
    CurlContentService(std::string address, std::string storeDir);
    ~CurlContentService() override;
    CurlContentService(const CurlContentService&) = delete;
    CurlContentService& operator=(const CurlContentService&) = delete;

    void InitializeAsync(std::function<void(bool ok)> done) override;
    void DownloadDependenciesAsync(const std::string& key) override;
    std::shared_ptr<ContentRequest> LoadContentAsync(const std::string& key) override;
    std::string StoredPath(const std::string& key) override;
    void Tick() override;

    const std::string& address() const { return address_; }
    const std::string& storeDir() const { return storeDir_; }
    // How many pack transfers have been started (the catalogue not counted).
    int packTransfers() const { return packTransfers_; }
    // Whether a catalogue (read now or kept) is in use.
    bool initialized() const { return catalogue_.has_value(); }

  private:
    struct Transfer;
    void Begin(Transfer& transfer, const std::string& file);
    void StartCatalogue();
    void FinishCatalogue(Transfer& t, bool transferOk, const std::string& why);
    void Serve(const std::shared_ptr<ContentRequest>& request);
    void StartPack(const ContentEntry& entry, const std::shared_ptr<ContentRequest>& request);
    void FinishPack(Transfer& t, bool transferOk, const std::string& why);
    void Perform();
    void Deliver();
    bool StoredIsGood(const ContentEntry& entry) const;
    const ContentCatalogue* KeptCatalogue();

    std::string address_;
    std::string storeDir_;
    void* multi_ = nullptr;  // CURLM
    std::optional<ContentCatalogue> catalogue_;
    std::optional<ContentCatalogue> kept_;  // read from the store, for StoredPath before init
    bool keptRead_ = false;
    enum class Init { NotAsked, Running, Done, Failed } init_ = Init::NotAsked;
    std::vector<std::function<void(bool)>> initWaiters_;
    std::vector<std::pair<std::function<void(bool)>, bool>> initDone_;
    std::vector<std::shared_ptr<ContentRequest>> queued_;
    std::vector<std::shared_ptr<ContentRequest>> finished_;
    std::vector<std::unique_ptr<Transfer>> transfers_;
    int packTransfers_ = 0;
};

}  // namespace engine
