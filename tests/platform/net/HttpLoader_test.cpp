/*
 * Exercises HttpLoader against a server on the loopback interface. A test sends a request whose
 * callbacks write into an Outcome, then pumps the loader, because reports come from polling and
 * not from send(). It then compares the Outcome with what the server logged. The rule behind many
 * of the checks is that a request ends once, in a response or a failure, unless it is cancelled or
 * its loader goes away, in which case it stays silent.
 */
#include "platform/net/HttpLoader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/LoopbackServer.h"
#include "Pump.h"

using namespace std::chrono_literals;
using namespace std::string_literals;
using platform::HttpCallbacks;
using platform::HttpError;
using platform::HttpLoader;
using platform::HttpRequest;
using platform::HttpResponse;
using testsupport::LoopbackServer;
using testsupport::ReceivedRequest;
using testsupport::Reply;
using Method = HttpRequest::Method;

namespace {

// Requests that should succeed get a roomy time-out; they finish long before it.
constexpr auto kRoomy = 5000ms;
// For requests that are meant to fail: the time-out test has to sit through all of it.
constexpr auto kShort = 200ms;

// Everything one request reported, in a form a test can check.
struct Outcome {
    // Ends are counted, not flagged, so a request that reports twice shows up as 2.
    int responses = 0;
    int failures = 0;
    int progressCalls = 0;
    // Noted at the moment of the call, because the totals alone could not show that a progress
    // report came after the end.
    bool progressAfterEnd = false;
    HttpResponse response;
    HttpError error;
    HttpCallbacks::Progress lastProgress;

    // The lambdas capture this, so the Outcome must stay at its address for as long as the loader
    // may still call them; a copy would not receive later reports.
    HttpCallbacks callbacks() {
        return {[this](const HttpResponse& r) { ++responses, response = r; },
                [this](const HttpError& e) { ++failures, error = e; },
                [this](const HttpCallbacks::Progress& p) {
                    if (done()) progressAfterEnd = true;
                    ++progressCalls, lastProgress = p;
                }};
    }
    bool done() const { return responses + failures > 0; }
};

class HttpLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { server.start(); }

    // Sends, waits for the end, and then polls a little more so that a second report would show.
    Outcome run(HttpRequest request) {
        Outcome outcome;
        loader.send(std::move(request), outcome.callbacks());
        // A fatal assertion cannot be used in a function that returns a value. If no end arrives,
        // the failure is recorded here and the caller goes on with an Outcome whose counters are
        // 0.
        EXPECT_TRUE(nettest::pumpUntil(loader, [&] { return outcome.done(); }));
        nettest::pumpFrames(loader);
        return outcome;
    }

    // An empty log gives a default request, since front() on an empty vector is undefined; the
    // failed count is already recorded by then. Tests that send in a loop must clear the server's
    // log on each pass to keep the count at 1.
    ReceivedRequest onlyRequest() const {
        const auto received = server.requests();
        EXPECT_EQ(received.size(), 1u);
        return received.empty() ? ReceivedRequest{} : received.front();
    }

    LoopbackServer server;
    HttpLoader loader;  // declared last: closes its connections before the server stops
};

