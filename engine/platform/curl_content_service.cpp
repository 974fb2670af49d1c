/*
 * Downloads the catalogue and the packs with libcurl's multi interface, without blocking on the
 * network, and stores packs that match their listed size and SHA-256. Public calls only queue
 * work; Tick moves it on, first serving queued requests, then running transfers, then calling
 * handlers. Requests made while the catalogue is loading wait in the queue, and those made before
 * initialisation or after it failed are finished as failed. Results collect in two lists that
 * Deliver alone empties, which keeps handlers from running inside the call that asked. All state
 * belongs to the thread that calls Tick, as nothing here locks it.
 */
#include "engine/platform/curl_content_service.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/base/log.h"
#include "engine/base/write_file.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// A catalogue larger than this is not one.
constexpr std::size_t kMaxCatalogueBytes = 1u << 20;
constexpr const char* kCatalogueFile = "catalogue.json";

// Setup must happen once for the process, however many services are created.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsLocalAddress(const std::string& address) {
    return address.rfind("file:", 0) == 0;
}

bool EnsureDir(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    return !ec;
}

std::string Join(const std::string& address, const std::string& file) {
    if (!address.empty() && address.back() == '/') return address + file;
    return address + "/" + file;
}
}  // namespace

// One running download, either the catalogue into memory or a pack into its .part file. Libcurl
// holds raw pointers to this object and its error buffer, so it lives on the heap and must not
// move while its handle exists.
struct CurlContentService::Transfer {
    CURL* easy = nullptr;
    bool catalogue = false;
    ContentEntry entry;        // the pack (not for the catalogue)
    std::string memory;        // the catalogue's bytes
    std::FILE* out = nullptr;  // the pack's .part file
    std::string partPath, finalPath;
    std::int64_t received = 0;
    bool tooLong = false;  // more bytes came than the catalogue lists
    std::vector<std::shared_ptr<ContentRequest>> waiters;
    char error[CURL_ERROR_SIZE] = {};

    // Called by libcurl with each piece of data. Returning fewer bytes than were offered makes
    // libcurl abort the transfer with a write error, and tooLong records when the cause was the
    // size.
    static size_t Write(char* data, size_t size, size_t count, void* self) {
        Transfer& t = *static_cast<Transfer*>(self);
        const size_t bytes = size * count;
        if (t.catalogue) {
            if (t.memory.size() + bytes > kMaxCatalogueBytes) {
                t.tooLong = true;
                return 0;
            }
            t.memory.append(data, bytes);
            return bytes;
        }
        // Checked before writing, so the .part file never outgrows the listed size: with 1000
        // bytes listed and 900 received, a piece of 200 would make 1100 and ends the transfer.
        if (t.received + static_cast<std::int64_t>(bytes) > t.entry.size) {
            t.tooLong = true;
            return 0;  // ends the transfer: it cannot be the listed pack
        }
        if (std::fwrite(data, 1, bytes, t.out) != bytes) return 0;
        t.received += static_cast<std::int64_t>(bytes);
        // An empty pack would divide by zero here.
        if (t.entry.size > 0) {
            const float fraction =
                static_cast<float>(t.received) / static_cast<float>(t.entry.size);
            // The last bit waits for the check: a pack counts as arrived once it passed.
            for (const auto& w : t.waiters)
                w->Report(std::min(fraction, 0.99f));
        }
        return bytes;
    }
};

CurlContentService::CurlContentService(std::string address, std::string storeDir)
    : address_(std::move(address)), storeDir_(std::move(storeDir)) {
    GlobalInit();
    multi_ = curl_multi_init();
}

