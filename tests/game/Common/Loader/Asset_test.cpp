#include <gtest/gtest.h>

#include "LoaderTestSupport.h"

using namespace loadertest;

namespace {

class AssetTest : public LoaderTest {};

TEST_F(AssetTest, EachTypeGivesItsContent) {
    const std::string png = readFile(std::string(TOZZLE_FIXTURES_DIR) + "/assets/pop_0.png");
    server.on("GET", "/text", LoopbackServer::respond(200, "Grüße\n", "text/plain; charset=utf-8"));
    server.on("GET", "/bytes", LoopbackServer::respond(200, std::string("\x00\x01\xff", 3), "application/octet-stream"));
    server.on("GET", "/picture", LoopbackServer::respond(200, png, "image/png"));

    auto text = asset("t", "/text", Asset::TYPE_TEXT);
    auto bytes = asset("b", "/bytes", Asset::TYPE_STREAM);
    auto picture = asset("p", "/picture", Asset::TYPE_MEDIA);
    EventLog textEvents, bytesEvents, pictureEvents;
    textEvents.listen(*text);
    bytesEvents.listen(*bytes);
    pictureEvents.listen(*picture);
    for (auto& a : {text, bytes, picture}) {
        a->load();
        EXPECT_TRUE(a->isLoading());
    }
    ASSERT_TRUE(pumpUntil([&] { return text->isLoaded() && bytes->isLoaded() && picture->isLoaded(); }));

    ASSERT_NE(text->text(), nullptr);
    EXPECT_EQ(*text->text(), "Grüße\n");
    ASSERT_NE(bytes->bytes(), nullptr);
    EXPECT_EQ(*bytes->bytes(), (std::vector<std::uint8_t>{0x00, 0x01, 0xff}));
    ASSERT_NE(picture->bitmap(), nullptr);
    EXPECT_EQ(picture->bitmap()->width, 16);
    EXPECT_EQ(picture->bitmap()->height, 8);

    EXPECT_EQ(textEvents.without(Asset::PROGRESS), std::vector<std::string>{Asset::COMPLETE});
    EXPECT_EQ(bytesEvents.without(Asset::PROGRESS), std::vector<std::string>{Asset::COMPLETE});
    EXPECT_EQ(pictureEvents.without(Asset::PROGRESS), (std::vector<std::string>{Asset::INIT, Asset::COMPLETE}));
    EXPECT_FALSE(text->isLoading());
    EXPECT_EQ(text->bytesLoaded(), 8);  // bytes, not characters
    EXPECT_EQ(text->bytesTotal(), 8);
    EXPECT_EQ(picture->bytesLoaded(), static_cast<double>(png.size()));
    EXPECT_NE(log().find("INFOHttp Status:200[ key:t priority:0 critical:true src:" + server.url("/text")), std::string::npos)
        << log();
    EXPECT_NE(log().find("INFOAsset loaded.[ key:p "), std::string::npos) << log();
}

// Media is decoded as a PNG or JPEG picture or not at all, whatever the server calls it.
TEST_F(AssetTest, MediaThatIsNoPictureIsAnErrorAndNothingElse) {
    struct Body { const char* path; std::string body; const char* contentType; };
    const Body bodies[] = {
        {"/script", "<script>alert(1)</script>", "image/png"},
        {"/flash", std::string("FWS\x0a\x00\x00\x00\x00", 8), "application/x-shockwave-flash"},
        {"/html", "<html><body>hi</body></html>", "text/html"},
        {"/cut", std::string("\x89PNG\r\n\x1a\n", 8), "image/png"},
        {"/empty", "", "image/jpeg"},
    };
    for (const Body& b : bodies) server.on("GET", b.path, LoopbackServer::respond(200, b.body, b.contentType));
    for (const Body& b : bodies) {
        SCOPED_TRACE(b.path);
        auto a = asset(b.path, b.path, Asset::TYPE_MEDIA);
        EventLog events;
        events.listen(*a);
        a->load();
        ASSERT_TRUE(pumpUntil([&] { return !a->isLoading(); }));
        EXPECT_EQ(events.without(Asset::PROGRESS), std::vector<std::string>{Asset::IO_ERROR});
        EXPECT_TRUE(a->isError());
        EXPECT_FALSE(a->isLoaded());
        EXPECT_TRUE(std::holds_alternative<std::monostate>(a->data()));
        EXPECT_EQ(a->FailCount(), 1);
        EXPECT_FALSE(a->errorText().empty());
    }
}

TEST_F(AssetTest, FormVariablesMakeAPost) {
    server.on("POST", "/form", LoopbackServer::respond(200, "posted"));
    server.on("GET", "/form", LoopbackServer::respond(200, "got"));
    auto post = std::make_shared<Asset>("post", server.url("/form"), Asset::TYPE_TEXT, 0, true, "",
                                        Asset::FormVariables{{"a", "1"}, {"b", "x y"}});
    auto get = asset("get", "/form");
    post->load();
    get->load();
    ASSERT_TRUE(pumpUntil([&] { return post->isLoaded() && get->isLoaded(); }));
    EXPECT_EQ(*post->text(), "posted");
    EXPECT_EQ(*get->text(), "got");
    for (const auto& r : server.requests())
        if (r.method == "POST") {
            EXPECT_EQ(r.formField("a").value_or(""), "1");
            EXPECT_EQ(r.formField("b").value_or(""), "x y");
        }
}

TEST_F(AssetTest, LoadWhileLoadingOrLoadedDoesNothing) {
    onGated("/slow", "slow", "done");
    auto a = asset("a", "/slow");
    EventLog events;
    events.listen(*a);
    a->load();
    a->load();
    ASSERT_TRUE(pumpUntil([&] { return requestsTo("/slow") == 1; }));
    gate("slow").open = true;
    ASSERT_TRUE(pumpUntil([&] { return a->isLoaded(); }));
    a->load();
    EXPECT_FALSE(a->isLoading());  // an attempt would show at once
    a->loadDelay(10);
    step(10);
    EXPECT_FALSE(a->isLoading());
    EXPECT_EQ(requestsTo("/slow"), 1u);
    EXPECT_EQ(events.count(Asset::COMPLETE), 1);
    EXPECT_FALSE(a->isLoading());
}

TEST_F(AssetTest, AFailedAttemptClearsTheBytesAndTheNextOneCountsThemAgain) {
    const std::string big(64 * 1024, 'x');
    int calls = 0;
    server.on("GET", "/flaky", [&calls, big](const ReceivedRequest&, Reply& r) {
        if (calls++ == 0) {
            r.status = 500;
            r.body = std::string(32 * 1024, 'e');
        } else {
            r.body = big;
        }
    });
    auto a = asset("a", "/flaky", Asset::TYPE_STREAM);
    EventLog events;
    events.listen(*a);
    a->load();
    ASSERT_TRUE(pumpUntil([&] { return !a->isLoading(); }));
    EXPECT_TRUE(a->isError());
    EXPECT_EQ(a->FailCount(), 1);
    EXPECT_EQ(a->bytesLoaded(), 0);
    EXPECT_EQ(a->bytesTotal(), 0);
    EXPECT_EQ(events.types.back(), Asset::IO_ERROR);
    EXPECT_NE(log().find("INFOHttp Status:500[ key:a "), std::string::npos) << log();

    events.types.clear();
    events.data.clear();
    a->load();
    EXPECT_FALSE(a->isError());
    EXPECT_EQ(a->errorText(), "");
    ASSERT_TRUE(pumpUntil([&] { return a->isLoaded(); }));
    ASSERT_GE(events.count(Asset::PROGRESS), 1);
    const auto* first = std::any_cast<Asset::ProgressData>(&events.data.front());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->bytesTotal, static_cast<double>(big.size()));
    EXPECT_EQ(a->bytesLoaded(), static_cast<double>(big.size()));
    EXPECT_EQ(a->FailCount(), 1);
    EXPECT_EQ(a->bytes()->size(), big.size());
}