// The 401 counts as a response because the request does not ask for a status check. The two
// WWW-Authenticate fields must stay apart: the first has commas of its own, so a joined value
// would be hard to split again. The handler echoes the token to show that it could read it under
// another spelling.
TEST_F(HttpLoaderTest, HeaderFieldsTravelBothWays) {
    server.on("GET", "/auth", [](const ReceivedRequest& req, Reply& reply) {
        reply.status = 401;
        reply.headers.add("WWW-Authenticate", "Digest realm=\"game\", nonce=\"abc==\", qop=\"auth\"");
        reply.headers.add("WWW-Authenticate", "Basic realm=\"game\"");
        reply.headers.add("X-Token-Seen", req.headers.get("accesstoken").value_or("none"));
        reply.body = "who?";
    });
    HttpRequest request(Method::Get, server.url("/auth?format=json"), kRoomy);
    request.headers.add("AccessToken", "tok123");
    request.headers.add("platform", "ios");

    const Outcome outcome = run(request);

    const ReceivedRequest seen = onlyRequest();
    EXPECT_EQ(seen.headers.get("AccessToken"), "tok123");
    EXPECT_EQ(seen.headers.get("platform"), "ios");
    EXPECT_EQ(seen.queryParam("format"), "json");
    ASSERT_EQ(outcome.responses, 1);
    EXPECT_EQ(outcome.failures, 0);
    EXPECT_EQ(outcome.response.status, 401);
    EXPECT_EQ(outcome.response.headers.getAll("www-authenticate"),
              (std::vector<std::string>{"Digest realm=\"game\", nonce=\"abc==\", qop=\"auth\"", "Basic realm=\"game\""}));
    EXPECT_EQ(outcome.response.headers.get("x-token-seen"), "tok123");
    EXPECT_EQ(outcome.response.body, "who?");
}

TEST_F(HttpLoaderTest, EachMethodReachesTheServerWithItsBody) {
    struct Case {
        Method method;
        const char* name;
        std::optional<std::string> body;
    };
    const Case cases[] = {
        {Method::Get, "GET", std::nullopt},        {Method::Post, "POST", "posted"},
        {Method::Put, "PUT", "put"},               {Method::Delete, "DELETE", std::nullopt},
        {Method::Delete, "DELETE", "gone"},        {Method::Head, "HEAD", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the log lets onlyRequest() find one entry per pass, and clearing the routes
        // removes the handler of the pass before, which matters for DELETE, as it comes up twice.
        server.clearLog();
        server.clearRoutes();
        server.on(c.name, "/item/[0-9]+", LoopbackServer::respond(200, std::string("reply to ") + c.name));
        HttpRequest request(c.method, server.url("/item/7"), kRoomy);
        if (c.body) request.body = HttpRequest::Raw{"text/plain", *c.body};

        const Outcome outcome = run(request);

        const ReceivedRequest seen = onlyRequest();
        EXPECT_EQ(seen.method, c.name);
        EXPECT_EQ(seen.body, c.body.value_or(""));
        ASSERT_EQ(outcome.responses, 1);
        EXPECT_EQ(outcome.response.status, 200);
        // The HEAD route is given the same kind of text as the others, but a HEAD reply carries no
        // body, so the loader has to finish on the header fields alone and hand over an empty
        // string.
        EXPECT_EQ(outcome.response.body, c.method == Method::Head ? "" : std::string("reply to ") + c.name);
    }
}

TEST_F(HttpLoaderTest, FormBodyIsUrlEncoded) {
    server.on("POST", "/form", LoopbackServer::respond(200));
    HttpRequest request(Method::Post, server.url("/form"), kRoomy);
    // These values break a form when sent bare: & and = separate fields, + stands for a blank and
    // % starts an escape. The last one is UTF-8 given as bytes. The server's decoded list must
    // match in order, with the empty field kept.
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"data", "{\"a\":1,\"b\":\"x&y=z\"}"}, {"name", "a b+c%"}, {"empty", ""}, {"utf8", "Gr\xc3\xbc\xc3\x9f"}};
    HttpRequest::Form form;
    for (const auto& [name, value] : fields) form.fields.push_back({name, value});
    request.body = form;

    EXPECT_EQ(run(request).responses, 1);

    const ReceivedRequest seen = onlyRequest();
    EXPECT_EQ(seen.headers.get("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen.formFields, fields);
}

// Only the label changes. The body is still encoded as a form, so [1] travels as %5B1%5D, and
// getAll() shows that the form's own type was not sent as a second field.
TEST_F(HttpLoaderTest, CallersContentTypeOverridesTheBodysOwn) {
    server.on("PUT", "/user/7/friends", LoopbackServer::respond(200));
    HttpRequest request(Method::Put, server.url("/user/7/friends"), kRoomy);
    request.headers.add("Content-Type", "application/json");
    request.body = HttpRequest::Form{{{"data", "[1]"}}};

    run(request);

    const ReceivedRequest seen = onlyRequest();
    EXPECT_EQ(seen.headers.getAll("Content-Type"), std::vector<std::string>{"application/json"});
    EXPECT_EQ(seen.body, "data=%5B1%5D");
}

TEST_F(HttpLoaderTest, RawBodyIsSentAsItIsWithItsContentType) {
    struct Case {
        std::string contentType;
        std::string data;
        std::string expectedType;
    };
    // The second case leaves the type empty, which falls back to application/octet-stream. Its
    // data starts with a NUL and holds a byte that is not valid UTF-8, so treating the body as a C
    // string or as text would show. The s suffix is needed: without it the literal would end at
    // the NUL and give an empty string.
    const Case cases[] = {
        {"application/json", "{\"k\":[1,2]}", "application/json"},
        {"", "\0\x01\xff\r\n"s, "application/octet-stream"},
    };
    server.on("POST", "/raw", LoopbackServer::respond(200));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedType);
        server.clearLog();
        HttpRequest request(Method::Post, server.url("/raw"), kRoomy);
        request.body = HttpRequest::Raw{c.contentType, c.data};

        run(request);

        const ReceivedRequest seen = onlyRequest();
        EXPECT_EQ(seen.headers.get("Content-Type"), c.expectedType);
        EXPECT_EQ(seen.body, c.data);
    }
}