// Each easy handle leaves the multi handle before it is freed, and the multi handle goes last.
// Unfinished .part files are deleted; requests still waiting are not finished or notified.
CurlContentService::~CurlContentService() {
    for (auto& t : transfers_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
        curl_easy_cleanup(t->easy);
        if (t->out) {
            std::fclose(t->out);
            std::error_code ec;
            fs::remove(t->partPath, ec);
        }
    }
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlContentService::InitializeAsync(std::function<void(bool ok)> done) {
    if (init_ == Init::Done) {
        // Even an answer already known waits for the next Tick, so the caller is never called back
        // from inside this function.
        initDone_.emplace_back(std::move(done), true);
        return;
    }
    initWaiters_.push_back(std::move(done));
    // A catalogue that could not be read is asked for again: a retry once the network or the
    // server is back must be able to succeed.
    if (init_ != Init::Running) {
        // Callers that arrive while the catalogue is loading join the list above and share the one
        // transfer.
        init_ = Init::Running;
        StartCatalogue();
    }
}

void CurlContentService::DownloadDependenciesAsync(const std::string& key) {
    LoadContentAsync(key);  // the service holds the request until it is done
}

std::shared_ptr<ContentRequest> CurlContentService::LoadContentAsync(const std::string& key) {
    auto request = std::make_shared<ContentRequest>(key);
    // Nothing is looked up yet, so a request may be made before the catalogue is in, and the
    // caller can set Completed before the next Tick.
    queued_.push_back(request);
    return request;
}

// Gives the catalogue in use, or else the one saved in the store by an earlier launch. The saved
// file is read at most once; if it is missing or damaged, later calls return null without trying
// again.
const ContentCatalogue* CurlContentService::KeptCatalogue() {
    if (catalogue_) return &*catalogue_;
    if (!keptRead_) {
        keptRead_ = true;
        std::ifstream in(Join(storeDir_, kCatalogueFile), std::ios::binary);
        if (in) {
            std::stringstream text;
            text << in.rdbuf();
            try {
                kept_ = ContentCatalogue::Parse(text.str());
            } catch (const ContentCatalogueError& e) {
                Log(std::string("The kept content catalogue is damaged and not used: ") + e.what());
            }
        }
    }
    return kept_ ? &*kept_ : nullptr;
}

bool CurlContentService::StoredIsGood(const ContentEntry& entry) const {
    const std::string path = Join(storeDir_, entry.file);
    std::error_code ec;
    // The size is compared first because it is cheap and spares hashing a file that cannot match.
    // With the right size the whole file is read on every call, so the cost grows with the pack.
    const auto size = fs::file_size(path, ec);
    if (ec || static_cast<std::int64_t>(size) != entry.size) return false;
    return Sha256OfFile(path) == entry.sha256;
}

std::string CurlContentService::StoredPath(const std::string& key) {
    // Works before initialisation too, through the saved catalogue.
    const ContentCatalogue* c = KeptCatalogue();
    const ContentEntry* entry = c ? c->Find(key) : nullptr;
    if (!entry || !StoredIsGood(*entry)) return {};
    return Join(storeDir_, entry->file);
}

// One transfer of `file` under the content address, with the same limits for the catalogue and
// every pack: only http, https and file, redirects only to http or https.
void CurlContentService::Begin(Transfer& transfer, const std::string& file) {
    Transfer* t = &transfer;
    t->easy = curl_easy_init();
    const std::string url = Join(address_, file);
    curl_easy_setopt(t->easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(t->easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    // The transfer itself is handed to Write, so it has to outlive the handle. The url string may
    // go, since libcurl copies it.
    curl_easy_setopt(t->easy, CURLOPT_WRITEDATA, t);
    curl_easy_setopt(t->easy, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(t->easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(t->easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(t->easy, CURLOPT_FOLLOWLOCATION, 1L);
    // Without this, the body of an HTTP error page such as a 404 would arrive as if it were the
    // file.
    curl_easy_setopt(t->easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(t->easy, CURLOPT_CONNECTTIMEOUT, 15L);
    // Together with the next option this gives up on a stalled transfer: less than 1 byte a second
    // for 30 seconds. There is no limit on total time, so a large pack on a slow line can still
    // finish.
    curl_easy_setopt(t->easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(t->easy, CURLOPT_LOW_SPEED_TIME, 30L);
    // Keeps libcurl from using signals for its timeouts, which is unsuitable in a program with
    // several threads.
    curl_easy_setopt(t->easy, CURLOPT_NOSIGNAL, 1L);
    curl_multi_add_handle(static_cast<CURLM*>(multi_), t->easy);
}

void CurlContentService::StartCatalogue() {
    auto t = std::make_unique<Transfer>();
    t->catalogue = true;
    Begin(*t, kCatalogueFile);
    transfers_.push_back(std::move(t));
}

void CurlContentService::FinishCatalogue(Transfer& t, bool transferOk, const std::string& why) {
    bool ok = false;
    if (transferOk) {
        try {
            // Parse throws before the assignment, so a refused catalogue leaves catalogue_
            // untouched. Failing to save a good one is only logged, and this run still uses it.
            catalogue_ = ContentCatalogue::Parse(t.memory);
            ok = true;
            std::string error;
            if (!EnsureDir(storeDir_) ||
                !WriteWholeFile(Join(storeDir_, kCatalogueFile), catalogue_->ToJson(), error))
                Log("The content catalogue could not be kept in " + storeDir_ + ": " + error);
        } catch (const ContentCatalogueError& e) {
            Log("The content catalogue at " + address_ + " is refused: " + e.what());
        }
    } else {
        Log("The content catalogue at " + address_ + " could not be read: " + why);
    }
    if (!ok) {
        // The packs of an earlier launch still serve.
        if (const ContentCatalogue* kept = KeptCatalogue()) {
            catalogue_ = *kept;
            ok = true;
        }
    }
    // Failed, unlike Done, lets a later InitializeAsync start a new transfer.
    init_ = ok ? Init::Done : Init::Failed;
    for (auto& w : initWaiters_)
        initDone_.emplace_back(std::move(w), ok);
    initWaiters_.clear();
}

// Settles a request in one of four ways: fail it when the catalogue has no such key, finish it at
// once when a stored copy passes its check, join a running transfer of the same pack, or start a
// new one.
void CurlContentService::Serve(const std::shared_ptr<ContentRequest>& request) {
    const ContentEntry* entry = catalogue_ ? catalogue_->Find(request->key()) : nullptr;
    if (!entry) {
        const std::string why = "no pack " + request->key() + " in the content catalogue";
        Log("Content " + request->key() + " is not available: " + why);
        request->Finish(false, why);
        finished_.push_back(request);
        return;
    }
    if (StoredIsGood(*entry)) {
        request->Finish(true);
        finished_.push_back(request);
        return;
    }
    for (auto& t : transfers_)
        if (!t->catalogue && t->entry.key == entry->key) {
            // Two transfers of one pack would write to the same .part file.
            t->waiters.push_back(request);
            return;
        }
    StartPack(*entry, request);
}

void CurlContentService::StartPack(const ContentEntry& entry,
                                   const std::shared_ptr<ContentRequest>& request) {
    auto t = std::make_unique<Transfer>();
    t->entry = entry;
    t->finalPath = Join(storeDir_, entry.file);
    // Bytes go to a separate name, so the final name only ever receives a complete, checked file.
    t->partPath = t->finalPath + ".part";
    t->waiters.push_back(request);
    std::error_code ec;
    // A pack's file may lie in subfolders, as in "maps/a.json", and these must exist before fopen.
    fs::create_directories(fs::path(t->finalPath).parent_path(), ec);
    t->out = ec ? nullptr : std::fopen(t->partPath.c_str(), "wb");
    if (!t->out) {
        const std::string why = "cannot write into " + storeDir_;
        Log("Content " + entry.key + " could not be stored: " + why);
        request->Finish(false, why);
        finished_.push_back(request);
        return;
    }
    Begin(*t, entry.file);
    ++packTransfers_;
    transfers_.push_back(std::move(t));
}

void CurlContentService::FinishPack(Transfer& t, bool transferOk, const std::string& why) {
    // Closing flushes the buffered bytes; hashing or renaming before that could see a shorter
    // file.
    std::fclose(t.out);
    t.out = nullptr;
    std::string problem;
    // Tested first because a transfer stopped for its size also counts as failed, and libcurl's
    // own text would only mention a write error. The hash comes last, as the costly check.
    if (t.tooLong) {
        problem = "more than the " + std::to_string(t.entry.size) + " bytes listed arrived";
    } else if (!transferOk) {
        problem = why;
    } else if (t.received != t.entry.size) {
        problem = "cut off at " + std::to_string(t.received) + " of " +
                  std::to_string(t.entry.size) + " bytes";
    } else if (Sha256OfFile(t.partPath) != t.entry.sha256) {
        problem = "its SHA-256 does not match the catalogue";
    }
    std::error_code ec;
    if (problem.empty()) {
        // Replaces a stale or damaged copy in one step, which is how an updated pack takes over
        // from the old one.
        fs::rename(t.partPath, t.finalPath, ec);
        if (ec) problem = "cannot be kept in " + storeDir_ + ": " + ec.message();
    }
    if (!problem.empty()) {
        fs::remove(t.partPath, ec);
        Log("Content pack " + t.entry.key + " failed and is not used: " + problem);
    }
    for (auto& w : t.waiters) {
        w->Finish(problem.empty(), problem);
        finished_.push_back(w);
    }
    t.waiters.clear();
}

// Drops abandoned packs, lets libcurl move data, then finishes the transfers it reports as done.
void CurlContentService::Perform() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    // A transfer nobody waits for any more stops.
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        Transfer& t = **it;
        std::erase_if(t.waiters, [](const auto& w) { return w->released(); });
        // The catalogue never has waiters in this list, so it is exempt or it would be stopped at
        // once.
        if (!t.catalogue && t.waiters.empty()) {
            curl_multi_remove_handle(multi, t.easy);
            curl_easy_cleanup(t.easy);
            std::fclose(t.out);
            std::error_code ec;
            fs::remove(t.partPath, ec);
            it = transfers_.erase(it);
        } else {
            ++it;
        }
    }
    if (transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(multi, &running);
    // Local files are read to their end at once, so their requests end at a known frame.
    if (IsLocalAddress(address_))
        for (int i = 0; running > 0 && i < 10000; ++i)
            curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        auto it = std::find_if(transfers_.begin(), transfers_.end(),
                               [&](const auto& t) { return t->easy == m->easy_handle; });
        if (it == transfers_.end()) continue;
        Transfer& t = **it;
        // The result and the error text are copied out now, because the message is no longer valid
        // once the handle leaves the multi handle.
        const CURLcode code = m->data.result;
        const std::string why =
            t.error[0] ? std::string(t.error) : std::string(curl_easy_strerror(code));
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
        if (t.catalogue)
            FinishCatalogue(t, code == CURLE_OK && !t.tooLong,
                            t.tooLong ? "it is larger than a catalogue can be" : why);
        else
            FinishPack(t, code == CURLE_OK, why);
        // Erased last, since t refers to the object that this destroys.
        transfers_.erase(it);
    }
}

void CurlContentService::Deliver() {
    // Handlers may add to these lists by making new calls, so each list is moved aside before it
    // is walked. What they add is delivered by a later Tick.
    auto done = std::move(initDone_);
    initDone_.clear();
    for (auto& [callback, ok] : done)
        if (callback) callback(ok);
    auto finished = std::move(finished_);
    finished_.clear();
    for (auto& request : finished) {
        // Checked at delivery, because an earlier handler in this loop may have released the
        // request.
        if (request->released() || !request->Completed) continue;
        // Moved out of the request first: a handler that calls Release clears Completed, which
        // would otherwise destroy the function while it runs.
        auto callback = std::move(request->Completed);
        request->Completed = nullptr;
        callback(*request);
    }
}

void CurlContentService::Tick() {
    if (!queued_.empty()) {
        // The queue is emptied first because the loop puts requests back into it while the
        // catalogue is loading.
        auto queued = std::move(queued_);
        queued_.clear();
        for (auto& request : queued) {
            if (request->released()) continue;
            if (init_ == Init::Running) {
                queued_.push_back(request);  // served once the catalogue is in
            } else if (init_ == Init::Done) {
                Serve(request);
            } else {
                request->Finish(false, "the content service is not initialised");
                finished_.push_back(request);
            }
        }
    }
    Perform();
    // The catalogue may have arrived in the Perform above. Serving the waiting requests now and
    // performing once more saves a frame, and with a local address catalogue and pack can both
    // complete in one Tick.
    if (init_ == Init::Done && !queued_.empty()) {
        auto queued = std::move(queued_);
        queued_.clear();
        for (auto& request : queued)
            Serve(request);
        Perform();
    }
    // Runs last, so whatever finished in this Tick is heard in the same frame.
    Deliver();
}

}  // namespace engine