// What the HTTP loader will not send still fails like any attempt, after load() returns.
TEST_F(AssetTest, ARequestRefusedAtOnceReportsItsFailure) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "not a url", ""}) {
        SCOPED_TRACE(url);
        auto a = std::make_shared<Asset>("r", url, Asset::TYPE_TEXT);
        EventLog events;
        events.listen(*a);
        a->load();
        EXPECT_TRUE(events.types.empty());
        ASSERT_TRUE(pumpUntil([&] { return !a->isLoading(); }));
        EXPECT_EQ(events.types, std::vector<std::string>{Asset::IO_ERROR});
        EXPECT_TRUE(a->isError());
        EXPECT_EQ(a->FailCount(), 1);
        EXPECT_TRUE(std::holds_alternative<std::monostate>(a->data()));
    }
    EXPECT_NE(log().find("ERROR{"), std::string::npos) << log();
}

TEST_F(AssetTest, ErrorsOfEveryKindAreEventsOfOneAttempt) {
    server.on("GET", "/missing", LoopbackServer::respond(404, "no"));
    testsupport::LoopbackServer tls;
    tls.start(LoopbackServer::Scheme::Https);
    tls.on("GET", "/x", LoopbackServer::respond(200, "secret"));
    struct Case { std::string url; const char* event; };
    const Case cases[] = {
        {server.url("/missing"), Asset::IO_ERROR},
        {"http://127.0.0.1:1/refused", Asset::IO_ERROR},
        {tls.url("/x"), Asset::SECURITY_ERROR},  // a certificate nobody trusts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto a = std::make_shared<Asset>("e", c.url, Asset::TYPE_TEXT);
        EventLog events;
        events.listen(*a);
        a->load();
        ASSERT_TRUE(pumpUntil([&] { return !a->isLoading(); }));
        EXPECT_EQ(events.without(Asset::PROGRESS), std::vector<std::string>{c.event});
        EXPECT_EQ(a->FailCount(), 1);
        EXPECT_EQ(a->text(), nullptr);
    }
}

