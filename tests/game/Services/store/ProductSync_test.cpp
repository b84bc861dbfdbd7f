/*
 * Checks the fetching of the catalogue from the server and the choice of what to use when that
 * fails. A sync asks the test server for the catalogue, stores a good reply as text in the
 * player's record and makes it the catalogue in use, then reports through a callback. A local load
 * takes the stored text if it can be used and the embedded catalogue if not. The tests tell the
 * sources apart by the crystals of one pack: 12 from the server, 10 from the embedded catalogue.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "StoreTestKit.h"
#include "game/Common/Configs/AppConfig.h"

namespace tozzle {
namespace {

using testsupport::GameReply;

// A server catalogue of one product, in the reply's form (a namespaced root).
std::string serverCatalogue(const std::string& prodId, const std::string& crystals) {
    // The crystals are the part the tests look at; the price is fixed because it is never
    // compared.
    return "<availableproduct xmlns=\"urn:server:catalogue\"><availableproduct><productId>" + prodId +
           "</productId><prices><price><price><currency>USD</currency><amount>1.99</amount></price></price>"
           "</prices><properties><crystals>" +
           crystals + "</crystals></properties></availableproduct></availableproduct>";
}

class ProductSyncTest : public test::StoreTest {
protected:
    ProductSyncTest() { env.startServer(); }

    // Syncs the player's catalogue and waits for its report.
    std::optional<bool> sync(const std::string& uuid, const nlohmann::json& currency = nullptr) {
        // Stays empty until the callback runs. If it never does, the wait fails and the empty
        // value is returned, which equals neither true nor false, so the caller's check fails as
        // well.
        std::optional<bool> reported;
        ProductService::getInstance().syncProducts(uuid, currency, [&](bool ok) { reported = ok; });
        EXPECT_TRUE(test::PlayerDataEnvironment::pumpUntil([&] { return reported.has_value(); }));
        return reported;
    }
    static std::string storedXml(const std::string& uuid) {
        const auto& data = StorageService::getInstance().getProducts(uuid)->data();
        // A record without a catalogue gives empty text, not an exception.
        return data.contains("xml") ? data["xml"].get<std::string>() : "";
    }
    static std::string crystalsOf(const std::string& prodId) {
        // "(none)" means that the product itself is absent, since a property missing from a known
        // product reads as empty text.
        return ProductService::getProperty(ProductService::getProducts(prodId), "crystals").value_or("(none)");
    }
};

TEST_F(ProductSyncTest, AnXmlReplyIsStoredAsReceivedAndBecomesTheCatalogue) {
    env.server.reply("GET", "availableproducts", GameReply::xml(serverCatalogue("bars_10", "12")));
    EXPECT_EQ(sync("p1", nlohmann::json{{"code", "EUR"}}), true);

    EXPECT_EQ(crystalsOf("bars_10"), "12");
    // The text is kept with its namespace, though look-ups in the loaded catalogue go by plain
    // names.
    EXPECT_NE(storedXml("p1").find("xmlns=\"urn:server:catalogue\""), std::string::npos);

    std::vector<testsupport::GameRequest> requests;
    // Only authenticated requests are counted, so one sent without a login does not upset the
    // expected total of one.
    for (auto& r : env.server.requests("GET", "availableproducts"))
        if (r.authenticated) requests.push_back(r);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].userId, "p1");
    EXPECT_EQ(requests[0].http.queryParam("format"), "xml");
    EXPECT_EQ(requests[0].http.queryParam("platform"), AppConfig::PLATFORM());
    EXPECT_TRUE(requests[0].http.queryParam("currency_info").has_value());
}

// A failed sync leaves catalogue and record as they were and reports false; the local load
// that follows takes the stored copy of the last successful sync, and a player without one
// gets the embedded catalogue.
TEST_F(ProductSyncTest, AFailedSyncFallsBackToTheStoredThenTheEmbeddedCatalogue) {
    struct Failure {
        const char* what;
        GameReply reply;
    };
    // Each row must count as a failure, also the replies that arrive without an error status: a
    // JSON body, XML cut short and well-formed XML with another root.
    const std::vector<Failure> failures = {
        {"JSON reply", GameReply::properties({{"products", nlohmann::json::array()}})},
        {"server error", GameReply::status(500)},
        {"broken XML", GameReply::xml("<availableproduct><unclosed>")},
        {"XML that is no catalogue", GameReply::xml("<html><body>maintenance</body></html>")},
        {"no answer within the time-out", GameReply::never()},
    };
    // A first success is needed so that there is a stored copy to fall back on. Its 12 crystals
    // differ from the embedded 10, which shows which source was used.
    env.server.replyOnce("GET", "availableproducts", GameReply::xml(serverCatalogue("bars_10", "12")));
    ASSERT_EQ(sync("p1"), true);
    const std::string stored = storedXml("p1");
    // Set after the successful sync, so that the row without an answer ends as a failure within
    // the waiting time of sync().
    test::PlayerDataEnvironment::setRequestTimeout(1);

    for (const auto& f : failures) {
        env.server.replyOnce("GET", "availableproducts", f.reply);
        EXPECT_EQ(sync("p1"), false) << f.what;
        EXPECT_EQ(storedXml("p1"), stored) << f.what;
        EXPECT_EQ(crystalsOf("bars_10"), "12") << f.what;  // the catalogue in use stays

        ProductService::getInstance().loadLocalProducts("p1");
        EXPECT_EQ(crystalsOf("bars_10"), "12") << f.what;
        // The embedded catalogue has this pack and the server's does not. Finding nothing proves
        // that the stored copy replaces the embedded catalogue and is not merged with it.
        EXPECT_EQ(ProductService::getProducts("bars_550"), nullptr) << f.what;

        ProductService::getInstance().loadLocalProducts("p2");  // never synced
        EXPECT_EQ(crystalsOf("bars_10"), "10") << f.what;
        EXPECT_EQ(crystalsOf("bars_550"), "550") << f.what;
        ProductService::getInstance().loadLocalProducts("p1");  // back to the stored copy
    }
}

TEST_F(ProductSyncTest, AStoredCopyThatCannotBeUsedGivesWayToTheEmbeddedCatalogue) {
    // Text that is no XML, XML that is never closed, and two values that are not text at all. None
    // of them may throw or leave the game without a catalogue.
    const std::vector<nlohmann::json> unusable = {"not xml at all", "<availableproduct>", 42,
                                                  nlohmann::json::object()};
    for (const auto& value : unusable) {
        auto record = StorageService::getInstance().getProducts("p1");
        record->data()["xml"] = value;
        record->flush();
        ProductService::getInstance().loadLocalProducts("p1");
        EXPECT_TRUE(ProductService::getInstance().hasCatalogue()) << value.dump();
        EXPECT_EQ(crystalsOf("bars_40"), "40") << value.dump();
    }
}

// The callback slot is single: the second sync's callback gets both answers.
TEST_F(ProductSyncTest, BothAnswersGoToTheLaterCallback) {
    GameReply slow = GameReply::xml(serverCatalogue("bars_10", "1"));
    // Delays the good answer, so that the second sync is started while the first is still open.
    slow.delay = std::chrono::milliseconds(300);
    env.server.replyOnce("GET", "availableproducts", slow);
    env.server.replyOnce("GET", "availableproducts", GameReply::status(500));

    std::vector<bool> first, second;
    ProductService::getInstance().syncProducts("p1", nullptr, [&](bool ok) { first.push_back(ok); });
    ProductService::getInstance().syncProducts("p1", nullptr, [&](bool ok) { second.push_back(ok); });
    ASSERT_TRUE(test::PlayerDataEnvironment::pumpUntil([&] { return second.size() == 2; }));
    // Starting the second sync replaced the first callback, which is never called.
    EXPECT_TRUE(first.empty());
    std::sort(second.begin(), second.end());  // which request takes the slow reply is up to the network
    // false sorts before true, so this order holds whichever answer came first.
    EXPECT_EQ(second, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace tozzle
