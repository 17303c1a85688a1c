#include <gtest/gtest.h>

#include <atomic>

#include "engine/store/Files.h"
#include "game/services/util/WebDownload.h"
#include "services/LoopbackServer.h"
#include "services/ServicesWorld.h"

namespace {

namespace fs = std::filesystem;

std::string payload(size_t n) {
    std::string s(n, '\0');
    uint32_t x = 12345;
    for (auto& c : s) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    return s;
}

struct DownloadFixture : ::testing::Test {
    testing_support::ServicesWorld world;
    WebDownload& web() { return *WebDownload::inst(); }
    fs::path data(const std::string& name) { return world.dir / name; }
};

TEST_F(DownloadFixture, BlankOutsideOrRepeatedRequestsAreRefused) {
    web().Download("", "a.bin");
    web().Download("http://127.0.0.1:1/a", " ");
    web().Download("http://127.0.0.1:1/a?k=SECRET", "../outside.bin");
    web().Download("http://127.0.0.1:1/a", (world.dir.path().parent_path() / "outside.bin").string());
    EXPECT_TRUE(web().downList.empty());
    EXPECT_TRUE(world.log->contains("ERROR: 无效的地址："));
    for (const auto& line : world.log->lines()) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;

    web().Download("http://127.0.0.1:1/a", "a.bin");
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
constexpr size_t kHalf = kSize / 2;
constexpr const char* kLastModified = "Wed, 01 Jan 2025 00:00:00 GMT";

struct ServedDownload : DownloadFixture {
    ServedDownload()
        : body(payload(kSize)),
          server([this](httplib::Server& s, LoopbackServer& self) {
              // A well-behaved server: ranges honoured while If-Range matches the ETag; while `gated`,
              // a fetch from the start stops at half way until released.
              s.Get("/file", [this, &self](const httplib::Request& q, httplib::Response& r) {
                  self.note(q);
                  r.set_header("ETag", "\"v1\"");
                  if (q.has_header("If-Range") && q.get_header_value("If-Range") != "\"v1\"")
                      const_cast<httplib::Request&>(q).ranges.clear();
                  r.set_content_provider(body.size(), "application/octet-stream",
                                         [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                             return provide(offset, length, sink);
                                         });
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
                      r.set_header("Content-Range", "bytes 0-" + std::to_string(body.size() - 1) + "/" +
                                                        std::to_string(body.size()));
                  }
                  r.set_content(body, "application/octet-stream");
              });
              // One without an ETag: ranges honoured while If-Range matches the Last-Modified date.
              s.Get("/lastmodified", [this, &self](const httplib::Request& q, httplib::Response& r) {
                  self.note(q);
                  r.set_header("Last-Modified", kLastModified);
                  if (q.has_header("If-Range") && q.get_header_value("If-Range") != kLastModified)
                      const_cast<httplib::Request&>(q).ranges.clear();
                  r.set_content_provider(body.size(), "application/octet-stream",
                                         [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                             return provide(offset, length, sink);
                                         });
              });
              s.Get("/nolength", [&self](const httplib::Request& q, httplib::Response& r) {
                  self.note(q);
                  r.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
                      sink.done();
                      return true;
                  });
              });
          }) {}
    ~ServedDownload() override { released = true; }

    bool provide(size_t offset, size_t length, httplib::DataSink& sink) {
        const size_t end = offset + length;
        size_t at = offset;
        while (at < end) {
            if (gated && at >= kHalf && !released) {
                for (int i = 0; i < 5000 && !released && sink.is_writable(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return false;  // the client went away (or the test ended)
            }
            const size_t stop = gated && at < kHalf ? std::min(end, kHalf) : end;
            const size_t n = std::min<size_t>(16 * 1024, stop - at);
            if (!sink.write(body.data() + at, n)) return false;
            at += n;
        }
        return true;
    }

    std::string body;
    std::atomic<bool> gated{false};
    std::atomic<bool> released{false};
    LoopbackServer server;
};

TEST_F(ServedDownload, AStoppedDownloadResumesWithRangeAndIfRange) {
    gated = true;
    int callbacks = 0;
    web().Download(server.url("/file"), "dl/data.bin", [&] { ++callbacks; });
    auto d = web().GetDownloader("dl/data.bin");
    ASSERT_TRUE(d);
    ASSERT_TRUE(world.runUntil([&] { return d->downloadedLength >= static_cast<int64_t>(kHalf); }));
    EXPECT_EQ(d->totalLength, static_cast<int64_t>(kSize));
    EXPECT_NEAR(d->progress, 0.5f, 1e-6);
    web().Stop("dl/data.bin");
    world.engine.step();
    EXPECT_TRUE(web().downList.empty());
    EXPECT_FALSE(d->isDone);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(eng::files::exists(data("dl/data.bin")));
    EXPECT_EQ(fs::file_size(data("dl/data.bin.part")), kHalf);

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
        eng::files::writeAtomic(data(name + ".part"), std::string(1000, 'x'));
        eng::files::writeAtomic(data(name + ".part.json"),
                                eng::Json{{"validator", c.savedValidator}, {"total", kSize}}.dump());
        const size_t before = server.seen().size();
        web().Download(server.url(c.route), name);
        auto d = web().GetDownloader(name);
        ASSERT_TRUE(world.runUntil([&] { return d->isDone; }));
        EXPECT_EQ(eng::files::readText(data(name)).value_or(""), body);
        const auto seen = server.seen();
        ASSERT_EQ(seen.size(), before + c.requests);
        EXPECT_EQ(seen[before + 1].range, c.rangeSent);
        EXPECT_EQ(seen.back().range, c.requests == 3 ? "" : c.rangeSent);
    }
}

TEST_F(ServedDownload, WithoutAnETagTheLastModifiedDateIsTheValidator) {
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
    eng::files::writeAtomic(data("done.bin"), body);
    bool called = false;
    web().Download(server.url("/file"), "done.bin", [&] { called = true; });
    ASSERT_TRUE(world.runUntil([&] { return called; }));
    EXPECT_EQ(server.count("GET"), 0u);
    EXPECT_EQ(server.count("HEAD"), 1u);
    EXPECT_TRUE(web().downList.empty());
}

TEST_F(ServedDownload, AnAnswerWithoutALengthCannotStart) {
    web().Download(server.url("/nolength"), "n.bin");
    ASSERT_TRUE(world.runUntil([&] { return web().downList.empty(); }));
    EXPECT_TRUE(world.log->contains("no Content-Length"));
    EXPECT_EQ(server.count("GET"), 0u);
    EXPECT_FALSE(eng::files::exists(data("n.bin")));
}

#else

TEST(WebDownloadLoopback, NeedsTheTestServer) { GTEST_SKIP() << SKYSWARM_NO_LOOPBACK_SERVER; }

#endif

}  // namespace
