/*
 * Sends real requests through HttpClient to a LoopbackServer in the same process and checks what
 * each call ends with. The server answers on its own threads, while calls finish inside the
 * engine's step, so a test sends, pumps until the call is done and then reads its response. The
 * tests of urlForLog and of header lookup need no server. The others compile only with
 * SKYSWARM_HAVE_HTTPLIB; without it one skipped test gives the reason instead.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "common/TestWorld.h"
#include "engine/net/HttpClient.h"
#include "engine/store/Files.h"
#include "services/LoopbackServer.h"

using namespace eng;

namespace {

TEST(UrlForLog, DropsTheQueryAndFragment) {
    // The query is where an access key travels, so the form meant for the log ends at the '?' and
    // keeps only scheme, host and path.
    EXPECT_EQ(urlForLog("https://h.example/location/ip?ak=SECRET&coor=x"), "https://h.example/location/ip");
    EXPECT_EQ(urlForLog("http://h/p#frag"), "http://h/p");
    EXPECT_EQ(urlForLog("http://h/p"), "http://h/p");
}

TEST(HttpResponse, HeadersAreFoundWhateverTheirCase) {
    HttpResponse r;
    // One name is stored capitalised and asked for in lower case, the other the opposite way
    // round, so folding only one side would fail.
    r.headers = {{"Content-Length", "12"}, {"etag", "\"v1\""}};
    EXPECT_EQ(r.header("content-length"), "12");
    EXPECT_EQ(r.header("ETag"), "\"v1\"");
    EXPECT_FALSE(r.hasHeader("Date"));
}

#ifdef SKYSWARM_HAVE_HTTPLIB

using testing_support::LoopbackServer;

// gtest builds a fresh fixture for each test, so the server's notes start empty. The server is
// declared after the world and is therefore stopped and joined before the world goes away.
struct HttpFixture : ::testing::Test {
    HttpFixture()
        : server([](httplib::Server& s, LoopbackServer& self) {
              // cpp-httplib answers HEAD from a Get route too, which the HEAD test relies on. The
              // unusual 201 shows that the status comes from the server, and X-Asked sends the
              // request's own header back as proof that it arrived.
              s.Get("/hello", [&self](const httplib::Request& q, httplib::Response& r) {
                  self.note(q);
                  r.status = 201;
                  r.set_header("X-Asked", q.get_header_value("X-Ask"));
                  r.set_content("hi there", "text/plain");
              });
              s.Post("/echo", [&self](const httplib::Request& q, httplib::Response& r) {
                  self.note(q);
                  // Type and body come back joined by '|', so one comparison covers both.
                  r.set_content(q.get_header_value("Content-Type") + "|" + q.body, "text/plain");
              });
              // /hop/N sends the client on to /hop/N-1; /hop/0 answers.
              s.Get(R"(/hop/(\d+))", [](const httplib::Request& q, httplib::Response& r) {
                  const int n = std::stoi(q.matches[1].str());
                  if (n == 0) r.set_content("arrived", "text/plain");
                  else r.set_redirect("/hop/" + std::to_string(n - 1));
              });
              s.Get("/tofile", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("file:///etc/passwd"); });
              s.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
                  r.status = 404;
                  r.set_content("no such thing", "text/plain");
              });
          }) {}

    HttpClient& http() { return world.engine.module<HttpClient>(); }
    // Waits for network activity and then steps the engine, at most 3000 times, so a call that
    // hangs gives false instead of blocking the run. It stops stepping as soon as the call is
    // done, which the frame check in the first test depends on.
    bool pump(const std::shared_ptr<HttpCall>& call) {
        for (int i = 0; i < 3000 && !call->done(); ++i) {
            http().waitForActivity(2);
            world.engine.step();
        }
        return call->done();
    }
    testing_support::TestWorld world;
    LoopbackServer server;
};

TEST_F(HttpFixture, GetToMemoryWithRequestAndResponseHeadersAndTheStatus) {
    HttpRequest req;
    req.url = server.url("/hello?x=1");
    req.headers.push_back({"X-Ask", "yes"});
    int callbacks = 0;
    int64_t frameOfCallback = 0;
    auto call = http().send(req, [&](const HttpResponse&) {
        ++callbacks;
        frameOfCallback = world.engine.time().frameCount;
    });
    // Sending only starts the call; even a fast answer is not reported before a step.
    EXPECT_FALSE(call->done());
    ASSERT_TRUE(pump(call));
    EXPECT_EQ(callbacks, 1);
    // Equal only if the callback ran in the same frame in which done() became true, since pump
    // takes no further step.
    EXPECT_EQ(frameOfCallback, world.engine.time().frameCount);
    const HttpResponse& r = call->response();
    EXPECT_TRUE(r.answered());
    EXPECT_EQ(r.status, 201);
    EXPECT_EQ(r.body, "hi there");
    EXPECT_EQ(r.header("x-asked"), "yes");
    EXPECT_EQ(r.header("Content-Length"), "8");
}

TEST_F(HttpFixture, HeadGivesTheLengthWithoutTheBody) {
    auto call = http().head(server.url("/hello"));
    ASSERT_TRUE(pump(call));
    EXPECT_EQ(call->response().status, 201);
    EXPECT_EQ(call->response().header("Content-Length"), "8");
    EXPECT_EQ(call->response().body, "");
    // The route noted the method, so this proves a real HEAD went out and not a GET with its body
    // thrown away.
    EXPECT_EQ(server.count("HEAD"), 1u);
}

TEST_F(HttpFixture, PostSendsTheRawBodyWithItsContentType) {
    std::string body(3000, 'z');  // big enough that curl would otherwise wait for "100 Continue"
    // Form encoding would turn a '&' into an escape, so getting it back unchanged shows the body
    // was sent raw.
    body[0] = '&';
    auto call = http().post(server.url("/echo"), body, "application/octet-stream");
    ASSERT_TRUE(pump(call));
    EXPECT_EQ(call->response().status, 200);
    EXPECT_EQ(call->response().body, "application/octet-stream|" + body);
}

TEST_F(HttpFixture, GetToFileAppearsOnlyWhenCompleteAndNotForAnErrorPage) {
    const auto file = world.dir / "sub" / "hello.txt";
    HttpRequest ok;
    ok.url = server.url("/hello");
    ok.saveTo = file;
    auto call = http().send(ok);
    EXPECT_FALSE(files::exists(file));
    ASSERT_TRUE(pump(call));
    EXPECT_EQ(files::readText(file).value_or(""), "hi there");
    // With saveTo set the bytes go to the file and the response's body stays empty.
    EXPECT_EQ(call->response().body, "");

    HttpRequest missing;
    missing.url = server.url("/missing");
    missing.saveTo = world.dir / "missing.txt";
    auto miss = http().send(missing);
    ASSERT_TRUE(pump(miss));
    EXPECT_EQ(miss->response().status, 404);
    EXPECT_FALSE(files::exists(world.dir / "missing.txt"));
    // Neither the final name nor the one with ".download" added may be left behind after a 404.
    EXPECT_FALSE(files::exists(world.dir / "missing.txt.download"));
}

TEST_F(HttpFixture, ACancelledCallEndsWithoutItsCallback) {
    bool called = false;
    auto call = http().get(server.url("/hello"), [&](const HttpResponse&) { called = true; });
    // Cancelled before any step, so the callback cannot have run yet. The next step ends the call
    // with its error and takes it off the active list.
    call->cancel();
    world.engine.step();
    EXPECT_TRUE(call->done());
    EXPECT_EQ(call->response().error, "cancelled");
    EXPECT_FALSE(called);
    EXPECT_EQ(http().activeCount(), 0u);
}

TEST_F(HttpFixture, FiveRedirectsAreFollowedAndASixthIsNot) {
    auto five = http().get(server.url("/hop/5"));
    ASSERT_TRUE(pump(five));
    EXPECT_EQ(five->response().status, 200);
    EXPECT_EQ(five->response().body, "arrived");

    auto six = http().get(server.url("/hop/6"));
    ASSERT_TRUE(pump(six));
    EXPECT_EQ(six->response().status, 302);  // the redirect it did not follow
    EXPECT_NE(six->response().body, "arrived");
    // Status and error are both set here, so a status alone does not mean that the call succeeded.
    EXPECT_FALSE(six->response().error.empty());
}

TEST_F(HttpFixture, OnlyHttpAndHttpsAreFetchedAlsoWhenARedirectPointsElsewhere) {
    // The first address has a forbidden scheme itself; the second is plain http and only its
    // redirect leads to a file.
    for (const std::string& url : {std::string("file:///etc/passwd"), server.url("/tofile")}) {
        SCOPED_TRACE(url);
        auto call = http().get(url);
        ASSERT_TRUE(pump(call));
        EXPECT_FALSE(call->response().error.empty());
        EXPECT_EQ(call->response().body, "");
    }
}

TEST_F(HttpFixture, ARefusedConnectionIsATransportError) {
    // Port 1 on loopback has nobody listening.
    auto call = http().get("http://127.0.0.1:1/");
    ASSERT_TRUE(pump(call));
    // No answer at all is status 0 plus an error, unlike the 404 above, which is an answer.
    EXPECT_FALSE(call->response().answered());
    EXPECT_EQ(call->response().status, 0);
    EXPECT_FALSE(call->response().error.empty());
}

// Servers that lie or never stop: each request ends once, at its limit or its deadline.
TEST_F(HttpFixture, AnAnswerPastItsSizeOrItsDeadlineFailsOnceAndKeepsNothing) {
    // Written by a server thread and read by the test, hence atomic. It is declared before the
    // server so that it outlives the threads using it.
    std::atomic<int64_t> sent{0};
    LoopbackServer liar([&](httplib::Server& s, LoopbackServer&) {
        // A gigabyte, chunk by chunk, with no length said.
        s.Get("/endless", [&](const httplib::Request&, httplib::Response& r) {
            r.set_chunked_content_provider("application/octet-stream", [&](size_t, httplib::DataSink& sink) {
                static const std::string chunk(64 << 10, 'x');
                // Ends the stream when the client has gone away, or after 1 GiB (16384 chunks of
                // 64 KiB) if it never does.
                if (sent >= (int64_t{1} << 30) || !sink.write(chunk.data(), chunk.size())) return false;
                sent += static_cast<int64_t>(chunk.size());
                return true;
            });
        });
        // Three MiB with a Content-Length, so this answer states its size up front, unlike the
        // endless one.
        s.Get("/big",
              [](const httplib::Request&, httplib::Response& r) { r.set_content(std::string(3 << 20, 'y'), "text/plain"); });
        // A byte every 50 ms: never a stall, never an end (for ten seconds).
        s.Get("/trickle", [](const httplib::Request&, httplib::Response& r) {
            r.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                // The offset grows by one byte a call, so 200 calls of 50 ms make ten seconds; a
                // deadline of 0.5 falls after roughly ten bytes.
                return offset < 200 && sink.write("z", 1);
            });
        });
        s.Get("/headers", [](const httplib::Request&, httplib::Response& r) {
            // The values alone are 200 * 500 = 100000 bytes, past the 65536 allowed for headers,
            // while the two-byte body is far below maxBytes.
            for (int i = 0; i < 200; ++i) r.set_header("X-Filler-" + std::to_string(i), std::string(500, 'h'));
            r.set_content("ok", "text/plain");
        });
    });
    const struct {
        const char* path;
        int64_t maxBytes;
        double deadline;
        // A piece of the expected message. "imed out" lacks its first letter so that it matches
        // with either a capital or a small one.
        const char* error;
    } cases[] = {
        {"/endless", 1 << 20, 60, "the answer is larger than 1048576 bytes"},
        {"/big", 1 << 20, 60, "the answer is larger than 1048576 bytes"},
        {"/trickle", 1 << 20, 0.5, "imed out"},
        {"/headers", 1 << 20, 60, "the answer's headers are past 65536 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        HttpRequest req;
        req.url = liar.url(c.path);
        req.maxBytes = c.maxBytes;
        req.deadline = c.deadline;
        int calls = 0;
        auto call = http().send(req, [&](const HttpResponse&) { ++calls; });
        ASSERT_TRUE(pump(call));
        // One more frame after the end, in which a second callback would show up in the count.
        world.engine.step();
        EXPECT_EQ(calls, 1);
        EXPECT_NE(call->response().error.find(c.error), std::string::npos) << call->response().error;
        // The count stays within the limit even though the server had more to send.
        EXPECT_LE(call->bytesReceived(), c.maxBytes);
        EXPECT_EQ(call->response().body, "");
    }
    EXPECT_LT(sent.load(), int64_t{1} << 30);  // the endless one was cut off, not read to its end
}

#else

TEST(HttpClientLoopback, NeedsTheTestServer) { GTEST_SKIP() << SKYSWARM_NO_LOOPBACK_SERVER; }

#endif

}  // namespace
