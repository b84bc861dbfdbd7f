// The coin and bar shops and the buy-lives popup on the started application, with the
// catalogue the game ships and the device's store through its stand-in (an iOS device,
// whose receipts a loopback verification service passes).
#include <pugixml.hpp>

#include "PopupsTestKit.h"
#include "game/Common/Popups/ConnectFailedNotification.h"
#include "game/Common/Popups/PopBuyBars.h"
#include "game/Common/Popups/PopBuyCoins.h"
#include "game/Common/Popups/PopBuyLives.h"
#include "game/Common/Utils/CustomButtonForFacebook.h"
#include "game/Common/Utils/CustomButtonWithIcon.h"
#include "game/Services/ProductService.h"
#include "game/Services/StorageService.h"
#include "game/Services/purchase/InAppPurchase.h"
#include "game/profiles/UserProfile.h"
#include "platform/native/IOSStore.h"
#include "platform/runtime/Settings.h"
#include "platform/storage/StorageRecord.h"
#include "support/StorePlayer.h"

namespace tozzle::test {
namespace {

class ShopsTest : public PopupsTest {
protected:
    ShopsTest() {
        ProductService::reset();
        InAppPurchase::reset();
        receipts.on("POST", "/verify", [](const testsupport::ReceivedRequest&, testsupport::Reply& r) {
            r.contentType = "application/json";
            r.body = R"({"status":0,"receipt":{"item_id":"910000010"}})";  // bars_10 of the shipped catalogue
        });
        receipts.start();
    }
    ~ShopsTest() override {
        receipts.stop();
        ProductService::reset();
        InAppPurchase::reset();
    }

    // The game up to its splash on a screen of that size, a player with these balances, the
    // shipped catalogue and the store's purchases started, as a login leaves them.
    void startWith(double coins, double bars, int width = 1024, int height = 768) {
        platform::Settings::instance().store.iosReceiptUrl = receipts.url("/verify");
        startOn(width, height);
        profile = logInPlayer("p1", coins, bars);
        ProductService::getInstance().loadLocalProducts("p1");
        ProductService::getInstance().initPurchase();
        run(0.1);
    }
    template <class T>
    std::shared_ptr<T> open() {
        PopupsManager::createPopup<T>({}, 0, true);
        auto popup = top<T>();
        run(0.5);  // faded in, the stage takes touches again
        return popup;
    }
    static std::string amountOf(const char* prodId) {
        auto price = ProductService::getPrice(ProductService::getProducts(prodId));
        return price ? price->amount : "(no price)";
    }

    testsupport::LoopbackServer receipts;
    std::shared_ptr<UserProfile> profile;
};

TEST_F(ShopsTest, ABarPackBoughtInTheBarShopRaisesTheBalanceLineAndClosesTheShop) {
    startWith(0, 20);
    auto shop = open<PopBuyBars>();
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->balance()->text(), "20");
    // Each row: the pack's bars, "for" and the store price with its currency code.
    const char* packs[] = {ProductService::PR_BARS_10, ProductService::PR_BARS_40, ProductService::PR_BARS_100,
                           ProductService::PR_BARS_250, ProductService::PR_BARS_550};
    for (int i = 0; i < PopBuyCurrency::ROWS; ++i) {
        const auto& row = shop->rows()[std::size_t(i)];
        EXPECT_EQ(row->refProduct->document_element().child_value("productId"), std::string(packs[i]));
        EXPECT_EQ(row->lbTF0()->text(), ProductService::getProperty(row->refProduct, "crystals").value());
        EXPECT_EQ(row->lbTF1()->text(), "for");
    }
    EXPECT_EQ(shop->rows()[0]->lbTF2()->text(), "USD 0.99");

