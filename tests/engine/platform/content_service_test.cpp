// The content service: packs fetched from a catalogue's address, checked against its size and
// SHA-256 before they count, kept for the next launch, and nothing outside the store touched.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/base/log.h"
#include "engine/platform/content_service.h"
#include "engine/platform/curl_content_service.h"
#include "tests/engine/platform/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Parent folders are made first because ofstream doesn't create them. Binary mode keeps the bytes
// as given, which matters as sizes and sums are compared with them. The temporary stream closes at
// the end of its statement, so the file is complete on return.
void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A served folder with one pack "lava/01" and the player's store beside it.
struct ContentFolders {
    // Has to stay the first member: served and store are initialised from it, and members are set
    // up in the order they are declared.
    fixture::TempDir dir;
    fs::path served = dir.path() / "served";
    fs::path store = dir.path() / "store";
    std::string pack = "{\"type\":\"map\",\"layers\":[]}\n";

    // Starts with an honest catalogue, whose size and sum are taken from the pack itself; a test
    // that wants a mismatch calls Serve again.
    ContentFolders() { Serve(pack, static_cast<std::int64_t>(pack.size()), Sha256Hex(pack)); }
    // Serves `bytes` as lava/01 under a catalogue that lists `size` and `sum`.
    void Serve(const std::string& bytes, std::int64_t size, const std::string& sum) {
        Write(served / "lava/01.tmj", bytes);
        ContentCatalogue c;
        // Size and sum are not compared with the bytes here, which lets a test list something the
        // served file does not match.
        c.entries.push_back({"lava/01", "lava/01.tmj", size, sum});
        Write(served / "catalogue.json", c.ToJson());
    }
    // A file address needs no server, so these tests run without a network.
    std::string address() const { return "file://" + served.string(); }
};