TEST_F(HttpLoaderTest, MultipartUploadCarriesNamedPartsWithFileNameAndType) {
    server.on("POST", "/api/2/apps/[0-9a-f]+/crashes/upload", LoopbackServer::respond(201, "ok"));
    // The NUL and the line that begins with two dashes, as a boundary line does, must not cut the
    // part short.
    const std::string report = "Package: app\nLog: \0\r\n--not-a-boundary\r\n"s;
    HttpRequest request(Method::Post, server.url("/api/2/apps/1f3e/crashes/upload"), kRoomy);
    request.headers.add("Content-Type", "text/plain");  // a multipart body keeps its own type
    // The second part leaves file name, type and encoding empty and has to arrive as a plain field
    // with no file name.
    request.body = HttpRequest::Multipart{{
        {"log", report, "crash.log", "application/octet-stream", "binary"},
        {"note", "plain field", "", "", ""},
    }};

    const Outcome outcome = run(request);

    EXPECT_EQ(outcome.response.status, 201);
    const ReceivedRequest seen = onlyRequest();
    // Only the prefix is compared, because the test does not fix the boundary text that follows
    // it.
    EXPECT_TRUE(seen.headers.get("Content-Type").value_or("").starts_with("multipart/form-data; boundary="));
    ASSERT_EQ(seen.parts.size(), 2u);
    const auto* log = seen.part("log");
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->fileName, "crash.log");
    EXPECT_EQ(log->contentType, "application/octet-stream");
    EXPECT_EQ(log->headers.get("Content-Transfer-Encoding"), "binary");
    EXPECT_EQ(log->data, report);
    const auto* note = seen.part("note");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->fileName, "");
    EXPECT_EQ(note->data, "plain field");
}

TEST_F(HttpLoaderTest, TimeOutIsReportedOnce) {
    server.on("GET", "/slow", [](const ReceivedRequest&, Reply& reply) { reply.delay = LoopbackServer::forever; });

    const Outcome outcome = run(HttpRequest(Method::Get, server.url("/slow"), kShort));

    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.responses, 0);
    EXPECT_EQ(outcome.error.kind, HttpError::Kind::Timeout);
    // The request did reach the server, so the time-out covers the wait for a reply and not just
    // the connecting. The active count of 0 then shows that the loader has let go of it.
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(loader.activeCount(), 0u);
}

