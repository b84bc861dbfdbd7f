// The in-level booster offer on the started application, beside a bar of booster buttons
// laid out as the level's boosters bar lays itself out.
#include "PopupsTestKit.h"

#include "game/Common/Popups/BuyNotification.h"
#include "game/Common/Preloader/SceneTexture.h"
#include "game/Common/Resources/ResourceManager.h"
#include "game/Services/CrashReporting.h"
#include "game/Services/DataService.h"
#include "game/Services/ProductService.h"
#include "game/Services/StorageService.h"
#include "game/Services/purchase/ShopPopups.h"
#include "game/profiles/UserProducts.h"
#include "game/profiles/UserProfile.h"
#include "platform/display/ViewModeEvent.h"
#include "platform/storage/StorageRecord.h"
#include "support/CrashReportCatcher.h"

namespace tozzle::test {
namespace {

using PS = ProductService;

// The order is also the slot order of the bar: entry i becomes child i, which puts the hammer in
// the middle slot, 2.
const std::vector<std::string> BOOSTERS = {PS::BST_CROSSBLASTER, PS::BST_COLORBOMB, PS::BST_HAMMER, PS::BST_TRACTOR,
                                           PS::BST_5MOVES};

// Shared set-up for the offer tests, which call startOn, login and buildBar in that order before
// making an offer. The bar stands in for the level's own: it supplies the button an offer is
// placed beside, the scale and the parent. Offers made by offerFor report into bought and closes.
class BuyNotificationTest : public PopupsTest {
protected:
    // Runs after the test body and its teardown. ShopPopups may still hold an opener that refers
    // to a test's local counter, so it is reset here along with the product service.
    ~BuyNotificationTest() override {
        ShopPopups::reset();
        ProductService::reset();
    }
    // A player with that many bars, whose catalogue prices the hammer (8 bars) and has no
    // price for the cross blaster.
    void login(double bars) {
        // The profile needs its products and balance before it becomes the current one, and the
        // catalogue must be in the stored record for the same id, "p1", before loadLocalProducts
        // is called for it.
        profile = UserProfile::create("p1", nullptr, false);
        profile->setProducts(UserProducts::create("p1", false));
        profile->setIngameCrystals(bars);
        DataService::getInstance().setCurrentProfile(profile);
        auto record = StorageService::getInstance().getProducts("p1");
        record->data()["xml"] = readFile(std::filesystem::path(TOZZLE_FIXTURES_DIR) / "store" / "catalogue.xml");
        record->flush();
        ProductService::getInstance().loadLocalProducts("p1");
    }
    // Five booster buttons at 0.8 scale: across the bottom in portrait, down the right side
    // in landscape, laid out again on every view mode before the offer (added later).
    void buildBar() {
        bar = std::make_shared<platform::Sprite>();
        bar->setScale(0.8);
        for (const auto& id : BOOSTERS) {
            auto button = std::make_shared<CustomButton>(SceneTexture::get("pop/bst/" + id));
            // With the pivot in the middle, a button's x and y are its centre, which is what
            // layOutBar sets and stagePoint reads.
            button->setPivotX(button->width() / 2);
            button->setPivotY(button->height() / 2);
            bar->addChild(button);
        }
        // layOutBar has no other caller, so the buttons' first positions come from this event as
        // well.
        bar->addEventListener(platform::ViewModeEvent::VIEWMODE_CHANGE, [this](platform::Event&) { layOutBar(); });
        Main::getInstance()->uiLayer()->addChild(bar);
        Main::getInstance()->splashLayer()->setVisible(false);  // a level shows no splash above it
        frame();
    }
    // Spreads the buttons along the bar in its own unscaled units, 60 in from either end; the 4 is
    // the number of gaps between five buttons. For a stage 768 wide at scale 0.8 the length is 960
    // and the step (960 - 120) / 4 = 210, giving 60, 270, 480, 690 and 900. The middle one lands
    // at 480 * 0.8 = 384, half the stage's width.
    void layOutBar() {
        const double w = AppConfig::stageWidth(), h = AppConfig::stageHeight();
        const bool portrait = h > w;
        bar->setPosition(portrait ? 0 : w - 90, portrait ? h - 90 : 0);  // its top or left edge
        const double length = (portrait ? w : h) / bar->scaleX(), step = (length - 120) / 4;
        for (int i = 0; i < bar->numChildren(); ++i) {
            auto button = bar->getChildAt(i);
            button->setPosition(portrait ? 60 + i * step : 60, portrait ? 60 : 60 + i * step);
        }
    }
    // The offer as the bar makes it for the button of that slot.
    std::shared_ptr<BuyNotification> offerFor(int slot, const std::string& id) {
        auto made = std::make_shared<BuyNotification>(
            bar->getChildAt(slot), id, [this](const std::string& p) { bought.push_back(p); }, [this] { ++closes; });
        // The offer takes the bar's scale before it joins the stage; the placement test reads this
        // 0.8 back.
        made->content()->setScale(bar->scaleX());
        // Made a sibling of the bar, not a child, so the bar's own scale and position do not apply
        // to it a second time.
        bar->parent()->addChild(made);
        frame();
        return made;
    }
    // The digits shown, read back from their textures.
    static std::string digitsOf(const BuyNotification& offer) {
        // Compares each child's texture with the ten digit textures, in child order, so the result
        // reads as the number does. A child that is no image, or shows another texture, adds
        // nothing and leaves the string shorter than expected.
        std::string shown;
        for (const auto& child : offer.balanceDigits()->children()) {
            auto* image = dynamic_cast<platform::Image*>(child.get());
            for (char d = '0'; d <= '9'; ++d)
                if (image && image->texture() == ResourceManager::am().getTexture(std::string("com/num1/") + d)) shown += d;
        }
        return shown;
    }
    // The bubble's bounds in the offer's space.
    static platform::Rectangle bubble(const BuyNotification& offer) { return offer.content()->getBounds(&offer); }
    // x and y are given in the parent's space, so the parent does the conversion. For a bar button
    // the result is its centre on the stage.
    platform::Point stagePoint(const platform::DisplayObject& o) const {
        return o.parent()->localToGlobal({o.x(), o.y()});
    }

