#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoreTestKit.h"
#include "platform/core/Crypto.h"
#include "platform/native/AndroidBilling.h"
#include "platform/native/IOSStore.h"
#include "platform/native/KindleStore.h"
#include "platform/net/HttpLoader.h"
#include "platform/runtime/Settings.h"
#include "support/CrashReportCatcher.h"
#include "support/LoopbackServer.h"

namespace tozzle {
namespace {

using nlohmann::json;
using IAP = InAppPurchase;

constexpr const char* PACK = "test.bars_10";  // bars_10 of purchases.xml: 5 coins, 10 bars, store_check 111
constexpr double COINS = 100, BARS = 20;

// The three stores through their stand-ins, as a login leaves them: a player with the test
// catalogue, purchases initialised on the device's store, and a receipt-verification
// service on a loopback server (production "/verify", sandbox "/sandbox/verify").
class StoreAdaptersTest : public test::StoreTest {
protected:
    StoreAdaptersTest() {
        receipts.on("POST", "/verify", [this](const testsupport::ReceivedRequest&, testsupport::Reply& r) {
            r = production;
        });
        receipts.on("POST", "/sandbox/verify", [this](const testsupport::ReceivedRequest&, testsupport::Reply& r) {
            r = sandbox;
        });
        receipts.start();
    }
    ~StoreAdaptersTest() override { receipts.stop(); }

    void start(const std::string& device, const std::string& outcome = "success") {
        env.useDevice(device);
        auto& store = platform::Settings::instance().store;
        store.desktopPurchase = outcome;
        store.iosReceiptUrl = receipts.url("/verify");
        store.iosSandboxReceiptUrl = receipts.url("/sandbox/verify");
        profile = login("p1", COINS, BARS);
        useCatalogue("p1", test::fixture("purchases.xml"));
        ProductService::getInstance().initPurchase();
        for (const char* type : {IAP::PROD_DETAILS_SUCCESS, IAP::PROD_DETAILS_FAILED, IAP::SERVICE_UNAVAILABLE,
                                 IAP::PURCHASE_SUCCESS, IAP::PURCHASE_CANCELED, IAP::PURCHASE_FAILED})
            IAP::getInstance().addEventListener(type, [this](platform::Event& e) { events.push_back(e.type()); });
        settle();
    }
    // Runs frames until no native answer and no request is left under way.
    static void settle() {
        ASSERT_TRUE(test::GameTestEnvironment::pumpUntil([] {
            return platform::MainQueue::instance().pending() == 0 && platform::HttpLoader::shared().activeCount() == 0;
        }));
    }
    static json openSales(const std::string& device) {
        if (device == "android") return platform::AndroidBilling::shared()->openPurchases();
        if (device == "ios") return platform::IOSStore::shared()->openPurchases();
        return platform::KindleStore::shared()->openPurchases();
    }
    // The process ends and starts again; the player logs in once more.
    void restartAndLogIn(const std::string& device, const std::string& outcome = "success") {
        env.restart();
        test::resetStoreServices();
        events.clear();
        start(device, outcome);
    }
    // A fresh start on a device whose store holds nothing from before.
    void freshStart(const std::string& device, const std::string& outcome = "success") {
        platform::AndroidBilling::shared()->forgetOpenPurchases();
        platform::IOSStore::shared()->forgetOpenPurchases();
        platform::KindleStore::shared()->forgetOpenPurchases();
        restartAndLogIn(device, outcome);
    }
    static testsupport::Reply verified(int status, json receipt = {{"item_id", "111"}}) {
        testsupport::Reply r;
        r.contentType = "application/json";
        json body = {{"status", status}};
        if (status == 0) body["receipt"] = receipt;
        r.body = body.dump();
        return r;
    }

