// The unlock-location popup on the started application: the helper slots and the price by
// the number of friends who sent an unlock gift, a catalogue without the price, buying and
// asking friends.
#include <fstream>
#include <regex>
#include <sstream>

#include "SocialPopupsKit.h"
#include "game/Common/Popups/PopInviteFriends.h"
#include "game/Common/Popups/PopUnlockLocation.h"
#include "game/Common/Popups/info/UnlockLocationData.h"
#include "game/Common/Preloader/SceneTexture.h"
#include "game/Services/Locale.h"
#include "platform/native/SocialNetwork.h"
#include "support/SocialPictures.h"

namespace tozzle::test {
namespace {

// Drives the popup from four sides, the gifts in the inbox, the stored catalogue, the player's
// crystals and the connection, and reads back its price, its slots or what lies on top of the
// layer. The order of calls matters: begin() starts the application, logIn() turns the guest into
// a social player, and gifts and catalogue are put in place before the popup is created. The
// tables reuse one application for their cases, so a case closes its popup and overwrites the
// gifts or catalogue of the one before.
class PopUnlockLocationTest : public SocialPopupsTest {
protected:
    // Opens at once, past the queue, then runs 0.4 s of frames for the fade. The result is null
    // when the topmost child of the layer is not this popup, so callers check it before use.
    std::shared_ptr<PopUnlockLocation> open(int locationId = 3) {
        PopupsManager::createPopup<PopUnlockLocation>(UnlockLocationData{locationId}, 0, true);
        run(0.4);
        return top<PopUnlockLocation>();
    }
    // The shipped catalogue less the discount of that id.
    static std::string catalogueWithout(const std::string& discountId) {
        std::ifstream in(std::string(TOZZLE_BUNDLE_DIR) + "/xmls/products.xml");
        std::stringstream text;
        text << in.rdbuf();
        // Discounts are nested in an element of the same name, so the pattern takes in both
        // opening and both closing tags. The lazy [\s\S]*? crosses line breaks and stops at the
        // first double close, which keeps later discounts. An id that matches nothing gives the
        // text back unchanged.
        const std::regex discount("<discount>\\s*<discount>\\s*<discountId>" + discountId +
                                  "</discountId>[\\s\\S]*?</discount>\\s*</discount>");
        return std::regex_replace(text.str(), discount, "");
    }
    static void useCatalogue(const std::string& xml) {
        // The service reads the catalogue from the player's stored record, so the text is written
        // there and flushed before the reload.
        auto record = StorageService::getInstance().getProducts(ME);
        record->data()["xml"] = xml;
        record->flush();
        ProductService::getInstance().loadLocalProducts(ME);
    }
};

TEST_F(PopUnlockLocationTest, ThePriceFallsWithTheFriendsWhoHelped) {
    // Starting from 30, a helper takes off 10, so two gifts leave 10 and three leave 0. A fourth
    // gift changes nothing: helpers stay at 3, and from there the ask button takes no touches.
    struct Case {
        int gifts;               // unlock gifts from f0, f1, ... (f9 is no friend of ours)
        int helpers;
        const char* amount;
        bool askTakesTouches;
    } cases[] = {{0, 0, "30", true}, {1, 1, "20", true}, {2, 2, "10", true}, {3, 3, "0", false}, {4, 3, "0", false}};
    begin(1024, 768, false);
    for (const auto& c : cases) {
        // The assignment also drops the gifts of the previous case. With no unlock gifts the inbox
        // still holds this one, yet the row expects 0 helpers and the full 30.
        inbox->gifts = {item("life", "f0", "l0")};   // a life gift is no help
        // Four gifts come from f0, f9, f2 and f3, in that order.
        for (int i = 0; i < c.gifts; ++i)
            inbox->gifts.push_back(item("unlock", i == 1 ? "f9" : "f" + std::to_string(i), "u" + std::to_string(i)));
        auto pop = open();
        ASSERT_NE(pop, nullptr) << c.gifts;
        EXPECT_EQ(pop->helpers(), c.helpers) << c.gifts;
        EXPECT_EQ(pop->price()->amount, c.amount) << c.gifts;
        EXPECT_EQ(pop->price()->prodId, ProductService::PR_UNLOCK_LOCATION);
        EXPECT_EQ(pop->askButton()->touchable(), c.askTakesTouches) << c.gifts;
        // Slots fill from the front in the order of the gifts. With two gifts, slot 0 reads
        // "Friend0", slot 1 keeps the ask text but takes no touches, and slot 2 is still free to
        // tap.
        for (int i = 0; i < PopUnlockLocation::SLOTS; ++i) {
            const auto& slot = pop->slots()[i];
            EXPECT_EQ(slot->touchable(), i >= c.gifts) << c.gifts << " slot " << i;
            // The gift of f9, who is not among our friends, helps but shows the stand-in.
            const bool named = i < c.gifts && i != 1;
            EXPECT_EQ(slot->label()->text(), named ? "Friend" + std::to_string(i) : Locale::getText("pop_UnlockLocation/lb_ask_friend"))
                << c.gifts << " slot " << i;
        }
        PopupsManager::killPopup();
    }
}

TEST_F(PopUnlockLocationTest, WithoutThePriceItRefusesAndSaysWhy) {
    // The first two rows share one catalogue and differ in the gifts: a missing discount matters
    // only when the number of helpers calls for it. In the third, the "<" in the pattern limits
    // the renaming to text ending in unlock_location, so an id such as unlock_location_friend_2 is
    // left alone.
    struct Case {
        const char* name;
        std::string xml;
        int gifts;
        bool opens;
        const char* why;
    } cases[] = {
        {"the discount of two friends missing, two helped", catalogueWithout("unlock_location_friend_2"), 2, false,
         "no price for the number of helping friends"},
        {"the discount of two friends missing, one helped", catalogueWithout("unlock_location_friend_2"), 1, true, ""},
        {"no unlock product", std::regex_replace(catalogueWithout("x"), std::regex("unlock_location<"), "unlock_other<"), 0,
         false, "no unlock product in the catalogue"},
    };
    begin(1024, 768, false);
    for (const auto& c : cases) {
        useCatalogue(c.xml);
        inbox->gifts.clear();
        for (int i = 0; i < c.gifts; ++i) inbox->gifts.push_back(item("unlock", "f" + std::to_string(i), "u" + std::to_string(i)));
        // Created directly and not through open(), because a refusal is an expected result here
        // and the count must already show it without a frame.
        PopupsManager::createPopup<PopUnlockLocation>(UnlockLocationData{3}, 0, true);
        EXPECT_EQ(PopupsManager::openPopupCount(), c.opens ? 1 : 0) << c.name;
        if (!c.opens) {
            // For the first row this gives "Unlock location popup not opened: no price for the
            // number of helping friends (2 helping friends)".
            const std::string line = std::string("Unlock location popup not opened: ") + c.why + " (" +
                                     std::to_string(c.gifts) + " helping friends)";
            bool logged = false;
            // A substring is enough, whatever else the log line holds. The two refusals differ in
            // reason and number, so the line of one cannot pass for the other.
            for (const auto& l : logLines()) logged = logged || l.find(line) != std::string::npos;
            EXPECT_TRUE(logged) << c.name;
        }
        PopupsManager::killPopup();
    }
}

TEST_F(PopUnlockLocationTest, BuyingOpensTheNextLocationOrLeavesThePopupWhenShort) {
    begin(1024, 768, false);
    // 5 crystals are below the full price of 30, so the tap must change neither the balance nor
    // the locations, and the same popup is used for the second try.
    profile->setIngameCrystals(5);
    const int before = profile->unlockedLocations();
    auto pop = open();
    ASSERT_NE(pop, nullptr);
    tapOn(*pop->buyButton());
    run(0.4);
    EXPECT_EQ(profile->ingameCrystals(), 5);
    EXPECT_EQ(profile->unlockedLocations(), before);
    EXPECT_FALSE(pop->isDisposed());

    // 35 less the price of 30 leaves 5, and exactly one more location is unlocked.
    profile->setIngameCrystals(35);
    tapOn(*pop->buyButton());
    run(0.4);
    EXPECT_EQ(profile->ingameCrystals(), 5);
    EXPECT_EQ(profile->unlockedLocations(), before + 1);
    EXPECT_TRUE(pop->isDisposed());
}

TEST_F(PopUnlockLocationTest, OfflineAskingShowsTheConnectionNoticeOnly) {
    begin(1024, 768, false);
    auto pop = open();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->askLabelKey(), "pop_UnlockLocation/btn_connect");
    // A free slot asks in the same way as the ask button. Offline the request ends at the notice,
    // before any login is tried.
    tapOn(*pop->slots()[0]);
    EXPECT_NE(ConnectFailedNotification::instance(), nullptr);
    EXPECT_TRUE(network().argsOf("authenticate").empty());
    EXPECT_FALSE(pop->isDisposed());
}

TEST_F(PopUnlockLocationTest, AGuestOnlineConnectsFirst) {
    begin(1024, 768, true);
    auto pop = open();
    ASSERT_NE(pop, nullptr);
    tapOn(*pop->askButton());
    EXPECT_EQ(network().argsOf("authenticate").size(), 1u);   // the guest's social login
    // The popup is still the topmost one, so no invite popup was opened over it while the login
    // was pending.
    EXPECT_EQ(top<PopUnlockLocation>(), pop);
}

TEST_F(PopUnlockLocationTest, ASocialPlayerAsksFriendsForHelp) {
    begin(1024, 768, true);
    // The login comes before open(), so the popup is created for a social player and its label
    // offers to ask friends instead of connecting.
    logIn();
    auto pop = open();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->askLabelKey(), "pop_UnlockLocation/btn_friend_unlock");
    tapOn(*pop->slots()[2]);
    auto invite = top<PopInviteFriends>();
    ASSERT_NE(invite, nullptr);
    EXPECT_EQ(invite->type(), PopInviteFriends::ASK_UNLOCK);
    EXPECT_FALSE(pop->isDisposed());   // it stays under the invite popup
}

