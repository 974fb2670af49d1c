/*
 * Parses and writes the list of content packs, computes the SHA-256 sums they are checked against,
 * and holds the pointer to the service of this run. Parsing is all or nothing: the first bad pack
 * throws, so a catalogue that comes out of it has unique, non-empty keys, relative file names and
 * well-formed sums. Code that joins those names to a folder relies on that. The two hash functions
 * report failure as an empty string, which can never equal a sum that passed the parser.
 */
#include "engine/platform/content_service.h"

#include <openssl/evp.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

namespace engine {

namespace {
ContentService* g_current = nullptr;

// Upper case is refused because sums are compared as plain text with the output of Hex, which is
// lower case.
bool IsHexSum(const std::string& s) {
    if (s.size() != 64) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string Hex(const unsigned char* digest, unsigned int length) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0x3f becomes "3f".
        out.push_back(digits[digest[i] >> 4]);
        out.push_back(digits[digest[i] & 15]);
    }
    return out;
}
}  // namespace

ContentService* ContentService::Current() {
    return g_current;
}

void ContentService::SetCurrent(ContentService* service) {
    g_current = service;
}

void ContentRequest::Finish(bool ok, std::string why) {
    status_ = ok ? AsyncOperationStatus::Succeeded : AsyncOperationStatus::Failed;
    // A failed request keeps the last fraction reported.
    if (ok) fraction_ = 1;
    error_ = std::move(why);
}

bool IsSafeContentPath(std::string_view path) {
    if (path.empty() || path.size() > 200 || path.front() == '/') return false;
    std::size_t start = 0;
    // The bound includes the end of the path so that a trailing slash is caught: in "maps/" the
    // second part starts at 5, equal to the size, and is empty, so the path is refused. For
    // "maps/a" the parts are "maps" and "a", after which start is 7 and the loop ends.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                               (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
            if (!plain) return false;
        }
        start = end + 1;
    }
    return true;
}

// The result points into entries and is valid only while that vector is unchanged.
const ContentEntry* ContentCatalogue::Find(std::string_view key) const {
    for (const ContentEntry& e : entries)
        if (e.key == key) return &e;
    return nullptr;
}

ContentCatalogue ContentCatalogue::Parse(std::string_view text) {
    // Exceptions are switched off here, so malformed text yields a discarded value and callers
    // have just one exception type to catch.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        throw ContentCatalogueError("the catalogue is not a JSON object");
    const auto packs = doc.find("packs");
    if (packs == doc.end() || !packs->is_array())
        throw ContentCatalogueError("the catalogue has no list of packs");
    ContentCatalogue out;
    std::set<std::string> keys;
    for (std::size_t i = 0; i < packs->size(); ++i) {
        const nlohmann::json& p = (*packs)[i];
        const std::string where = "pack " + std::to_string(i + 1);
        if (!p.is_object()) throw ContentCatalogueError(where + " is not an object");
        const auto text = [&](const char* name) {
            const auto f = p.find(name);
            if (f == p.end() || !f->is_string())
                throw ContentCatalogueError(where + " has no text \"" + name + "\"");
            return f->get<std::string>();
        };
        ContentEntry e;
        e.key = text("key");
        e.file = text("file");
        e.sha256 = text("sha256");
        const auto size = p.find("size");
        // A number with a fraction part, even 12.0, is not an integer to the parser and is
        // refused.
        if (size == p.end() || !size->is_number_integer() || size->get<std::int64_t>() < 0)
            throw ContentCatalogueError(where + " (" + e.key + ") has no size in bytes");
        e.size = size->get<std::int64_t>();
        if (e.key.empty()) throw ContentCatalogueError(where + " has an empty key");
        if (!IsSafeContentPath(e.file))
            throw ContentCatalogueError(where + " (" + e.key + ") names the file \"" + e.file +
                                        "\", which could lie outside the content folder");
        if (!IsHexSum(e.sha256))
            throw ContentCatalogueError(where + " (" + e.key +
                                        ") has no SHA-256 of 64 lower-case hex digits");
        // Find returns the first match, so a second entry with the same key could never be
        // reached.
        if (!keys.insert(e.key).second)
            throw ContentCatalogueError(where + " lists the key " + e.key + " a second time");
        out.entries.push_back(std::move(e));
    }
    return out;
}

std::string ContentCatalogue::ToJson() const {
    nlohmann::json packs = nlohmann::json::array();
    for (const ContentEntry& e : entries)
        packs.push_back({{"key", e.key}, {"file", e.file}, {"size", e.size}, {"sha256", e.sha256}});
    return nlohmann::json{{"packs", packs}}.dump(2) + "\n";
}

std::string Sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        return {};
    return Hex(digest, length);
}

std::string Sha256OfFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return {};
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    bool ok = ctx && EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) == 1;
    char buffer[16384];
    while (ok) {
        // A short read means end of file or an error, and ferror tells them apart. A file of 20000
        // bytes gives 16384 and then 3616, which ends the loop; one of exactly 16384 needs a
        // second read that returns 0.
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, f);
        if (got > 0) ok = EVP_DigestUpdate(ctx, buffer, got) == 1;
        if (got < sizeof buffer) {
            ok = ok && !std::ferror(f);
            break;
        }
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    ok = ok && EVP_DigestFinal_ex(ctx, digest, &length) == 1;
    EVP_MD_CTX_free(ctx);
    std::fclose(f);
    return ok ? Hex(digest, length) : std::string();
}

}  // namespace engine