    testsupport::LoopbackServer receipts;
    testsupport::Reply production = verified(0), sandbox = verified(0);
    std::shared_ptr<UserProfile> profile;
    std::vector<std::string> events;
};

// Every outcome of the stand-in stores, on each store: what purchase answers, which event
// the facade raises, what is credited and that nothing is left open at the store.
TEST_F(StoreAdaptersTest, EachOutcomeOnEachStore) {
    struct Row {
        std::string device, outcome;
        bool started;
        std::string event;
        double bars;
    };
    const std::vector<Row> rows = {
        {"android", "success", true, IAP::PURCHASE_SUCCESS, BARS + 10},
        {"android", "cancel", true, IAP::PURCHASE_CANCELED, BARS},
        {"android", "failure", true, IAP::PURCHASE_FAILED, BARS},
        {"android", "unavailable", false, IAP::SERVICE_UNAVAILABLE, BARS},
        {"android", "owned", true, IAP::PURCHASE_SUCCESS, BARS + 10},  // the owned item is consumed and credited
        {"android", "unknown", true, IAP::PURCHASE_FAILED, BARS},
        {"ios", "success", true, IAP::PURCHASE_SUCCESS, BARS + 10},
        {"ios", "cancel", true, IAP::PURCHASE_CANCELED, BARS},
        {"ios", "failure", true, IAP::PURCHASE_FAILED, BARS},
        {"ios", "unavailable", false, IAP::SERVICE_UNAVAILABLE, BARS},
        {"ios", "owned", true, IAP::PURCHASE_FAILED, BARS},
        {"ios", "unknown", true, IAP::PURCHASE_FAILED, BARS},
        {"kindle", "success", true, IAP::PURCHASE_SUCCESS, BARS + 10},
        {"kindle", "cancel", true, IAP::PURCHASE_FAILED, BARS},  // the Kindle store reports no cancel
        {"kindle", "failure", true, IAP::PURCHASE_FAILED, BARS},
        {"kindle", "unavailable", false, IAP::SERVICE_UNAVAILABLE, BARS},
        {"kindle", "owned", true, IAP::PURCHASE_FAILED, BARS},
        {"kindle", "unknown", true, IAP::PURCHASE_FAILED, BARS},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.device + " " + row.outcome);
        freshStart(row.device, row.outcome);
        EXPECT_EQ(IAP::getInstance().purchase(ProductService::PR_BARS_10, PACK), row.started);
        settle();
        EXPECT_EQ(events, std::vector<std::string>{row.event});
        EXPECT_EQ(profile->ingameCrystals(), row.bars);
        EXPECT_TRUE(openSales(row.device).empty()) << openSales(row.device).dump();
    }
}

// A sale the game could not credit before it ended (here: it ended before the store's
// answer arrived) is handed over at the next start, credited once and then closed.
TEST_F(StoreAdaptersTest, ASaleLeftOpenIsCreditedAtTheNextStart) {
    for (const std::string device : {"android", "ios", "kindle"}) {
        SCOPED_TRACE(device);
        freshStart(device);
        ASSERT_TRUE(IAP::getInstance().purchase(ProductService::PR_BARS_10, PACK));
        ASSERT_EQ(openSales(device).size(), 1u);

        restartAndLogIn(device);  // the login sets the balances anew
        EXPECT_EQ(events, std::vector<std::string>{IAP::PURCHASE_SUCCESS});
        EXPECT_EQ(profile->ingameCrystals(), BARS + 10);
        EXPECT_TRUE(openSales(device).empty());
        restartAndLogIn(device);
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(profile->ingameCrystals(), BARS);
    }
}

// With no current player the sale cannot be credited: it stays open with a warning report,
// and the next start, with a player, credits it.
TEST_F(StoreAdaptersTest, ASaleWithoutAPlayerStaysOpenUntilTheNextStart) {
    for (const std::string device : {"android", "ios", "kindle"}) {
        SCOPED_TRACE(device);
        freshStart(device);
        test::CrashReportCatcher reports;
        DataService::getInstance().setCurrentProfile(nullptr);
        ASSERT_TRUE(IAP::getInstance().purchase(ProductService::PR_BARS_10, PACK));
        settle();
        EXPECT_EQ(events, std::vector<std::string>{IAP::PURCHASE_SUCCESS});
        EXPECT_EQ(profile->ingameCrystals(), BARS);
        EXPECT_EQ(openSales(device).size(), 1u);
        ASSERT_TRUE(reports.waitFor(1));
        EXPECT_EQ(reports.traces()[0],
                  "Warning:ProductService: store purchase of test.bars_10 left open: no current player");

        restartAndLogIn(device);
        EXPECT_EQ(profile->ingameCrystals(), BARS + 10);
        EXPECT_TRUE(openSales(device).empty());
    }
}

// Android: every owned item is reported when the billing service becomes ready; the packs
// the catalogue knows are credited and consumed, an item it does not know is left owned
// with a warning report.
TEST_F(StoreAdaptersTest, AndroidCreditsThePacksLeftOwnedAndLeavesAnUnknownItem) {
    env.useDevice("android");
    test::CrashReportCatcher reports;
    auto billing = platform::AndroidBilling::shared();
    billing->addOwned("com.tozzlemoor.game.bars_10");
    billing->addOwned("com.tozzlemoor.game.bars_40");
    billing->addOwned("com.other.game.gold");
    profile = login("p2", 0, 0);
    ProductService::getInstance().loadLocalProducts("p2");  // the embedded catalogue
    ProductService::getInstance().initPurchase();
    settle();
    EXPECT_EQ(profile->ingameCrystals(), 50);
    ASSERT_EQ(billing->openPurchases().size(), 1u);
    EXPECT_EQ(billing->openPurchases()[0]["itemId"], "com.other.game.gold");
    EXPECT_EQ(billing->argsOf("consume").size(), 2u);
    ASSERT_TRUE(reports.waitFor(1));
    EXPECT_EQ(reports.traces()[0], "Warning:ProductService: store purchase of com.other.game.gold left open: "
                                   "the catalogue knows no such pack");
}

// The receipt check: the body as the verification service reads it, the one sandbox retry
// of a sandbox receipt, and every reply that does not pass leaving the transaction open
// and reporting nothing.
TEST_F(StoreAdaptersTest, IOSReceiptCheck) {
    testsupport::Reply notJson;
    notJson.body = "<html>busy</html>";
    struct Row {
        std::string name;
        testsupport::Reply production, sandbox;
        bool noConnection;
        std::size_t productionAsked, sandboxAsked;
        bool credited;
    };
    const std::vector<Row> rows = {
        {"status 0", verified(0), verified(0), false, 1, 0, true},
        {"sandbox receipt", verified(21007), verified(0), false, 1, 1, true},
        {"sandbox receipt at the sandbox", verified(21007), verified(21007), false, 1, 1, false},
        {"another status", verified(21002), verified(0), false, 1, 0, false},
        {"status 0 without a receipt", [] { auto r = verified(0); r.body = R"({"status":0})"; return r; }(), verified(0),
         false, 1, 0, false},
        {"not JSON", notJson, verified(0), false, 1, 0, false},
        {"the receipt names another item", verified(0, {{"item_id", "999"}}), verified(0), false, 1, 0, false},
        {"no connection", verified(0), verified(0), true, 0, 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        production = row.production;
        sandbox = row.sandbox;
        freshStart("ios");
        receipts.clearLog();
        if (row.noConnection) platform::Settings::instance().store.iosReceiptUrl = "http://127.0.0.1:9/verify";
        ASSERT_TRUE(IAP::getInstance().purchase(ProductService::PR_BARS_10, PACK));
        settle();
        std::size_t atProduction = 0, atSandbox = 0;
        for (const auto& request : receipts.requests()) {
            (request.path == "/verify" ? atProduction : atSandbox)++;
            // The store's receipt, in Base64 between the exact texts around it.
            ASSERT_GT(request.body.size(), 21u);
            EXPECT_EQ(request.body.substr(0, 19), "{\"receipt-data\" : \"");
            EXPECT_EQ(request.body.substr(request.body.size() - 2), "\"}");
            const auto receipt = platform::Crypto::base64Decode(request.body.substr(19, request.body.size() - 21));
            ASSERT_TRUE(receipt);
            EXPECT_EQ(json::parse(*receipt)["product_id"], PACK);
        }
        EXPECT_EQ(atProduction, row.productionAsked);
        EXPECT_EQ(atSandbox, row.sandboxAsked);
        EXPECT_EQ(profile->ingameCrystals(), row.credited ? BARS + 10 : BARS);
        const bool passed = row.credited || row.name == "the receipt names another item";
        EXPECT_EQ(events, passed ? std::vector<std::string>{IAP::PURCHASE_SUCCESS} : std::vector<std::string>{});
        EXPECT_EQ(openSales("ios").size(), row.credited ? 0u : 1u);
    }
}

// Without a store platform nothing can be bought; a later init with a store is still taken,
// and a second one changes nothing.
TEST_F(StoreAdaptersTest, TheFacadeChoosesItsAdapterOnce) {
    auto& store = IAP::getInstance();
    store.addEventListener(IAP::SERVICE_UNAVAILABLE, [this](platform::Event& e) { events.push_back(e.type()); });
    store.init("");
    EXPECT_FALSE(store.purchase(ProductService::PR_BARS_10, PACK));
    EXPECT_FALSE(store.getProducts({PACK}));
    EXPECT_EQ(events, (std::vector<std::string>{IAP::SERVICE_UNAVAILABLE, IAP::SERVICE_UNAVAILABLE}));
    store.init(IAP::AMAZON);
    store.init(IAP::IOS);
    EXPECT_EQ(store.platform(), IAP::AMAZON);
    settle();
    EXPECT_TRUE(store.purchase(ProductService::PR_BARS_10, PACK));
    EXPECT_EQ(platform::KindleStore::shared()->argsOf("purchase").size(), 1u);
    EXPECT_TRUE(platform::IOSStore::shared()->argsOf("purchase").empty());
}

// Product details reach the facade's events as the store answers them.
TEST_F(StoreAdaptersTest, ProductDetailsOnEachStore) {
    for (const std::string device : {"android", "ios", "kindle"}) {
        SCOPED_TRACE(device);
        restartAndLogIn(device);
        EXPECT_TRUE(IAP::getInstance().getProducts({PACK}));
        settle();
        EXPECT_EQ(events, std::vector<std::string>{IAP::PROD_DETAILS_SUCCESS});
    }
}

}  // namespace
}  // namespace tozzle