TEST_F(PopUnlockLocationTest, AFriendsPictureThatArrivesReplacesTheStandInOfItsSlotOnly) {
    testsupport::SocialPictures pictures;
    pictures.start();
    // A minute is far longer than the test runs, so slot 1 has a helper whose picture is still
    // pending when slot 0 gets its own.
    pictures.delay("f1", std::chrono::milliseconds(60000));   // f1's picture does not come
    begin(1024, 768, true);
    inbox->gifts = {item("unlock", "f0", "u0"), item("unlock", "f1", "u1")};
    auto pop = open();
    const auto noPicture = SceneTexture::get(FriendPicture::NO_PICTURE);
    EXPECT_EQ(pop->slots()[0]->avatar()->texture(), noPicture);
    ASSERT_TRUE(runUntil([&] { return pop->slots()[0]->avatar()->texture() != noPicture; }));
    // The places of the two regions are compared, not the texture pointers, to show that slot 0
    // draws the picture the service holds for its user.
    const auto shown = pop->slots()[0]->avatar()->texture()->region();
    const auto picture = PictureService::getInstance().getTexture(*pop->slots()[0]->user())->region();
    EXPECT_EQ(shown.x, picture.x);
    EXPECT_EQ(shown.y, picture.y);
    EXPECT_EQ(pop->slots()[1]->avatar()->texture(), noPicture);
    pictures.http().stop();
}

}  // namespace
}  // namespace tozzle::test