TEST_F(HttpLoaderTest, RefusedConnectionIsReportedOnce) {
    // A server that was started and stopped leaves an address with no listener, so the connection
    // is refused instead of running into the time-out. The address is taken while the server still
    // runs.
    LoopbackServer gone;
    gone.start();
    const std::string url = gone.url("/x");
    gone.stop();

    const Outcome outcome = run(HttpRequest(Method::Get, url, kShort));

    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.responses, 0);
    EXPECT_EQ(outcome.error.kind, HttpError::Kind::Refused);
}

TEST_F(HttpLoaderTest, AReplyLongerThanTheRequestsLimitIsRefused) {
    server.on("GET", "/big", LoopbackServer::respond(200, std::string(1000, 'b'), "application/octet-stream"));
    // The limit is inclusive: the 1000-byte body fails with a limit of 999 and passes with 1000.
    for (std::size_t limit : {std::size_t{999}, std::size_t{1000}}) {
        HttpRequest request(Method::Get, server.url("/big"), kRoomy);
        request.maxBodyBytes = limit;
        const Outcome outcome = run(std::move(request));
        EXPECT_EQ(outcome.failures, limit < 1000 ? 1 : 0) << limit;
        EXPECT_EQ(outcome.responses, limit < 1000 ? 0 : 1) << limit;
        if (limit < 1000) EXPECT_EQ(outcome.error.kind, HttpError::Kind::TooLarge);
        else EXPECT_EQ(outcome.response.body.size(), 1000u);
    }
    // Every request is bounded, even when its caller names no limit.
    EXPECT_EQ(HttpRequest(Method::Get, server.url("/big"), kRoomy).maxBodyBytes, platform::BoundedInput::kMaxBodyBytes);
}

// Here the connection is made and then lost, which is reported as Io; Refused is kept for a
// connection that never came about.
TEST_F(HttpLoaderTest, DroppedConnectionIsAnIoFailure) {
    server.on("GET", "/drop", [](const ReceivedRequest&, Reply& reply) { reply.dropConnection = true; });

    const Outcome outcome = run(HttpRequest(Method::Get, server.url("/drop"), kRoomy));

    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.responses, 0);
    EXPECT_EQ(outcome.error.kind, HttpError::Kind::Io);
}

TEST_F(HttpLoaderTest, UntrustedCertificateIsRefused) {
    LoopbackServer tls;
    tls.start(LoopbackServer::Scheme::Https);
    tls.on("GET", "/", LoopbackServer::respond(200, "must not arrive"));

    const Outcome outcome = run(HttpRequest(Method::Get, tls.url("/"), kRoomy));

    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.responses, 0);
    EXPECT_EQ(outcome.error.kind, HttpError::Kind::Tls);
    // The handshake fails before any HTTP is sent, so the server has no request to log.
    EXPECT_EQ(tls.requestCount(), 0u);
}

TEST_F(HttpLoaderTest, StatusGoesToTheResponseUnlessTheRequestChecksIt) {
    struct Case {
        int status;
        bool failOnErrorStatus;
        bool expectFailure;
    };
    // Unchecked, even a 500 is a response. Checked, 404 and 500 become Status failures that still
    // carry the whole reply, so a caller can read the details. The 204 shows that the check
    // accepts success codes other than 200; it gets no body, as that status does not allow one.
    const Case cases[] = {{500, false, false}, {500, true, true}, {404, true, true}, {401, false, false}, {204, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + (c.failOnErrorStatus ? " checked" : " unchecked"));
        server.clearRoutes();
        server.on("GET", "/s", LoopbackServer::respond(c.status, c.status == 204 ? "" : "details"));
        HttpRequest request(Method::Get, server.url("/s"), kRoomy);
        request.failOnErrorStatus = c.failOnErrorStatus;

        const Outcome outcome = run(request);

        EXPECT_EQ(outcome.failures + outcome.responses, 1);
        if (c.expectFailure) {
            ASSERT_EQ(outcome.failures, 1);
            EXPECT_EQ(outcome.error.kind, HttpError::Kind::Status);
            EXPECT_EQ(outcome.error.response.status, c.status);
            EXPECT_EQ(outcome.error.response.body, "details");
        } else {
            ASSERT_EQ(outcome.responses, 1);
            EXPECT_EQ(outcome.response.status, c.status);
        }
    }
}