    std::shared_ptr<UserProfile> profile;
    platform::SpritePtr bar;
    // Both are filled by the callbacks offerFor passes in, and a test that makes several offers
    // has to clear them between cases.
    std::vector<std::string> bought;
    int closes = 0;
};

TEST_F(BuyNotificationTest, ShowsTheBoostersPictureTextsAndPrice) {
    startOn(768, 1024);
    login(20);
    buildBar();
    for (const auto& id : BOOSTERS) {
        // The same middle button serves for every booster: the id passed in, not the button,
        // decides the picture and the texts.
        auto offer = offerFor(2, id);
        const auto centre = BuyNotification::pictureCentre(id);
        EXPECT_EQ(offer->picture()->texture(), ResourceManager::am().getTexture("pop/bst/" + id)) << id;
        // The table of centres is in design units, so the expected position goes through the same
        // scale factor as the resources.
        EXPECT_DOUBLE_EQ(offer->picture()->x(), AppConfig::resourceSize().scaleFactorMultiplier(centre.x)) << id;
        EXPECT_DOUBLE_EQ(offer->picture()->y(), AppConfig::resourceSize().scaleFactorMultiplier(centre.y)) << id;
        EXPECT_EQ(offer->title()->text(), Locale::getText("buy_confirmation/title_" + id)) << id;
        EXPECT_EQ(offer->description()->text(), Locale::getText("buy_confirmation/lb_desk_" + id)) << id;
        // Equal texts would also pass if both lookups missed, so the fallback text is ruled out
        // separately.
        EXPECT_NE(offer->title()->text(), "text not found") << id;
        EXPECT_NE(offer->description()->text(), "text not found") << id;
        EXPECT_FALSE(offer->picture()->touchable());
        EXPECT_FALSE(offer->balanceDigits()->touchable());
        EXPECT_DOUBLE_EQ(offer->veil()->alpha(), 0);  // the touch-outside area is not seen
        // Disposed before the next pass, so offers do not pile up over one another.
        offer->removeFromParent(true);
    }
    EXPECT_EQ(offerFor(2, PS::BST_HAMMER)->priceText()->text(), "8");
    EXPECT_EQ(offerFor(0, PS::BST_CROSSBLASTER)->priceText()->text(), "");  // no price in the catalogue
    // Pins the picture centres by id. bst_other is not among the boosters and shows the fallback,
    // 686 by 350.
    const std::vector<std::pair<std::string, platform::Point>> table = {
        {"bst_crossblaster", {686, 374}}, {"bst_colorbomb", {686, 344}}, {"bst_hammer", {680, 380}},
        {"bst_tractor", {672, 400}},      {"bst_5moves", {680, 348}},    {"bst_other", {686, 350}}};
    for (const auto& [id, at] : table) {
        EXPECT_DOUBLE_EQ(BuyNotification::pictureCentre(id).x, at.x) << id;
        EXPECT_DOUBLE_EQ(BuyNotification::pictureCentre(id).y, at.y) << id;
    }
}

TEST_F(BuyNotificationTest, TheBalanceShowsTheBarsWithinZeroAnd9999AndFollowsTheProfile) {
    startOn(768, 1024);
    login(0);
    buildBar();
    struct Case {
        double bars;
        std::string shown;
    };
    // 12345 is cut to 9999 and -3 raised to 0, while 0, 57 and 9999 pass unchanged. The balance is
    // set before each offer is made, so this loop covers the first drawing; following later
    // changes is checked after it.
    for (const auto& c : std::vector<Case>{{12345, "9999"}, {-3, "0"}, {0, "0"}, {57, "57"}, {9999, "9999"}}) {
        profile->setIngameCrystals(c.bars);
        auto offer = offerFor(2, PS::BST_HAMMER);
        EXPECT_EQ(digitsOf(*offer), c.shown) << c.bars;
        // Centred over the balance panel.
        auto digits = offer->balanceDigits()->getBounds(offer->content().get());
        // Both rectangles are taken in the content's space, so the offer's scale and place on the
        // stage do not enter the comparison.
        auto panel = offer->balancePanel()->getBounds(offer->content().get());
        EXPECT_NEAR(digits.x + digits.width / 2, panel.x + panel.width / 2, 1e-9) << c.bars;
        EXPECT_NEAR(digits.y + digits.height / 2, panel.y + panel.height / 2, 1e-9) << c.bars;
        offer->removeFromParent(true);
    }

    // Opens on the 9999 left by the last case, so showing 140 proves that an open offer redraws
    // when the profile changes.
    auto offer = offerFor(2, PS::BST_HAMMER);
    profile->setIngameCrystals(140);  // a bar pack bought meanwhile
    EXPECT_EQ(digitsOf(*offer), "140");
    // Keeps the digits' container itself; the last check compares that object, not the number it
    // shows.
    auto digitsBefore = offer->balanceDigits();
    offer->removeFromParent(true);
    profile->setIngameCrystals(3);  // touches nothing of the disposed offer
    EXPECT_EQ(offer->balanceDigits(), digitsBefore);
}

TEST_F(BuyNotificationTest, TouchesHandCloseBuyAndTheBarShopBackAndNeverRemoveTheOffer) {
    startOn(768, 1024);
    login(20);
    buildBar();
    // Counted by the second of the three openers installed below; the first does nothing and the
    // third is empty.
    int barShops = 0;
    // Where the bar shop will install its opener.
    ShopPopups::install({[] {}, [&] { ++barShops; }, {}});
    struct Case {
        const char* name;
        // A function and not a point, because every case makes a new offer and its parts have a
        // position only once it is on the stage.
        std::function<platform::Point(const BuyNotification&)> where;
        int closes;
        std::vector<std::string> bought;
        int barShops;
    };
    // The first two rows close, the buy button reports the id, and the balance opens the bar shop.
    // The title and the picture do nothing, which shows that a touch inside the bubble does not
    // count as one outside it.
    const std::vector<Case> cases = {
        {"outside the bubble", [](const BuyNotification&) { return platform::Point{5, 5}; }, 1, {}, 0},
        {"close button", [this](const BuyNotification& o) { return centreOf(*o.closeButton()); }, 1, {}, 0},
        {"buy button", [this](const BuyNotification& o) { return centreOf(*o.buyButton()); }, 0, {"bst_hammer"}, 0},
        {"balance", [this](const BuyNotification& o) { return centreOf(*o.balanceArea()); }, 0, {}, 1},
        {"title", [this](const BuyNotification& o) { return centreOf(*o.title()); }, 0, {}, 0},
        {"picture", [this](const BuyNotification& o) { return centreOf(*o.picture()); }, 0, {}, 0},
    };
    for (const auto& c : cases) {
        // Cleared per case, so the numbers in the table stand for one tap each.
        closes = barShops = 0;
        bought.clear();
        auto offer = offerFor(2, PS::BST_HAMMER);
        const auto at = c.where(*offer);
        tap(at.x, at.y);
        EXPECT_EQ(closes, c.closes) << c.name;
        EXPECT_EQ(bought, c.bought) << c.name;
        EXPECT_EQ(barShops, c.barShops) << c.name;
        EXPECT_EQ(offer->parent(), bar->parent()) << c.name;  // still there: the bar removes it
        EXPECT_FALSE(offer->isDisposed()) << c.name;
        // The test disposes of the offer itself; left on the stage, it could take the next case's
        // tap.
        offer->removeFromParent(true);
    }
}

// Builds its own offer because offerFor would merely record the id, whereas here the buy callback
// must reach purchaseItem. The cross blaster is the booster the catalogue has no price for, so the
// price text is blank but the button can still be tapped.
TEST_F(BuyNotificationTest, ABuyWithoutAPriceIsRefusedWithAWarningAndChargesNothing) {
    test::CrashReportCatcher reports;
    startOn(768, 1024);
    login(20);
    ProductService::getInstance().initPurchase();
    buildBar();
    // As the bar does: the offer's buy starts the purchase.
    auto offer = std::make_shared<BuyNotification>(
        bar->getChildAt(0), PS::BST_CROSSBLASTER,
        [](const std::string& id) { ProductService::getInstance().purchaseItem(id); }, [] {});
    bar->parent()->addChild(offer);
    frame();
    EXPECT_EQ(offer->priceText()->text(), "");
    tapOn(*offer->buyButton());
    // The report has to be waited for before the traces are read, or the list could still be
    // empty.
    ASSERT_TRUE(reports.waitFor(1));
    EXPECT_EQ(reports.traces(),
              (std::vector<std::string>{"Warning:ProductService::purchaseItem - undefined product {prodId:bst_crossblaster, discId:}"}));
    // The refusal is a warning only: no exit is requested, the 20 bars from login are intact, no
    // booster is added and the offer stays open.
    EXPECT_FALSE(platform::Runtime::instance().exitRequested());
    EXPECT_EQ(profile->ingameCrystals(), 20);
    EXPECT_EQ(profile->products()->getProductQuantity(PS::BST_CROSSBLASTER), 0);
    EXPECT_FALSE(offer->isDisposed());
}

// Opens all five offers in portrait and keeps them through the turn, so the second pass checks
// that the same objects place themselves again, not that new ones start out right.
TEST_F(BuyNotificationTest, PlacedBesideItsButtonAndKeptInsideTheStageInBothModes) {
    startOn(768, 1024);
    login(20);
    buildBar();
    std::vector<std::shared_ptr<BuyNotification>> offers;
    for (int slot = 0; slot < 5; ++slot) offers.push_back(offerFor(slot, BOOSTERS[slot]));
    for (bool turned : {false, true}) {
        if (turned) {
            ASSERT_TRUE(platform::Runtime::instance().turnDevice(platform::Orientation::RotatedLeft));
            frame();
        }
        const double w = AppConfig::stageWidth(), h = AppConfig::stageHeight();
        // Guards the two branches below: the first pass must be portrait and the second landscape.
        ASSERT_EQ(turned, w > h);
        for (int slot = 0; slot < 5; ++slot) {
            const auto& offer = *offers[slot];
            const auto b = bubble(offer);
            const auto button = stagePoint(*bar->getChildAt(slot));
            // The touch area must cover the whole stage, and after the turn its new size.
            EXPECT_NEAR(offer.veil()->width(), w, 1e-9);
            EXPECT_NEAR(offer.veil()->height(), h, 1e-9);
            EXPECT_DOUBLE_EQ(offer.content()->scaleX(), 0.8);
            if (!turned) {
                EXPECT_NEAR(b.y + b.height, bar->y() - 20, 1e-9) << slot;  // 40 design units above the bar
                // The bubble keeps at least 7 from the left edge and 12 from the right one; the
                // landscape branch applies the same two margins to top and bottom. The 1e-9 allows
                // for rounding.
                EXPECT_GE(b.x, 7 - 1e-9) << slot;
                EXPECT_LE(b.x + b.width, w - 12 + 1e-9) << slot;
                // The middle bubble has room on both sides, so it shows the placement before any
                // pushing: 20 left of the button's centre in portrait, level with it in landscape.
                if (slot == 2) {
                    EXPECT_NEAR(b.x + b.width / 2, button.x - 20, 1e-9);
                }
            } else {
                EXPECT_NEAR(b.x + b.width, bar->x() - 20, 1e-9) << slot;  // 40 design units left of it
                EXPECT_GE(b.y, 7 - 1e-9) << slot;
                EXPECT_LE(b.y + b.height, h - 12 + 1e-9) << slot;
                if (slot == 2) {
                    EXPECT_NEAR(b.y + b.height / 2, button.y, 1e-9);
                }
            }
        }
        // The outer buttons' bubbles are pushed inward, to the stage's edges.
        const auto first = bubble(*offers[0]), last = bubble(*offers[4]);
        if (!turned) {
            // The loop accepts any place within the margins; these checks demand that the outer
            // bubbles sit exactly on them. On a stage 768 wide, the first starts at 7 and the last
            // ends at 768 - 12 = 756.
            EXPECT_NEAR(first.x, 7, 1e-9);
            EXPECT_NEAR(last.x + last.width, w - 12, 1e-9);
        } else {
            // In landscape the bar runs downward, so slot 0 meets the top margin and slot 4 the
            // bottom one.
            EXPECT_NEAR(first.y, 7, 1e-9);
            EXPECT_NEAR(last.y + last.height, h - 12, 1e-9);
        }
    }
}

}  // namespace
}  // namespace tozzle::test