TEST_F(AssetTest, LoadDelayWaitsItsTimeAndASecondOneIsIgnored) {
    server.on("GET", "/later", LoopbackServer::respond(200, "x"));
    struct Case { double delay; bool given; std::int64_t due; };
    for (Case c : {Case{0, false, 1000}, Case{500, true, 500}}) {
        SCOPED_TRACE(c.due);
        server.clearLog();
        auto a = asset("d", "/later");
        if (c.given) a->loadDelay(c.delay); else a->loadDelay();
        a->loadDelay(1);  // ignored: one is pending
        EXPECT_TRUE(a->delayPending());
        step(c.due - 1);
        EXPECT_FALSE(a->isLoading());
        step(1);
        EXPECT_TRUE(a->isLoading());
        EXPECT_FALSE(a->delayPending());
        ASSERT_TRUE(pumpUntil([&] { return a->isLoaded(); }));
        step(5000);
        EXPECT_EQ(server.requestCount(), 1u);
    }
}

TEST_F(AssetTest, AnAssetGoneBeforeItsReplyHearsNothing) {
    onGated("/slow", "slow");
    int heard = 0;
    {
        auto a = asset("a", "/slow");
        a->addEventListener(Asset::COMPLETE, [&](platform::Event&) { ++heard; });
        a->load();
        ASSERT_TRUE(pumpUntil([&] { return requestsTo("/slow") == 1; }));
    }
    gate("slow").open = true;
    auto probe = asset("b", "/probe");
    server.on("GET", "/probe", LoopbackServer::respond(200, "x"));
    probe->load();
    ASSERT_TRUE(pumpUntil([&] { return probe->isLoaded(); }));
    EXPECT_EQ(heard, 0);
}

TEST_F(AssetTest, TextFormNamesEveryFieldAndMasksCredentials) {
    Asset a("k", "https://example.org/p?access_token=abc123&size=2&api_key=zz#f", Asset::TYPE_TEXT, 2, false);
    EXPECT_EQ(a.toString(),
              "[ key:k priority:2 critical:false src:https://example.org/p?access_token=***&size=2&api_key=***#f fails:0 "
              "type:TYPE_TEXT bytesTotal:0 bytesLoaded:0]");
    const std::vector<std::pair<std::string, std::string>> urls = {
        {"https://bob:hunter2@example.org/p?size=2", "https://***@example.org/p?size=2"},
        {"https://bob@example.org:8080/p", "https://***@example.org:8080/p"},
        {"https://example.org/p#access_token=abc&state=1", "https://example.org/p#access_token=***&state=1"},
        {"https://u:p@example.org/a@b?token=t#sig=s", "https://***@example.org/a@b?token=***#sig=***"},
        {"https://example.org/p#frag?password=x", "https://example.org/p#frag?password=***"},
        {"https://example.org/mail@home", "https://example.org/mail@home"},
    };
    for (const auto& [url, masked] : urls)
        EXPECT_NE(Asset("k", url, Asset::TYPE_TEXT).toString().find("src:" + masked + " "), std::string::npos) << url;
    Asset plain("p", "http://h/x.png", Asset::TYPE_MEDIA);
    EXPECT_EQ(plain.toString(),
              "[ key:p priority:0 critical:true src:http://h/x.png fails:0 type:TYPE_MEDIA bytesTotal:0 bytesLoaded:0]");
}

}  // namespace
