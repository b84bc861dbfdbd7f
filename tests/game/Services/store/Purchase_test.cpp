/*
 * Checks the two ways to buy. An in-game purchase is paid from the player's coins or crystals: it
 * is charged, queued for the server, credited and then reported, or it opens a shop when the
 * balance is short. A store purchase arrives as a success event and credits the pack to the
 * current player. Both need initPurchase first, which start() calls after choosing the device,
 * logging a player in and loading the test catalogue. Results are read from the profile, the
 * request queue, the recorded analytics events and the lists that the fixture's listeners fill.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "StoreTestKit.h"
#include "game/Common/Configs/AppConfig.h"
#include "game/GamePlay/Grid.h"
#include "game/GamePlay/GridData.h"
#include "game/Services/BatchRequestService.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Settings.h"
#include "support/CrashReportCatcher.h"

namespace tozzle {
namespace {

using nlohmann::json;
using PS = ProductService;

// Starting balances used unless a test gives its own. Expected values are written as differences
// from them, so 100 crystals less a price of 6 leaves 94.
constexpr double START_COINS = 1000;
constexpr double START_CRYSTALS = 100;

// Holds what the purchases leave behind. The shop callbacks and the listeners capture the fixture
// and append to shops and shortBalance, so a test that runs several purchases clears both lists in
// between.
class PurchaseTest : public test::StoreTest {
protected:
    // A player on the device, logged in with the test catalogue, purchases initialised.
    void start(const std::string& device, const std::string& uuid = "p1", double coins = START_COINS,
               double crystals = START_CRYSTALS) {
        // Comes first because initPurchase at the end picks the store by the device.
        env.useDevice(device);
        platform::Settings::instance().eventAnalytics.androidApiKey = "0123456789abcdef0123456789abcdef";
        platform::Settings::instance().eventAnalytics.iosApiKey = "fedcba9876543210fedcba9876543210";
        // The 4 is the player's last open level, which shows up again in the events of purchases
        // made outside a level.
        profile = login(uuid, coins, crystals, 4);
        useCatalogue(uuid, test::fixture("purchases.xml"));
        // Replaces the real shops with callbacks that only note which one was asked for.
        ShopPopups::install({[this] { shops.push_back("coins"); }, [this] { shops.push_back("bars"); }, {}});
        PS::getInstance().addEventListener(PS::NOT_ENOUGH_COINS, [this](platform::Event& e) { notEnough(e); });
        PS::getInstance().addEventListener(PS::NOT_ENOUGH_CRYSTAL, [this](platform::Event& e) { notEnough(e); });
        PS::getInstance().initPurchase();
    }
    void notEnough(platform::Event& e) {
        const auto* data = e.dataAs<PS::NotEnoughData>();
        // Ends the handler before a null pointer is dereferenced. The list then stays short, and
        // the test's check of its size fails too.
        ASSERT_NE(data, nullptr);
        shortBalance.push_back({e.type(), data->price, data->type});
    }
    // In-game spending only. Purchases through the store are reported under other names and are
    // not counted here.
    static std::vector<json> spendingEvents() {
        std::vector<json> out;
        for (auto& e : analyticsEvents())
            if (e[0] == "CoinSpending" || e[0] == "BarSpending") out.push_back(e);
        return out;
    }
    // Takes the place of the store by dispatching its success event directly, so what runs is the
    // handling from that event onwards.
    static void storePurchase(const purchaseData& data) {
        InAppPurchase::getInstance().dispatchEventWith(InAppPurchase::PURCHASE_SUCCESS, false, data);
    }
    // The player's last queued purchase (a location unlock queues its own entry after it).
    static const QueuedRequest* lastQueued(const std::string& uuid) {
        // Walks the whole queue and keeps the latest match, or null if there is none. The suffix
        // "/purchase" has 9 characters, and the length is tested first because size() - 9 would
        // wrap around for a shorter address.
        const QueuedRequest* last = nullptr;
        for (const auto& entry : BatchRequestService::getInstance().queue(uuid))
            if (entry.uri.size() >= 9 && entry.uri.compare(entry.uri.size() - 9, 9, "/purchase") == 0) last = &entry;
        return last;
    }

    // A copy of what one short-balance event carried, taken because the event itself is only at
    // hand inside the listener.
    struct ShortBalance {
        std::string type;
        long long price;
        std::string currency;
    };
    // Keeps the player's object alive on its own, so it can still be read after the service has
    // let go of the current player.
    std::shared_ptr<UserProfile> profile;
    std::vector<std::string> shops;
    std::vector<ShortBalance> shortBalance;
};

// One row per product family: what is charged, what is queued, what is credited and which
// spending event goes out (after the completion callback).
TEST_F(PurchaseTest, EachFamilyIsChargedQueuedCreditedAndReported) {
    // One purchase and its outcome. arrange changes the player beforehand and credited checks what
    // was gained; either may be empty and is then skipped. v and l are the amount and the level
    // expected in the event.
    struct Row {
        const char* what;
        std::string prodId, discId;
        std::string currency;
        double coinsAfter, crystalsAfter;
        std::function<void(UserProfile&)> arrange;
        std::function<void(UserProfile&)> credited;
        purchaseInfo info;
        std::string event, v, l;
    };
    // The hammer's stock goes from 1 to 3, not to 4, because the quantity is replaced. The tractor
    // costs 500.75: 500 is charged, so 1000 coins become 500, while the event reports the full
    // 500.75. The level in the event is the one given with the purchase, such as 12 or 7, and
    // otherwise the last open level, 4.
    const std::vector<Row> rows = {
        {"booster in bars with its discount, replacing the stock", PS::BST_HAMMER, PS::DS_BEGIN_LEVEL, "crystals",
         START_COINS, START_CRYSTALS - 6, [](UserProfile& p) { p.products()->setProductQuantity(PS::BST_HAMMER, 1); },
         [](UserProfile& p) { EXPECT_EQ(p.products()->getProductQuantity(PS::BST_HAMMER), 3); },
         {"PopEnterLevel", std::nullopt}, "BarSpending", "6", "4"},
        {"booster in coins, the fraction cut", PS::BST_TRACTOR, "", "coins", START_COINS - 500, START_CRYSTALS, {},
         [](UserProfile& p) { EXPECT_EQ(p.products()->getProductQuantity(PS::BST_TRACTOR), 2); },
         {"BoostersControl", 12}, "CoinSpending", "500.75", "12"},
        {"coin pack", PS::PR_COINS_1500, "", "crystals", START_COINS + 1500, START_CRYSTALS - 10, {}, {},
         {"PopBuyCoins", std::nullopt}, "BarSpending", "10", "4"},
        {"lives refill", PS::PR_LIVES_REFILL, "", "crystals", START_COINS, START_CRYSTALS - 15,
         [](UserProfile& p) { p.setLives(1); }, [](UserProfile& p) { EXPECT_EQ(p.lives(), AppConfig::MAX_LIVES); },
         {"PopBuyLives", std::nullopt}, "BarSpending", "15", "4"},
        {"location unlock with two friends' help", PS::PR_UNLOCK_LOCATION, PS::DS_UNLOCK_LOCATION_FRIEND_2,
         "crystals", START_COINS, START_CRYSTALS - 10, {},
         [](UserProfile& p) { EXPECT_EQ(p.unlockedLocations(), 3); }, {"PopUnlockLocation", std::nullopt},
         "BarSpending", "10", "4"},
        {"extra moves credit nothing", PS::PR_MOVES_5, "", "crystals", START_COINS, START_CRYSTALS - 9, {},
         [](UserProfile& p) { EXPECT_EQ(p.products()->getProductQuantity(PS::PR_MOVES_5), 0); },
         {"notificationLoseGame", 7}, "BarSpending", "9", "7"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        // A player of its own gives each row fresh balances and an empty queue.
        const std::string uuid = "row" + std::to_string(i);
        // Only the first row runs the full set-up. Listeners and the initialised store carry over
        // to the later rows, and calling start() again would register the listeners a second time.
        if (i == 0)
            start("android", uuid);
        else
            profile = login(uuid, START_COINS, START_CRYSTALS, 4);
        if (row.arrange) row.arrange(*profile);
        // Events pile up over the rows, so each row counts from here.
        const std::size_t eventsBefore = spendingEvents().size();

        int done = 0;
        PS::getInstance().purchaseItem(row.prodId, row.discId, nullptr, [&] {
            ++done;
            // The spending event must not be out yet when the callback runs; it is looked for
            // after purchaseItem has returned.
            EXPECT_EQ(spendingEvents().size(), eventsBefore) << row.what << ": event before the callback";
        }, row.info);

        // No waiting is needed: the callback has run, exactly once, by the time purchaseItem
        // returns.
        EXPECT_EQ(done, 1) << row.what;
        EXPECT_EQ(profile->ingameCoins(), row.coinsAfter) << row.what;
        EXPECT_EQ(profile->ingameCrystals(), row.crystalsAfter) << row.what;
        if (row.credited) row.credited(*profile);

        const QueuedRequest* queued = lastQueued(uuid);
        ASSERT_NE(queued, nullptr) << row.what;
        EXPECT_EQ(queued->method, "POST") << row.what;
        EXPECT_EQ(queued->data["items"][0]["productId"], row.prodId) << row.what;
        // A purchase without a discount is queued with empty text here; the field is not left out.
        EXPECT_EQ(queued->data["items"][0]["discountId"], row.discId) << row.what;
        EXPECT_EQ(queued->data["items"][0]["currency"], row.currency) << row.what;

        auto events = spendingEvents();
        ASSERT_EQ(events.size(), eventsBefore + 1) << row.what;
        const json& e = events.back();
        EXPECT_EQ(e[0], row.event) << row.what;
        EXPECT_EQ(e[1], row.prodId) << row.what;
        // Dereferenced without a check, so every row must name a location.
        EXPECT_EQ(e[2], *row.info.location) << row.what;
        EXPECT_EQ(e[3], "1") << row.what;
        EXPECT_EQ(e[4], row.l) << row.what;
        EXPECT_EQ(e[5], row.v) << row.what;
        EXPECT_EQ(e[6]["fb_id"], uuid) << row.what;
        // The balance in the event is the one after the charge, 94 crystals for the first row.
        EXPECT_EQ(e[6]["current_gold"], row.crystalsAfter) << row.what;
    }
}

TEST_F(PurchaseTest, AShortBalanceOpensTheShopAndChangesNothing) {
    struct Row {
        const char* what;
        std::string prodId;
        double coins, crystals;
        std::string type;
        long long price;
        std::string shop;
    };
    // The hammer costs 8 and the player has 7. The tractor's 500.75 is cut to 500 before it is
    // compared, so 499 is one short. The price of -1 would pass a plain comparison with a balance
    // of 100, yet it must be refused like a short balance.
    const std::vector<Row> rows = {
        {"bars one short", PS::BST_HAMMER, START_COINS, 7, PS::NOT_ENOUGH_CRYSTAL, 8, "bars"},
        {"coins one short of the cut price", PS::BST_TRACTOR, 499, START_CRYSTALS, PS::NOT_ENOUGH_COINS, 500, "coins"},
        {"a negative price, whatever the balance", PS::BST_COLORBOMB, START_COINS, START_CRYSTALS,
         PS::NOT_ENOUGH_CRYSTAL, -1, "bars"},
    };
    // Registers the listeners and initialises purchases once; the rows then only change the
    // player.
    start("android", "setup");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const std::string uuid = "short" + std::to_string(i);
        profile = login(uuid, row.coins, row.crystals, 4);
        // Both lists are shared by all rows, and the checks below expect exactly one entry from
        // this purchase.
        shops.clear();
        shortBalance.clear();
        const std::size_t eventsBefore = spendingEvents().size();
        bool done = false;
        PS::getInstance().purchaseItem(row.prodId, "", nullptr, [&] { done = true; });

        EXPECT_FALSE(done) << row.what;
        ASSERT_EQ(shortBalance.size(), 1u) << row.what;
        EXPECT_EQ(shortBalance[0].type, row.type) << row.what;
        // The event names the whole price, not what is lacking: 8 for the hammer, though only 1 is
        // missing.
        EXPECT_EQ(shortBalance[0].price, row.price) << row.what;
        EXPECT_EQ(shortBalance[0].currency, row.type == PS::NOT_ENOUGH_COINS ? "coins" : "crystals") << row.what;
        EXPECT_EQ(shops, std::vector<std::string>{row.shop}) << row.what;
        EXPECT_EQ(profile->ingameCoins(), row.coins) << row.what;
        EXPECT_EQ(profile->ingameCrystals(), row.crystals) << row.what;
        EXPECT_EQ(profile->products()->getProductQuantity(row.prodId), 0) << row.what;
        EXPECT_EQ(lastQueued(uuid), nullptr) << row.what;
        EXPECT_EQ(spendingEvents().size(), eventsBefore) << row.what;
    }
}

TEST_F(PurchaseTest, APriceOfZeroSellsOnAnEmptyBalance) {
    // The third friend's discount brings the unlock down to 0, so a balance of 0 is enough. A
    // price of zero is a valid price and must not be taken for a missing one.
    start("android", "p1", 0, 0);
    bool done = false;
    PS::getInstance().purchaseItem(PS::PR_UNLOCK_LOCATION, PS::DS_UNLOCK_LOCATION_FRIEND_3, nullptr,
                                   [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(profile->unlockedLocations(), 3);
    EXPECT_EQ(profile->ingameCrystals(), 0);
    // The server is told of the purchase even though nothing was charged.
    EXPECT_NE(lastQueued("p1"), nullptr);
    EXPECT_TRUE(shops.empty());
}

// A product or price the catalogue lacks is refused with a warning report; the game goes
// on and nothing is charged, queued or credited.
TEST_F(PurchaseTest, AProductTheCatalogueLacksIsRefusedWithAWarning) {
    env.useDevice("android");
    // Stands ready before any purchase is tried, so that no warning is missed.
    test::CrashReportCatcher reports;
    start("android");
    struct Row {
        std::string prodId, discId;
    };
    // The second row names a product that the catalogue has, with a discount its price lacks. That
    // is refused just like an unknown product, and is not sold at the full price.
    const std::vector<Row> rows = {{"nope", ""}, {PS::BST_HAMMER, PS::DS_UNLOCK_LOCATION_FRIEND_1}, {"mystery_box", ""}};
    for (const auto& row : rows) {
        bool done = false;
        PS::getInstance().purchaseItem(row.prodId, row.discId, nullptr, [&] { done = true; });
        EXPECT_FALSE(done) << row.prodId;
    }
    // Reports are uploaded in the background, so all three must have arrived before they are read.
    ASSERT_TRUE(reports.waitFor(rows.size()));
    auto traces = reports.traces();  // uploads run side by side, so in any order
    std::vector<std::string> expected;
    for (const auto& row : rows)
        expected.push_back("Warning:ProductService::purchaseItem - undefined product {prodId:" + row.prodId +
                           ", discId:" + row.discId + "}");
    // Both lists are sorted so that the order of arrival does not matter.
    std::sort(traces.begin(), traces.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(traces, expected);
    EXPECT_FALSE(platform::Runtime::instance().exitRequested());
    EXPECT_EQ(profile->ingameCoins(), START_COINS);
    EXPECT_EQ(profile->ingameCrystals(), START_CRYSTALS);
    EXPECT_EQ(lastQueued("p1"), nullptr);
    EXPECT_TRUE(spendingEvents().empty());
    EXPECT_TRUE(shops.empty());
}

TEST_F(PurchaseTest, AStorePackThroughPurchaseItemDoesNothing) {
    start("android");
    bool done = false;
    // A pack priced in real money is not sold this way: no charge, no queue entry, no shop and no
    // callback. Its crystals come only with the store's success event.
    PS::getInstance().purchaseItem(PS::PR_BARS_10, "", nullptr, [&] { done = true; });
    EXPECT_FALSE(done);
    EXPECT_EQ(profile->ingameCrystals(), START_CRYSTALS);
    EXPECT_EQ(lastQueued("p1"), nullptr);
    EXPECT_TRUE(shops.empty());
}

TEST_F(PurchaseTest, PurchasesNeedInitPurchaseFirst) {
    env.useDevice("android");
    // Set up by hand because start() would call initPurchase. The fixture's own profile is
    // therefore not set, and the balance is read through the data service below.
    login("p1", START_COINS, START_CRYSTALS);
    useCatalogue("p1", test::fixture("purchases.xml"));
    try {
        // Throws before anything is charged, as the unchanged balance at the end shows.
        PS::getInstance().purchaseItem(PS::BST_HAMMER);
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "initPurchase required");
    }
    EXPECT_EQ(DataService::refProfile()->ingameCrystals(), START_CRYSTALS);
}

// ---- store purchases -------------------------------------------------------------------------

TEST_F(PurchaseTest, AStorePackIsCreditedToTheCurrentPlayerOutsideALevel) {
    start("android");
    // Names the pack by its store id. The catalogue turns that into the product id bars_10, which
    // is what the queue and the event carry.
    storePurchase({"test.bars_10", "", ""});

    // This pack gives both currencies: 10 crystals bring 100 to 110, and 5 coins bring 1000 to
    // 1005. It also marks the player as a payer.
    EXPECT_EQ(profile->ingameCrystals(), START_CRYSTALS + 10);
    EXPECT_EQ(profile->ingameCoins(), START_COINS + 5);
    EXPECT_EQ(profile->paidUser(), 1);
    const QueuedRequest* queued = lastQueued("p1");
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(queued->data["items"][0], (json{{"productId", "bars_10"}, {"discountId", ""}, {"quantity", 1},
                                              {"currency", "USD"}}));

    auto events = analyticsEvents();
    ASSERT_FALSE(events.empty());
    // Other events may have been recorded before, so only the last one is looked at.
    const json& e = events.back();
    EXPECT_EQ(e[0], "andPurchase");
    EXPECT_EQ(e[1], "bars_10");
    EXPECT_EQ(e[2], "0.99");
    EXPECT_EQ(e[3], "USD");
    EXPECT_EQ(e[4], "4");                                    // the last open level
    EXPECT_EQ(e[5], std::to_string(profile->audienceTagInt()));
    EXPECT_EQ(e[6]["order_id"], 0);
    EXPECT_EQ(e[6]["fb_id"], "p1");
    EXPECT_EQ(e[6]["is_payer"], 1);
    EXPECT_EQ(Grid::currentInstance(), nullptr);              // asking made no board

    // The same purchase again is credited again, to 120 crystals, and is reported for attribution
    // a second time.
    storePurchase({"test.bars_10", "", ""});
    EXPECT_EQ(profile->ingameCrystals(), START_CRYSTALS + 20);
    auto attribution = platform::AdxExtension::instance()->argsOf("sendEvent");
    EXPECT_EQ(attribution, (std::vector<json>(2, json::array({"FirstPurchase", "0.99", "USD"}))));
}

TEST_F(PurchaseTest, AStorePurchaseDuringALevelNamesTheRunningLevel) {
    start("android");
    pugi::xml_document level;
    // Level 7 differs from the player's last open level, 4, so the event shows which of the two
    // was used.
    level.load_string("<level id=\"7\" moves=\"20\" scores=\"1:2:3\"/>");
    auto grid = Grid::getInstance();
    grid->gridData->init(level.document_element());

    storePurchase({"test.bars_10", "", ""});
    // Disposed of before the checks, because a failing ASSERT leaves the test at once and the
    // board would still exist for whatever runs next.
    grid->dispose();
    auto events = analyticsEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()[4], "7");
}

TEST_F(PurchaseTest, OnIOSTheReceiptMustNameThePack) {
    start("ios");
    // The refused receipt leaves balance, payer mark and queue untouched, and does not stop the
    // next purchase from being credited.
    storePurchase({"test.bars_10", "t-1", "999"});
    EXPECT_EQ(profile->ingameCrystals(), START_CRYSTALS);
    EXPECT_EQ(profile->paidUser(), 0);
    EXPECT_EQ(lastQueued("p1"), nullptr);

    storePurchase({"test.bars_10", "t-2", "111"});
    EXPECT_EQ(profile->ingameCrystals(), START_CRYSTALS + 10);
    auto events = analyticsEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()[0], "iosPurchase");
    // Attribution goes out on Android only.
    EXPECT_TRUE(platform::AdxExtension::instance()->argsOf("sendEvent").empty());
}

TEST_F(PurchaseTest, AStorePurchaseWithoutAPackOrAPlayerCreditsNothing) {
    start("android");
    // The test catalogue has no product with this store id, so the event is ignored.
    storePurchase({"test.bars_40", "", ""});
    EXPECT_EQ(profile->ingameCrystals(), START_CRYSTALS);
    EXPECT_EQ(lastQueued("p1"), nullptr);

    // With no current player there is nobody to credit. The fixture still holds the old profile,
    // which lets the test confirm that it gained nothing.
    DataService::getInstance().setCurrentProfile(nullptr);
    storePurchase({"test.bars_10", "", ""});
    EXPECT_EQ(profile->ingameCrystals(), START_CRYSTALS);
    EXPECT_EQ(lastQueued("p1"), nullptr);
    EXPECT_TRUE(analyticsEvents().empty());
}

TEST_F(PurchaseTest, InitPurchaseChoosesTheStoreOnceAndCreditsOnce) {
    struct Case {
        const char* device;
        const char* platform;
    };
    for (const Case& c : {Case{"ios", "IOS"}, Case{"android", "ANDROID"}, Case{"kindle", "AMAZON"},
                          Case{"desktop", ""}}) {
        // The store is chosen once for the life of the services, so they are reset before each
        // device.
        test::resetStoreServices();
        env.useDevice(c.device);
        PS::getInstance().initPurchase();
        // The desktop ends up with no store name, yet it counts as initialised, so purchases with
        // coins and crystals are not refused there for want of initPurchase.
        EXPECT_EQ(InAppPurchase::getInstance().platform(), c.platform) << c.device;
        EXPECT_TRUE(PS::getInstance().purchaseInitialized()) << c.device;
    }
    test::resetStoreServices();
    start("android");
    // start() has already done this once. A second handler on the success event would credit the
    // pack twice, giving 120 crystals where 110 are expected.
    PS::getInstance().initPurchase();
    storePurchase({"test.bars_10", "", ""});
    EXPECT_EQ(profile->ingameCrystals(), START_CRYSTALS + 10);
}

}  // namespace
}  // namespace tozzle