// Ticks until the request is done (a few ticks for a local file, more for a refused connection).
void TickUntilDone(ContentService& s, const ContentRequest& r) {
    // Gives up after 400 rounds of 5 ms, about two seconds of sleeping, without reporting it.
    // Callers therefore check the request's status themselves.
    for (int i = 0; i < 400 && !r.IsDone(); ++i) {
        s.Tick();
        if (!r.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(ContentService, APackArrivesWholeIsStoredAndReportsOnlyFromTick) {
    ContentFolders f;
    CurlContentService s(f.address(), f.store.string());
    bool initialised = false;
    s.InitializeAsync([&](bool ok) { initialised = ok; });
    // Asked for before the catalogue has been read: the request waits for it, and callers need not
    // wait for the initialisation callback first.
    auto r = s.LoadContentAsync("lava/01");
    int heard = 0;
    // Setting the handler after the call has returned is early enough only because results are
    // delivered from Tick.
    r->Completed = [&](ContentRequest& done) {
        ++heard;
        EXPECT_EQ(done.Status(), AsyncOperationStatus::Succeeded);
    };
    EXPECT_FALSE(r->IsDone());  // nothing is delivered inside the call
    EXPECT_EQ(s.StoredPath("lava/01"), "");
    s.Tick();  // a local address is read within one tick
    EXPECT_TRUE(initialised);
    EXPECT_EQ(r->Status(), AsyncOperationStatus::Succeeded);
    EXPECT_FLOAT_EQ(r->GetDownloadStatus(), 1.0f);
    EXPECT_EQ(heard, 1);
    const std::string stored = s.StoredPath("lava/01");
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(fixture::ReadFile(stored), f.pack);
    // The key's folder is kept inside the store, so the pack lies at store/lava/01.tmj and two
    // steps up lead back to the store.
    EXPECT_EQ(fs::path(stored).parent_path().parent_path(), f.store);
    s.Tick();
    // A finished request must not report again on later ticks.
    EXPECT_EQ(heard, 1);
}

TEST(ContentService, AnAlteredCutOffOrOversizedPackFailsAndNothingOfItIsKept) {
    const std::string good = "0123456789abcdef";
    struct Case {
        const char* name;
        std::string served;
        // Each case lists 16 bytes and the sum of the good text. The altered pack has the right
        // length, so only its sum gives it away; the other two deliver 8 and 20 bytes and are
        // caught by length.
        std::int64_t listedSize;
        const char* logged;
    } cases[] = {
        {"altered", "0123456789abcdeX", 16, "SHA-256 does not match"},
        {"cut off", "01234567", 16, "cut off at 8 of 16 bytes"},
        {"oversized", good + "more", 16, "more than the 16 bytes listed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentFolders f;
        f.Serve(c.served, c.listedSize, Sha256Hex(good));
        CurlContentService s(f.address(), f.store.string());
        LogCapture log;
        s.InitializeAsync([](bool) {});
        auto r = s.LoadContentAsync("lava/01");
        TickUntilDone(s, *r);
        EXPECT_EQ(r->Status(), AsyncOperationStatus::Failed);
        EXPECT_NE(r->error().find(c.logged), std::string::npos) << r->error();
        EXPECT_TRUE(log.Contains("Content pack lava/01 failed and is not used"));
        EXPECT_EQ(s.StoredPath("lava/01"), "");
        EXPECT_FALSE(fs::exists(f.store / "lava/01.tmj"));
        // Neither the final name nor the partial download may remain, or a later launch could come
        // across it.
        EXPECT_FALSE(fs::exists(f.store / "lava/01.tmj.part"));
    }
}

TEST(ContentService, PacksOfAnEarlierLaunchServeWithoutTheAddressAndADamagedOneIsFetchedAgain) {
    ContentFolders f;
    {
        CurlContentService first(f.address(), f.store.string());
        first.InitializeAsync([](bool) {});
        auto r = first.LoadContentAsync("lava/01");
        TickUntilDone(first, *r);
        ASSERT_EQ(r->Status(), AsyncOperationStatus::Succeeded);
    }
    {
        // The next launch: the address is gone, the kept catalogue and pack still serve.
        CurlContentService offline("file://" + (f.dir.path() / "gone").string(), f.store.string());
        // The catalogue kept by the first service is enough to find and check the pack, so a game
        // can use stored content straight away.
        EXPECT_FALSE(offline.StoredPath("lava/01").empty());  // before any initialisation
        bool ok = false;
        offline.InitializeAsync([&](bool good) { ok = good; });
        auto r = offline.LoadContentAsync("lava/01");
        TickUntilDone(offline, *r);
        EXPECT_TRUE(ok);
        EXPECT_EQ(r->Status(), AsyncOperationStatus::Succeeded);
        // Success alone could also mean a download; the count shows that the stored copy was used.
        EXPECT_EQ(offline.packTransfers(), 0);
    }
    // A stored pack damaged since is no longer found, and comes again from the address.
    Write(f.store / "lava/01.tmj", "damaged");
    CurlContentService again(f.address(), f.store.string());
    // The 7 bytes now in the file match neither the size nor the sum of the 27-byte pack, so the
    // path is withheld although the file exists.
    EXPECT_EQ(again.StoredPath("lava/01"), "");
    again.InitializeAsync([](bool) {});
    auto r = again.LoadContentAsync("lava/01");
    TickUntilDone(again, *r);
    EXPECT_EQ(r->Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(again.packTransfers(), 1);
    EXPECT_EQ(fixture::ReadFile(f.store / "lava/01.tmj"), f.pack);
}

TEST(ContentService, NoReachableAddressFailsTheCatalogueAndEveryRequest) {
    fixture::TempDir dir;
    // Port 9 on the loopback: refused at once on a machine without network too.
    CurlContentService s("http://127.0.0.1:9/content", (dir.path() / "store").string());
    LogCapture log;
    // Both start at the opposite of what is expected, so a callback that never runs cannot pass
    // the test.
    bool heard = false, ok = true;
    s.InitializeAsync([&](bool good) {
        heard = true;
        ok = good;
    });
    auto r = s.LoadContentAsync("lava/01");
    TickUntilDone(s, *r);
    EXPECT_TRUE(heard);
    EXPECT_FALSE(ok);
    // The request was made while the catalogue was still pending. It has to end in failure along
    // with it, or whoever waits for it would wait for ever.
    EXPECT_EQ(r->Status(), AsyncOperationStatus::Failed);
    EXPECT_TRUE(
        log.Contains("The content catalogue at http://127.0.0.1:9/content could not be read"));
    EXPECT_FALSE(fs::exists(dir.path() / "store" / "lava"));
}

TEST(ContentService, ACatalogueThatFailedIsReadAgainWhenAskedAgain) {
    ContentFolders f;
    const fs::path away = f.dir.path() / "away";
    // Renaming the served folder makes the address unreadable while keeping its files for the
    // second half of the test.
    fs::rename(f.served, away);  // the server is down at launch
    CurlContentService s(f.address(), f.store.string());
    bool first = true;
    s.InitializeAsync([&](bool ok) { first = ok; });
    auto failed = s.LoadContentAsync("lava/01");
    TickUntilDone(s, *failed);
    EXPECT_FALSE(first);
    EXPECT_EQ(failed->Status(), AsyncOperationStatus::Failed);

    fs::rename(away, f.served);  // back again: the player presses retry
    bool second = false;
    // The same service object is used again: a failed read must not be remembered as final. A new
    // request is made too, since the first has already ended.
    s.InitializeAsync([&](bool ok) { second = ok; });
    auto retried = s.LoadContentAsync("lava/01");
    TickUntilDone(s, *retried);
    EXPECT_TRUE(second);
    EXPECT_EQ(retried->Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(fixture::ReadFile(s.StoredPath("lava/01")), f.pack);
}

TEST(ContentService, AReleasedRequestHearsNothingAndAnUnknownKeyFails) {
    ContentFolders f;
    CurlContentService s(f.address(), f.store.string());
    s.InitializeAsync([](bool) {});
    auto released = s.LoadContentAsync("lava/01");
    bool heard = false;
    released->Completed = [&](ContentRequest&) { heard = true; };
    // Released before the first tick, so nothing has been delivered yet and its handler must stay
    // silent from here on.
    released->Release();
    auto unknown = s.LoadContentAsync("moon/01");
    // Waits on the unknown key because the released request never becomes done; waiting on that
    // one would use up all the rounds.
    TickUntilDone(s, *unknown);
    EXPECT_FALSE(heard);
    EXPECT_FALSE(released->IsDone());
    EXPECT_EQ(unknown->Status(), AsyncOperationStatus::Failed);
    // Neither request may cost a download: one was given up before it started and the other has no
    // catalogue entry.
    EXPECT_EQ(s.packTransfers(), 0);
}

TEST(ContentCatalogue, NamesThatCouldLeaveTheStoreAreRefused) {
    struct Case {
        const char* file;
        bool safe;
    } cases[] = {
        {"lava/01.tmj", true},     {"a/b/c-d_e.json", true},
        {"../outside.tmj", false}, {"lava/../../x", false},
        {"/etc/passwd", false},    {"lava\\01.tmj", false},
        {"C:/x", false},           {"lava//01", false},
        {"./lava", false},         {"", false},
        {"lava/", false},          {"l%2e%2e/x", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSafeContentPath(c.file), c.safe) << c.file;
        ContentCatalogue one;
        // Size and sum are well formed, 64 hex digits being 256 bits, so the file name alone
        // decides whether Parse accepts the entry.
        one.entries.push_back({"lava/01", c.file, 1, std::string(64, 'a')});
        if (c.safe) {
            EXPECT_NO_THROW(ContentCatalogue::Parse(one.ToJson())) << c.file;
        } else {
            EXPECT_THROW(ContentCatalogue::Parse(one.ToJson()), ContentCatalogueError) << c.file;
        }
    }
}

TEST(ContentCatalogue, AMalformedCatalogueSaysWhichEntryIsWrong) {
    // A well-formed sum, so that cases about another field do not fail on this one first. Entries
    // are numbered from 1 in the messages, which is why the repeated key is reported for pack 2.
    const std::string sum(64, 'b');
    struct Case {
        std::string text;
        const char* says;
    } cases[] = {
        {"not json", "not a JSON object"},
        {"{\"packs\": 3}", "no list of packs"},
        {"{\"packs\": [{\"key\": \"a\", \"file\": \"a\", \"size\": -1, \"sha256\": \"" + sum +
             "\"}]}",
         "pack 1 (a) has no size"},
        {"{\"packs\": [{\"key\": \"a\", \"file\": \"a\", \"size\": 1, \"sha256\": \"XYZ\"}]}",
         "no SHA-256"},
        {"{\"packs\": [{\"key\": \"a\", \"file\": \"a\", \"size\": 1, \"sha256\": \"" + sum +
             "\"}, {\"key\": \"a\", \"file\": \"b\", \"size\": 1, \"sha256\": \"" + sum + "\"}]}",
         "pack 2 lists the key a a second time"},
    };
    for (const Case& c : cases) {
        try {
            ContentCatalogue::Parse(c.text);
            // Reached only if Parse returned. An exception of another type is not caught below and
            // fails the test as well.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ContentCatalogueError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(ContentCatalogue, AHostileCatalogueServesNothingAndWritesNothingOutsideTheStore) {
    ContentFolders f;
    // Written as text rather than through ToJson. Size and sum agree with each other, both
    // describing the same four bytes, which leaves the path as the only reason to refuse the
    // entry.
    Write(f.served / "catalogue.json",
          "{\"packs\": [{\"key\": \"lava/01\", \"file\": \"../../escaped.tmj\", \"size\": 4, "
          "\"sha256\": \"" +
              Sha256Hex("evil") + "\"}]}");
    Write(f.dir.path() / "escaped.tmj", "keep");
    CurlContentService s(f.address(), f.store.string());
    LogCapture log;
    bool ok = true;
    s.InitializeAsync([&](bool good) { ok = good; });
    auto r = s.LoadContentAsync("lava/01");
    TickUntilDone(s, *r);
    // One bad entry fails the whole catalogue rather than being skipped, so the request below
    // finds nothing to fetch.
    EXPECT_FALSE(ok);
    EXPECT_EQ(r->Status(), AsyncOperationStatus::Failed);
    EXPECT_TRUE(log.Contains("could lie outside the content folder"));
    EXPECT_EQ(fixture::ReadFile(f.dir.path() / "escaped.tmj"), "keep");
}

TEST(Sha256, KnownSums) {
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    fixture::TempDir dir;
    Write(dir.path() / "f", std::string(40000, 'x'));
    // Reading a file and hashing memory must agree on long input too: 40000 bytes are exactly 625
    // blocks of 64, so the padding falls into a block of its own.
    EXPECT_EQ(Sha256OfFile((dir.path() / "f").string()), Sha256Hex(std::string(40000, 'x')));
    EXPECT_EQ(Sha256OfFile((dir.path() / "missing").string()), "");
}

}  // namespace
}  // namespace engine