TEST_F(HttpLoaderTest, CancelSilencesEveryCallback) {
    server.on("GET", "/slow", [](const ReceivedRequest&, Reply& reply) { reply.delay = LoopbackServer::forever; });
    Outcome outcome;
    const HttpLoader::RequestId id = loader.send(HttpRequest(Method::Get, server.url("/slow"), kRoomy), outcome.callbacks());
    // Waits until the server holds the request, so that the cancel hits one in flight and not one
    // that was never sent.
    ASSERT_TRUE(nettest::pumpUntil(loader, [&] { return server.requestCount() == 1; }));

    EXPECT_TRUE(loader.cancel(id));
    EXPECT_FALSE(loader.isActive(id));
    nettest::pumpFrames(loader);

    EXPECT_FALSE(outcome.done());
    EXPECT_EQ(outcome.progressCalls, 0);
    // The id is no longer active, so cancelling it again reports false and does nothing else.
    EXPECT_FALSE(loader.cancel(id));
}

// These requests are turned down by the loader itself. The failure still arrives through poll(),
// so a caller has one path for all failures and is not called back while it is still inside
// send(). The server's count of 0 at the end shows that nothing was sent.
TEST_F(HttpLoaderTest, RequestsTheLoaderWillNotSendFailInTheNextPoll) {
    struct Case {
        const char* name;
        Method method;
        std::string url;
        std::chrono::milliseconds timeout;
        std::pair<std::string, std::string> header;
        bool withBody;
    };
    const std::string ok = server.url("/x");
    // Each case is valid but for one thing, so the failure can be pinned on it. The line break
    // matters most: sent as it is, the value would end early and X-Injected would become a field
    // of its own.
    const Case cases[] = {
        {"no time-out", Method::Get, ok, 0ms, {"X-A", "1"}, false},
        {"ftp address", Method::Get, "ftp://127.0.0.1/x", kRoomy, {"X-A", "1"}, false},
        {"file address", Method::Get, "file:///etc/hostname", kRoomy, {"X-A", "1"}, false},
        {"line break in a value", Method::Get, ok, kRoomy, {"X-A", "1\r\nX-Injected: 1"}, false},
        {"blank in a name", Method::Get, ok, kRoomy, {"X A", "1"}, false},
        {"GET with a body", Method::Get, ok, kRoomy, {"X-A", "1"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest request(c.method, c.url, c.timeout);
        request.headers.add(c.header.first, c.header.second);
        if (c.withBody) request.body = HttpRequest::Raw{"text/plain", "x"};
        Outcome outcome;
        loader.send(request, outcome.callbacks());
        EXPECT_FALSE(outcome.done());  // never from inside send()

        // The poll delivers the failure, and the extra frames give a second report the chance to
        // show.
        loader.poll();
        nettest::pumpFrames(loader, 5);

        EXPECT_EQ(outcome.failures, 1);
        EXPECT_EQ(outcome.responses, 0);
        EXPECT_EQ(outcome.error.kind, HttpError::Kind::Invalid);
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(HttpLoaderTest, ACallbackMayCancelAnotherRequestThatHasAlsoFinished) {
    Outcome second;
    // The first request's callback reads this by reference. It is still 0 when that request is
    // sent and is filled in before the first poll, which works because send() does not call back.
    HttpLoader::RequestId secondId = 0;
    bool cancelled = false;
    // Both are refused, so both finish in the same poll(), the first one first.
    loader.send(HttpRequest(Method::Get, "ftp://a", kRoomy), {nullptr, [&](const HttpError&) { cancelled = loader.cancel(secondId); }, nullptr});
    secondId = loader.send(HttpRequest(Method::Get, "ftp://b", kRoomy), second.callbacks());

    nettest::pumpFrames(loader, 5);

    // The second failure was already waiting to be delivered, yet cancel() still finds the
    // request, returns true and drops the report.
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(second.done());
}

TEST_F(HttpLoaderTest, ARetryFromAFailureCallbackReportsInTheNextPoll) {
    int failures = 0;
    // A named std::function lets the callback pass itself on to the next send(). Each failure
    // sends again, so if poll() also delivered failures queued during its own run, it would never
    // return; a new one has to wait for the next poll.
    std::function<void(const HttpError&)> retry = [&](const HttpError&) {
        ++failures;
        loader.send(HttpRequest(Method::Get, "ftp://never", kRoomy), {nullptr, retry, nullptr});
    };
    loader.send(HttpRequest(Method::Get, "ftp://never", kRoomy), {nullptr, retry, nullptr});

    loader.poll();
    EXPECT_EQ(failures, 1);
    loader.poll();
    EXPECT_EQ(failures, 2);
}

TEST_F(HttpLoaderTest, ACallbackMaySendTheNextRequest) {
    // The body repeats the path, so each outcome shows which request it belongs to.
    server.on("GET", "/(first|second)", [](const ReceivedRequest& req, Reply& reply) { reply.body = req.path; });
    Outcome second;
    Outcome first;
    HttpCallbacks firstCallbacks = first.callbacks();
    // Kept because the handler is replaced next, and the first outcome must still be recorded
    // before the second request goes out.
    auto recordFirst = firstCallbacks.onResponse;
    firstCallbacks.onResponse = [&](const HttpResponse& r) {
        recordFirst(r);
        loader.send(HttpRequest(Method::Get, server.url("/second"), kRoomy), second.callbacks());
    };
    loader.send(HttpRequest(Method::Get, server.url("/first"), kRoomy), firstCallbacks);

    // Waiting for the second is enough, since it is sent only from the first one's response.
    ASSERT_TRUE(nettest::pumpUntil(loader, [&] { return second.done(); }));

    EXPECT_EQ(first.response.body, "/first");
    EXPECT_EQ(second.response.body, "/second");
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(HttpLoaderTest, ProgressComesBeforeTheEndAndCoversTheWholeBody) {
    const std::string big(300000, 'z');
    server.on("GET", "/big", LoopbackServer::respond(200, big, "application/octet-stream"));

    const Outcome outcome = run(HttpRequest(Method::Get, server.url("/big"), kRoomy));

    ASSERT_EQ(outcome.responses, 1);
    EXPECT_EQ(outcome.response.body.size(), big.size());
    EXPECT_GT(outcome.progressCalls, 0);
    EXPECT_FALSE(outcome.progressAfterEnd);
    // The last report must show 300000 of 300000, so that a progress display ends full and does
    // not stop at an earlier piece.
    EXPECT_EQ(outcome.lastProgress.downloaded, static_cast<std::int64_t>(big.size()));
    EXPECT_EQ(outcome.lastProgress.downloadTotal, static_cast<std::int64_t>(big.size()));
}

// A download that grows too large is cancelled from its own progress callback, which may
// still use what it captured afterwards.
TEST_F(HttpLoaderTest, AProgressCallbackMayCancelItsOwnRequest) {
    server.on("GET", "/big", LoopbackServer::respond(200, std::string(300000, 'z'), "application/octet-stream"));
    // The callback holds its own share of this counter and uses it after cancel() returns. If
    // cancel() destroyed the running callback, the captured pointer would be gone by then, so the
    // loader has to keep the callback alive until it returns.
    auto progressCalls = std::make_shared<int>(0);
    int ends = 0;
    // Captured by reference, because send() returns the id only after the callbacks have been
    // built; progress comes from polling, so the id is set by the time it is read.
    HttpLoader::RequestId id = 0;
    id = loader.send(HttpRequest(Method::Get, server.url("/big"), kRoomy),
                     {[&](const HttpResponse&) { ++ends; }, [&](const HttpError&) { ++ends; },
                      [this, &id, progressCalls](const HttpCallbacks::Progress&) {
                          loader.cancel(id);
                          ++*progressCalls;
                      }});
    ASSERT_TRUE(nettest::pumpUntil(loader, [&] { return *progressCalls > 0; }));
    nettest::pumpFrames(loader);
    // One call and no end: after cancelling itself the request reports neither more progress nor a
    // response or failure.
    EXPECT_EQ(*progressCalls, 1);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(loader.isActive(id));
}

TEST_F(HttpLoaderTest, RedirectIsFollowedOnlyWhenAskedAndOnlyTheLastReplysHeadersKept) {
    const std::string target = server.url("/new");
    server.on("GET", "/old", [target](const ReceivedRequest&, Reply& reply) {
        reply.status = 302;
        reply.headers.add("Location", target);
        reply.headers.add("X-Hop", "1");
    });
    server.on("GET", "/new", LoopbackServer::respond(200, "arrived"));

    // Without followRedirects the 302 is handed over as an ordinary response, with its Location
    // field for the caller to act on.
    const Outcome direct = run(HttpRequest(Method::Get, server.url("/old"), kRoomy));
    HttpRequest follow(Method::Get, server.url("/old"), kRoomy);
    follow.followRedirects = true;
    const Outcome followed = run(follow);

    ASSERT_EQ(direct.responses, 1);
    EXPECT_EQ(direct.response.status, 302);
    EXPECT_EQ(direct.response.headers.get("Location"), target);
    ASSERT_EQ(followed.responses, 1);
    EXPECT_EQ(followed.response.status, 200);
    EXPECT_EQ(followed.response.body, "arrived");
    // X-Hop was sent with the 302 only, so its absence shows that the fields of an earlier reply
    // are thrown away when the next one arrives.
    EXPECT_FALSE(followed.response.headers.has("X-Hop"));
    // One request for the direct run, then two for the followed one: /old and /new.
    EXPECT_EQ(server.requestCount(), 3u);
}

TEST_F(HttpLoaderTest, DestroyingTheLoaderDropsItsRequestsSilently) {
    server.on("GET", "/slow", [](const ReceivedRequest&, Reply& reply) { reply.delay = LoopbackServer::forever; });
    Outcome outcome;
    {
        // The loader dies at the end of this scope with one request in flight and one failure
        // queued. Neither may reach outcome, which outlives it.
        HttpLoader local;
        local.send(HttpRequest(Method::Get, server.url("/slow"), kRoomy), outcome.callbacks());
        ASSERT_TRUE(nettest::pumpUntil(local, [&] { return server.requestCount() == 1; }));
        local.send(HttpRequest(Method::Get, "ftp://refused", kRoomy), outcome.callbacks());  // failure still queued
    }
    EXPECT_FALSE(outcome.done());
}

}  // namespace

namespace {

TEST(SharedHttpLoader, IsOneLoaderUntilResetWhichDropsItsRequests) {
    LoopbackServer server;
    server.start();
    server.on("GET", "/slow", [](const ReceivedRequest&, Reply& reply) { reply.delay = LoopbackServer::forever; });
    HttpLoader& first = HttpLoader::shared();
    EXPECT_EQ(&first, &HttpLoader::shared());
    bool reported = false;
    first.send(HttpRequest(Method::Get, server.url("/slow"), kRoomy),
               {[&](const HttpResponse&) { reported = true; }, [&](const HttpError&) { reported = true; }, nullptr});
    ASSERT_TRUE(nettest::pumpUntil(first, [&] { return server.requestCount() == 1; }));

    // The addresses before and after are not compared, since a new object may land in the same
    // place; the active count of 0 and the silence of the old request show the reset instead.
    HttpLoader::resetShared();
    HttpLoader& second = HttpLoader::shared();
    nettest::pumpFrames(second);

    EXPECT_FALSE(reported);
    EXPECT_EQ(second.activeCount(), 0u);
    // The shared loader is process-wide, so it is reset again to leave later tests nothing from
    // this one.
    HttpLoader::resetShared();
}

}  // namespace