    // Two taps before the store answers ask it twice; the first success closes the shop.
    tapOn(*shop->rows()[0]->btnBuy());
    tapOn(*shop->rows()[0]->btnBuy());
    EXPECT_EQ(platform::IOSStore::shared()->argsOf("purchase").size(), 2u);
    ASSERT_TRUE(runUntil([&] { return profile->ingameCrystals() >= 30; }));
    // The line follows the balance (40 when both answers came in the same frame).
    EXPECT_EQ(shop->balance()->text(), std::to_string(static_cast<int>(profile->ingameCrystals())));
    ASSERT_TRUE(runUntil([&] { return PopupsManager::openPopupCount() == 0; }));
    ASSERT_TRUE(runUntil([&] { return profile->ingameCrystals() == 40; }));  // the second purchase
    EXPECT_EQ(profile->paidUser(), 1);
    EXPECT_EQ(PopupsManager::openPopupCount(), 0);  // opens nothing once closed
}

TEST_F(ShopsTest, TheCoinShopSpendsBarsAndOpensTheBarShopWhenTheyAreShort) {
    const double price = 10;  // coins_1500 of the shipped catalogue, in bars
    startWith(0, price);
    ASSERT_EQ(amountOf(ProductService::PR_COINS_1500), "10");
    auto shop = open<PopBuyCoins>();
    EXPECT_EQ(shop->balance()->text(), "0");
    EXPECT_EQ(shop->rows()[0]->lbTF0()->text(), "1500");
    EXPECT_EQ(shop->rows()[0]->lbTF2()->text(), "10");  // the amount alone, beside the bars icon

    tapOn(*shop->rows()[0]->btnBuy());
    EXPECT_EQ(profile->ingameCoins(), 1500);
    EXPECT_EQ(profile->ingameCrystals(), 0);
    EXPECT_EQ(shop->balance()->text(), "1500");
    ASSERT_TRUE(runUntil([&] { return PopupsManager::openPopupCount() == 0; }));

    // No bars left: the bar shop opens above the coin shop, which stays as it was.
    shop = open<PopBuyCoins>();
    tapOn(*shop->rows()[0]->btnBuy());
    EXPECT_EQ(PopupsManager::openPopupCount(), 2);
    EXPECT_TRUE(top<PopBuyBars>());
    EXPECT_EQ(profile->ingameCoins(), 1500);
    EXPECT_EQ(shop->balance()->text(), "1500");
}

TEST_F(ShopsTest, BuyLivesWithEnoughAndWithTooFewBars) {
    startWith(0, 0);
    const std::string price = amountOf(ProductService::PR_LIVES_REFILL);
    profile->setIngameCrystals(std::stod(price));
    profile->setLives(0);
    auto popup = open<PopBuyLives>();
    ASSERT_TRUE(popup);
    // The button shows what the purchase charges, from the catalogue.
    EXPECT_EQ(popup->btnBuy()->text(), price);
    tapOn(*popup->btnBuy());
    EXPECT_EQ(profile->lives(), AppConfig::MAX_LIVES);
    EXPECT_EQ(profile->ingameCrystals(), 0);
    ASSERT_TRUE(runUntil([&] { return PopupsManager::openPopupCount() == 0; }));

    profile->setLives(0);
    popup = open<PopBuyLives>();
    tapOn(*popup->btnBuy());
    EXPECT_EQ(profile->lives(), 0);
    EXPECT_EQ(PopupsManager::openPopupCount(), 2);
    EXPECT_TRUE(top<PopBuyBars>());
}

// A guest is offered to connect; offline, a tap on Ask shows the connection notice and
// nothing else. Both buttons sound the lives sound.
TEST_F(ShopsTest, AskingForLivesOfflineShowsTheConnectionNotice) {
    startWith(0, 0);
    auto popup = open<PopBuyLives>();
    EXPECT_EQ(popup->btnAsk()->text(), "Connect");
    sounds.clear();
    tapOn(*popup->btnAsk());
    EXPECT_EQ(PopupsManager::openPopupCount(), 2);
    EXPECT_TRUE(std::dynamic_pointer_cast<ConnectFailedNotification>(layer()->getChildAt(-1)));
    EXPECT_EQ(sounds, std::vector<std::string>{"snd_buylives"});
}

// A catalogue without some packs, or a pack without a price: those rows are hidden and
// their buttons do nothing.
TEST_F(ShopsTest, ARowWithoutAPackOrAPriceIsHidden) {
    startWith(0, 100);
    auto record = StorageService::getInstance().getProducts("p1");
    record->data()["xml"] =
        R"(<availableproduct><availableproduct><productId>coins_1500</productId><prices><price><price>)"
        R"(<currency>crystals</currency><amount>10</amount></price></price></prices>)"
        R"(<properties><coins>1500</coins></properties></availableproduct>)"
        R"(<availableproduct><productId>coins_3000</productId><properties><coins>3000</coins></properties>)"
        R"(</availableproduct></availableproduct>)";
    record->flush();
    ProductService::getInstance().loadLocalProducts("p1");
    auto shop = open<PopBuyCoins>();
    std::vector<bool> shown;
    for (const auto& row : shop->rows()) shown.push_back(row->visible());
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false, false}));
    tapOn(*shop->rows()[1]->btnBuy());
    EXPECT_EQ(profile->ingameCrystals(), 100);
    EXPECT_EQ(PopupsManager::openPopupCount(), 1);
}

}  // namespace
}  // namespace tozzle::test

namespace tozzle::test {
namespace {

// Each of the three popups fits the stage upright and turned, its title above its content;
// with TOZZLE_SCREENSHOT_DIR set the pictures of docs/ are saved there.
class ShopScreensTest : public ShopsTest {
protected:
    template <class T>
    void check(const std::string& shot) {
        PopupsManager::killPopup();
        auto popup = open<T>();
        ASSERT_TRUE(popup);
        const auto placed = popup->content()->getBounds(popup.get());
        const double w = AppConfig::stageWidth(), h = AppConfig::stageHeight();
        EXPECT_GE(placed.x, 0) << shot;
        EXPECT_LE(placed.x + placed.width, w + 1e-9) << shot;
        EXPECT_GE(placed.y, 0) << shot;
        EXPECT_LE(placed.y + placed.height, h + 1e-9) << shot;
        const auto title = popup->title()->getBounds(popup.get());
        EXPECT_LE(title.y + title.height, placed.y + 1e-9) << shot;
        EXPECT_EQ(popup->getChildIndex(popup->title().get()), 1) << shot;
        saveScreenshot(shot);
    }
    void checkAll(int width, int height, const std::string& mode) {
        backend = platform::SoftwareRenderBackend::createHeadless(width, height);
        ASSERT_TRUE(backend);
        backend->makeCurrent();
        draws = true;
        startWith(2500, 120, width, height);
        check<PopBuyCoins>("shop_coins_" + mode + ".png");
        check<PopBuyBars>("shop_bars_" + mode + ".png");
        check<PopBuyLives>("buy_lives_" + mode + ".png");
    }
};

TEST_F(ShopScreensTest, Portrait) { checkAll(768, 1024, "portrait"); }

TEST_F(ShopScreensTest, Landscape) { checkAll(1024, 768, "landscape"); }

}  // namespace
}  // namespace tozzle::test
