/*
 * Drives WebDownload through whole downloads inside a ServicesWorld, whose frames must be run for
 * a download to move on. DownloadFixture serves the requests that need no server; ServedDownload
 * adds a loopback server with one route per kind of server behaviour. A download asks with HEAD
 * first and then with GET, gathers bytes in a .part file with a .part.json beside it, and ends as
 * the finished file. The tests judge it by the requests the server noted, the files on disk and
 * the log. Flags shared with the server's handlers decide when a transfer waits, drops or is
 * refused.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "engine/store/Files.h"
#include "game/services/util/WebDownload.h"
#include "services/LoopbackServer.h"
#include "services/ServicesWorld.h"

namespace {

namespace fs = std::filesystem;

// Fills n bytes from a generator with a fixed seed, so each run serves the same file. The bytes
// vary along the file, so a part joined at the wrong offset shows up when the result is compared
// with the body.
std::string payload(size_t n) {
    std::string s(n, '\0');
    uint32_t x = 12345;
    for (auto& c : s) {
        x = x * 1664525u + 1013904223u;
        // The top byte is taken because the low byte of such a generator repeats after at most 256
        // steps, which would hide a shift by that distance.
        c = static_cast<char>(x >> 24);
    }
    return s;
}

struct DownloadFixture : ::testing::Test {
    testing_support::ServicesWorld world;
    WebDownload& web() { return *WebDownload::inst(); }
    // Maps a name as given to Download to its place on disk, under the world's own folder.
    fs::path data(const std::string& name) { return world.dir / name; }
};

TEST_F(DownloadFixture, BlankOutsideOrRepeatedRequestsAreRefused) {
    web().Download("", "a.bin");
    web().Download("http://127.0.0.1:1/a", " ");
    // This and the next request leave the data folder, once by a relative path and once by an
    // absolute one. The query holds SECRET so that the loop over the log below has something to
    // find if an address is logged whole.
    web().Download("http://127.0.0.1:1/a?k=SECRET", "../outside.bin");
    web().Download("http://127.0.0.1:1/a", (world.dir.path().parent_path() / "outside.bin").string());
    EXPECT_TRUE(web().downList.empty());
    EXPECT_TRUE(world.log->contains("ERROR: 无效的地址："));
    for (const auto& line : world.log->lines()) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;

    web().Download("http://127.0.0.1:1/a", "a.bin");
    // No frame runs between the two calls, so the first download is still in the list when the
    // second one asks for the same file.
    web().Download("http://127.0.0.1:1/a", "a.bin");
    EXPECT_EQ(web().downList.size(), 1u);
    EXPECT_TRUE(world.log->contains("WARN: 正在下载文件：a.bin"));
    // Nobody listens there: the download fails and leaves the list, so it can be tried again.
    ASSERT_TRUE(world.runUntil([&] { return web().downList.empty(); }));
    EXPECT_FALSE(web().GetDownloader("a.bin"));
}

#ifdef SKYSWARM_HAVE_HTTPLIB

using testing_support::LoopbackServer;

constexpr size_t kSize = 256 * 1024;
// kSize is 262144 and kHalf 131072. The tests spell out ranges such as bytes=131072-262143 and
// messages with 262144 as literals, so a change of size has to be made there too.
constexpr size_t kHalf = kSize / 2;
constexpr const char* kLastModified = "Wed, 01 Jan 2025 00:00:00 GMT";

// The handlers run on the server's threads and reach the body and the flags through this. httplib
// sends HEAD requests to the Get handlers as well, so each route notes both kinds, and the request
// counts in the tests include the HEAD.
struct ServedDownload : DownloadFixture {
    ServedDownload()
        : body(payload(kSize)), server([this](httplib::Server& s, LoopbackServer& self) {
              // A well-behaved server: ranges honoured while If-Range matches the ETag; while `gated`,
              // a fetch from the start stops at half way until released.
              s.Get("/file", [this, &self](const httplib::Request& q, httplib::Response& r) {
                  self.note(q);
                  r.set_header("ETag", "\"v1\"");
                  // httplib has parsed the ranges before the handler runs and applies them after
                  // it returns, so clearing them here turns the answer into the whole file. The
                  // request arrives as const, hence the cast.
                  if (q.has_header("If-Range") && q.get_header_value("If-Range") != "\"v1\"")
                      const_cast<httplib::Request&>(q).ranges.clear();
                  r.set_content_provider(
                      body.size(), "application/octet-stream",
                      [this](size_t offset, size_t length, httplib::DataSink& sink) { return provide(offset, length, sink); });
              });
              // One that ignores Range and always sends the whole file.
              s.Get("/ignores", [this, &self](const httplib::Request& q, httplib::Response& r) {
                  self.note(q);
                  const_cast<httplib::Request&>(q).ranges.clear();
                  r.set_header("ETag", "\"v1\"");
                  r.set_content(body, "application/octet-stream");
              });
              // One that answers a range with the bytes from the start, labelled as such.
              s.Get("/wrongoffset", [this, &self](const httplib::Request& q, httplib::Response& r) {
                  self.note(q);
                  const bool ranged = q.has_header("Range");
                  const_cast<httplib::Request&>(q).ranges.clear();
                  r.set_header("ETag", "\"v1\"");
                  if (ranged) {
                      r.status = 206;
                      // The label is bytes 0-262143/262144 although the client asked from a later
                      // byte, so the client can tell from the header that these bytes do not
                      // follow its part.
                      r.set_header("Content-Range",
                                   "bytes 0-" + std::to_string(body.size() - 1) + "/" + std::to_string(body.size()));
                  }
                  r.set_content(body, "application/octet-stream");
              });
              // One without an ETag: ranges honoured while If-Range matches the Last-Modified date.
              s.Get("/lastmodified", [this, &self](const httplib::Request& q, httplib::Response& r) {
                  self.note(q);
                  r.set_header("Last-Modified", kLastModified);
                  if (q.has_header("If-Range") && q.get_header_value("If-Range") != kLastModified)
                      const_cast<httplib::Request&>(q).ranges.clear();
                  r.set_content_provider(
                      body.size(), "application/octet-stream",
                      [this](size_t offset, size_t length, httplib::DataSink& sink) { return provide(offset, length, sink); });
              });
              // Lying servers: each HEAD gives the file's true length, each GET contradicts it.
              auto head = [this](const httplib::Request& q, httplib::Response& r) {
                  // Set before the method is looked at, so HEAD and GET carry the same ETag and
                  // the contradiction lies in the lengths or the status alone. The return value
                  // tells the route whether the HEAD has been answered and it can stop.
                  r.set_header("ETag", "\"v1\"");
                  if (q.method != "HEAD") return false;
                  // Giving the whole body makes httplib announce a Content-Length of 262144; it
                  // leaves the body itself out of an answer to HEAD.
                  r.set_content(body, "application/octet-stream");
                  return true;
              };
              s.Get("/toolong", [this, &self, head](const httplib::Request& q, httplib::Response& r) {
                  self.note(q);
                  if (head(q, r)) return;
                  // A chunked answer has no Content-Length, so the lie shows only as the bytes
                  // arrive: 263144 of them against the 262144 from the HEAD.
                  r.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
                      const std::string more = body + std::string(1000, 'z');
                      sink.write(more.data(), more.size());
                      sink.done();
                      return true;
                  });
              });
              s.Get("/wrongtotal", [this, &self, head](const httplib::Request& q, httplib::Response& r) {
                  self.note(q);
                  if (head(q, r)) return;
                  const_cast<httplib::Request&>(q).ranges.clear();
                  r.status = 206;
                  // The range starts at 1000, just where the seeded part ends, and its length fits
                  // the body sent. Only the total is wrong: 262644 instead of 262144.
                  r.set_header("Content-Range", "bytes 1000-" + std::to_string(kSize - 1) + "/" + std::to_string(kSize + 500));
                  r.set_content(body.substr(1000), "application/octet-stream");
              });
              s.Get("/refuses", [this, &self, head](const httplib::Request& q, httplib::Response& r) {
                  self.note(q);
                  if (head(q, r)) return;
                  const bool ranged = q.has_header("Range");
                  const_cast<httplib::Request&>(q).ranges.clear();
                  if (ranged || alwaysRefuse) r.status = 416;
                  else r.set_content(body, "application/octet-stream");
              });
              s.Get("/drops", [this, &self, head](const httplib::Request& q, httplib::Response& r) {
                  self.note(q);
                  if (head(q, r)) return;
                  // exchange hands out true once and leaves false behind, so one GET is dropped
                  // and later ones are served in full. The HEAD has returned above and does not
                  // use it up.
                  const bool drop = dropNext.exchange(false);
                  r.set_content_provider(body.size(), "application/octet-stream",
                                         [this, drop](size_t offset, size_t length, httplib::DataSink& sink) {
                                             if (!drop) return provide(offset, length, sink);
                                             // The full length was announced, so stopping after
                                             // 131072 bytes reaches the client as a broken
                                             // transfer, not as a short file.
                                             sink.write(body.data(), kHalf);
                                             return false;  // the connection drops half way
                                         });
              });
              // The HEAD gets this chunked answer too, so it brings no Content-Length.
              s.Get("/nolength", [&self](const httplib::Request& q, httplib::Response& r) {
                  self.note(q);
                  r.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
                      sink.done();
                      return true;
                  });
              });
          }) {}
    // Runs before the members are destroyed, so a handler still waiting in provide leaves its loop
    // at the next check instead of sleeping through the rest of its 5000 rounds.
    ~ServedDownload() override { released = true; }

    // Sends the bytes from offset to offset + length in chunks of at most 16 KiB; returning false
    // breaks the transfer off. With gated set, a fetch from 0 sends eight chunks, reaches 131072
    // and waits there. A fetch that starts at or past the half waits before its first byte.
    bool provide(size_t offset, size_t length, httplib::DataSink& sink) {
        const size_t end = offset + length;
        size_t at = offset;
        while (at < end) {
            if (gated && at >= kHalf && !released) {
                // The wait ends when the client closes the connection, when released is set, or
                // after 5000 sleeps of a millisecond, so a test that goes wrong cannot hang here
                // for good.
                for (int i = 0; i < 5000 && !released && sink.is_writable(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return false;  // the client went away (or the test ended)
            }
            // While gated, chunks are cut at the half so that none crosses it. From offset 1000
            // the eighth chunk would be 15384 bytes instead of 16384.
            const size_t stop = gated && at < kHalf ? std::min(end, kHalf) : end;
            const size_t n = std::min<size_t>(16 * 1024, stop - at);
            if (!sink.write(body.data() + at, n)) return false;
            at += n;
        }
        return true;
    }

    std::string body;
    // The flags are atomic because the test's thread sets them while the server's threads read
    // them.
    std::atomic<bool> gated{false};
    std::atomic<bool> released{false};
    std::atomic<bool> alwaysRefuse{false};
    std::atomic<bool> dropNext{true};
    // Declared last, so it is built after the body and the flags its handlers use and destroyed
    // before them.
    LoopbackServer server;
    // A part of the first `n` bytes, fetched against the server's version.
    void seedPart(const std::string& name, size_t n) {
        eng::files::writeAtomic(data(name + ".part"), body.substr(0, n));
        // The validator keeps the quotes that belong to the ETag. Together with the total it has
        // to match what the server reports for the part to be continued.
        eng::files::writeAtomic(data(name + ".part.json"), eng::Json{{"validator", "\"v1\""}, {"total", kSize}}.dump());
    }
    // Starts a download and runs it until it has left the list.
    std::shared_ptr<WebDownload::Downloader> fetch(const std::string& route, const std::string& name) {
        web().Download(server.url(route), name);
        // Fetched before a frame runs, because a finished or failed download leaves the list. The
        // shared pointer keeps its final state readable after that.
        auto d = web().GetDownloader(name);
        EXPECT_TRUE(d);
        EXPECT_TRUE(world.runUntil([&] { return web().downList.empty(); }));
        return d;
    }
};

TEST_F(ServedDownload, AStoppedDownloadResumesWithRangeAndIfRange) {
    gated = true;
    int callbacks = 0;
    web().Download(server.url("/file"), "dl/data.bin", [&] { ++callbacks; });
    auto d = web().GetDownloader("dl/data.bin");
    ASSERT_TRUE(d);
    // The server stops at exactly half, so the count cannot run past it and the progress checked
    // below is 0.5.
    ASSERT_TRUE(world.runUntil([&] { return d->downloadedLength >= static_cast<int64_t>(kHalf); }));
    EXPECT_EQ(d->totalLength, static_cast<int64_t>(kSize));
    EXPECT_NEAR(d->progress, 0.5f, 1e-6);
    web().Stop("dl/data.bin");
    // The list is checked after one more frame, in which the stop takes effect.
    world.engine.step();
    EXPECT_TRUE(web().downList.empty());
    EXPECT_FALSE(d->isDone);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(eng::files::exists(data("dl/data.bin")));
    EXPECT_EQ(fs::file_size(data("dl/data.bin.part")), kHalf);

    // The second fetch starts at the half, so with the gate still set it would wait there without
    // receiving a byte.
    gated = false;
    web().Download(server.url("/file"), "dl/data.bin", [&] { ++callbacks; });
    auto again = web().GetDownloader("dl/data.bin");
    ASSERT_TRUE(world.runUntil([&] { return again->isDone; }));
    EXPECT_EQ(callbacks, 1);
    EXPECT_FLOAT_EQ(again->progress, 1.0f);
    EXPECT_EQ(eng::files::readText(data("dl/data.bin")).value_or(""), body);
    EXPECT_FALSE(eng::files::exists(data("dl/data.bin.part")));
    EXPECT_FALSE(eng::files::exists(data("dl/data.bin.part.json")));
    const auto seen = server.seen();
    ASSERT_EQ(seen.size(), 4u);  // HEAD, GET, HEAD, GET
    EXPECT_EQ(seen[1].range, "");
    EXPECT_EQ(seen[3].range, "bytes=131072-262143");
    EXPECT_EQ(seen[3].ifRange, "\"v1\"");
    EXPECT_TRUE(web().downList.empty());
}

TEST_F(ServedDownload, AnUnusablePartStartsOver) {
    struct Case {
        const char* route;
        const char* savedValidator;
        size_t requests;        // HEAD and the GETs
        const char* rangeSent;  // by the first GET; "" when no Range was sent
    };
    const Case cases[] = {
        {"/ignores", "\"v1\"", 2, "bytes=1000-262143"},      // resumable part, but the answer is the whole file
        {"/file", "\"v0\"", 2, ""},                          // the part belongs to an older version
        {"/wrongoffset", "\"v1\"", 3, "bytes=1000-262143"},  // a 206 that does not follow the part: fetched again
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        const std::string name = "dl/restart" + std::to_string(n++) + ".bin";
        // None of these filler bytes may survive: if the part were kept, the file would begin with
        // a thousand x and differ from the body.
        eng::files::writeAtomic(data(name + ".part"), std::string(1000, 'x'));
        eng::files::writeAtomic(data(name + ".part.json"), eng::Json{{"validator", c.savedValidator}, {"total", kSize}}.dump());
        // The server keeps its notes across the cases. Counting from here, the entry at before is
        // the HEAD and the next one the first GET.
        const size_t before = server.seen().size();
        web().Download(server.url(c.route), name);
        auto d = web().GetDownloader(name);
        ASSERT_TRUE(world.runUntil([&] { return d->isDone; }));
        EXPECT_EQ(eng::files::readText(data(name)).value_or(""), body);
        const auto seen = server.seen();
        ASSERT_EQ(seen.size(), before + c.requests);
        EXPECT_EQ(seen[before + 1].range, c.rangeSent);
        // With three requests the last one is the second GET, which asks for the whole file. With
        // two it is the first GET again.
        EXPECT_EQ(seen.back().range, c.requests == 3 ? "" : c.rangeSent);
    }
}

TEST_F(ServedDownload, WithoutAnETagTheLastModifiedDateIsTheValidator) {
    // This part is a true beginning of the body, so the finished file is right only if the rest is
    // joined on at byte 1000.
    eng::files::writeAtomic(data("lm.bin.part"), body.substr(0, 1000));
    eng::files::writeAtomic(data("lm.bin.part.json"), eng::Json{{"validator", kLastModified}, {"total", kSize}}.dump());
    web().Download(server.url("/lastmodified"), "lm.bin");
    auto d = web().GetDownloader("lm.bin");
    ASSERT_TRUE(world.runUntil([&] { return d->isDone; }));
    EXPECT_EQ(eng::files::readText(data("lm.bin")).value_or(""), body);
    const auto seen = server.seen();
    ASSERT_EQ(seen.size(), 2u);  // HEAD, GET of the rest
    EXPECT_EQ(seen[1].range, "bytes=1000-262143");
    EXPECT_EQ(seen[1].ifRange, kLastModified);
}

TEST_F(ServedDownload, AFileAlreadyCompleteCallsBackWithoutAGet) {
    // The whole file is in place before the request, so the HEAD is enough to find it complete at
    // 262144 bytes.
    eng::files::writeAtomic(data("done.bin"), body);
    bool called = false;
    web().Download(server.url("/file"), "done.bin", [&] { called = true; });
    ASSERT_TRUE(world.runUntil([&] { return called; }));
    EXPECT_EQ(server.count("GET"), 0u);
    EXPECT_EQ(server.count("HEAD"), 1u);
    EXPECT_TRUE(web().downList.empty());
}

TEST_F(ServedDownload, ALyingServerFailsTheDownloadAndItsPartGoes) {
    struct Case {
        const char* route;
        size_t part;  // bytes of a resumable part seeded first
        const char* logged;
    };
    const Case cases[] = {
        {"/toolong", 0, "more bytes than the 262144 it announced"},
        {"/wrongtotal", 1000, "the range is of 262644 bytes, the file of 262144"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        // The route brings its own slash, so the name becomes lie/toolong.bin, a file in a
        // subfolder.
        const std::string name = std::string("lie") + c.route + ".bin";
        // The range from /wrongtotal starts at 1000, so a part of that size has to exist;
        // otherwise its start would not fit either and the total would not be what is tested.
        if (c.part) seedPart(name, c.part);
        auto d = fetch(c.route, name);
        EXPECT_FALSE(d->isDone);
        EXPECT_TRUE(world.log->contains(c.logged));
        EXPECT_FALSE(eng::files::exists(data(name)));
        // The part goes with its .part.json, so a later try would begin from zero and not continue
        // from bytes that contradict the server.
        EXPECT_FALSE(eng::files::exists(data(name + ".part")));
        EXPECT_FALSE(eng::files::exists(data(name + ".part.json")));
    }
}

TEST_F(ServedDownload, ARefusedRangeStartsOverFromZeroOnce) {
    seedPart("r.bin", 1000);
    auto d = fetch("/refuses", "r.bin");
    EXPECT_TRUE(d->isDone);
    EXPECT_EQ(eng::files::readText(data("r.bin")).value_or(""), body);
    auto seen = server.seen();
    ASSERT_EQ(seen.size(), 3u);  // HEAD, GET of the rest (416), GET of the whole
    EXPECT_EQ(seen[1].range, "bytes=1000-262143");
    EXPECT_EQ(seen[2].range, "");

    // A server that refuses even the whole file is asked once more, not for ever.
    alwaysRefuse = true;
    seedPart("r2.bin", 1000);
    auto again = fetch("/refuses", "r2.bin");
    EXPECT_FALSE(again->isDone);
    // Three more than before: HEAD, the ranged GET and the GET of the whole, both refused with
    // 416. After that the download gives up and leaves the list, which is what lets fetch return.
    EXPECT_EQ(server.seen().size(), 6u);
}

TEST_F(ServedDownload, BytesBeforeADroppedConnectionStayForTheNextTry) {
    auto d = fetch("/drops", "drop.bin");
    EXPECT_FALSE(d->isDone);
    // Unlike with a lying server, the bytes received are right, so the part and its .part.json
    // stay and the next try goes on at byte 131072.
    EXPECT_EQ(fs::file_size(data("drop.bin.part")), kHalf);
    EXPECT_TRUE(eng::files::exists(data("drop.bin.part.json")));

    auto again = fetch("/drops", "drop.bin");
    EXPECT_TRUE(again->isDone);
    EXPECT_EQ(eng::files::readText(data("drop.bin")).value_or(""), body);
    EXPECT_EQ(server.seen().back().range, "bytes=131072-262143");
}

TEST_F(ServedDownload, TwoWaysOfWritingOnePathAreOneDownload) {
    // The gate keeps the first download running, so the other two spellings meet it in the list.
    // The absolute path with .. in it comes down to the same file as well.
    gated = true;
    web().Download(server.url("/file"), "same/one.bin");
    web().Download(server.url("/file"), "./same/one.bin");
    web().Download(server.url("/file"), (world.dir / "same/../same/one.bin").string());
    EXPECT_EQ(web().downList.size(), 1u);
    EXPECT_TRUE(web().GetDownloader("same//one.bin"));
    web().Stop("./same/one.bin");
    world.engine.step();
    EXPECT_TRUE(web().downList.empty());
}

TEST_F(ServedDownload, AnAnswerWithoutALengthCannotStart) {
    web().Download(server.url("/nolength"), "n.bin");
    ASSERT_TRUE(world.runUntil([&] { return web().downList.empty(); }));
    EXPECT_TRUE(world.log->contains("no Content-Length"));
    // The download ends at the HEAD, as without a length there is no total to measure it against.
    EXPECT_EQ(server.count("GET"), 0u);
    EXPECT_FALSE(eng::files::exists(data("n.bin")));
}

#else

// Without httplib the served tests are not compiled; this one reports a skip in their place, so
// their absence shows in the results.
TEST(WebDownloadLoopback, NeedsTheTestServer) { GTEST_SKIP() << SKYSWARM_NO_LOOPBACK_SERVER; }

#endif

}  // namespace
