#pragma once
// A level screen (ScreenFixture) played by a logged-in player who owns boosters, with the
// shipped catalogue (boosters open at levels 3 to 15) and purchases started: the boosters
// bar is driven through touches on the stage, as a finger would.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/Common/Popups/ConfirmNotification.h"
#include "game/Common/Utils/CustomButton.h"
#include "game/GamePlay/Actions/Destroy.h"
#include "game/GamePlay/ItemSelector.h"
#include "game/GamePlay/ItemsCons.h"
#include "game/GamePlay/RemoveManager.h"
#include "game/GamePlay/screen/ScreenFixture.h"
#include "game/Services/BatchRequestService.h"
#include "game/Services/DataService.h"
#include "game/Services/ProductService.h"
#include "game/Services/ServerService.h"
#include "game/Services/StorageService.h"
#include "game/Services/kontagent/KontagentService.h"
#include "game/Services/purchase/InAppPurchase.h"
#include "game/Services/purchase/ShopPopups.h"
#include "game/Ui/gameplay/GamePlayFrontLayer.h"
#include "game/Ui/gameplay/controls/BoostersControl.h"
#include "game/profiles/UserProducts.h"
#include "game/profiles/UserProfile.h"
#include "game/profiles/UserProgress.h"
#include "platform/display/TextField.h"
#include "platform/runtime/AppDirectory.h"
#include "platform/storage/StorageRecord.h"
#include "support/GameAssets.h"

namespace boosterstest {

// A level of three colours whose stars no booster reaches.
inline const char* const kAttrs = R"(id="7" moves="20" scores="100000:200000:300000" items="1:2:3")";
// Rows of colours 2 and 3 in turn, the second shifted by a cell: no chain anywhere.
inline const std::string kTop0 = "1,2 1,3 1,2 1,3 1,2 1,3 1,2 1,3";
inline const std::string kTop1 = "1,3 1,2 1,3 1,2 1,3 1,2 1,3 1,2";
inline std::vector<std::string> plainBoard() { return {kTop0, kTop1, kTop0, kTop1, kTop0, kTop1, kTop0, kTop1, kTop0}; }

inline void resetPlayerServices() {
    using namespace tozzle;
    ProductService::reset();
    InAppPurchase::reset();
    ShopPopups::reset();
    BatchRequestService::reset();
    DataService::reset();
    ServerService::reset();
    StorageService::reset();
    KontagentService::reset();
}

class BoostersTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        resetPlayerServices();
        platform::AppDirectory::setPath(std::filesystem::path(TOZZLE_BUNDLE_DIR).parent_path());
    }
    void TearDown() override {
        ScreenTest::TearDown();
        tozzle::ConfirmNotification::reset();
        platform::TextField::unregisterBitmapFont("tozzle_font");
        resetPlayerServices();
        platform::AppDirectory::reset();
    }

    // A player made current whose last open level is `lastOpen`, owning `owned` of every booster, the
    // catalogue loaded (the player's stored one when given, else the shipped one).
    std::shared_ptr<tozzle::UserProfile> login(int lastOpen = 15, int owned = 2, const std::string& catalogue = "") {
        using namespace tozzle;
        const std::string uuid = "booster_player";
        auto profile = UserProfile::create(uuid, nullptr, false);
        auto progress = UserProgress::create(uuid, false);
        profile->setProgress(progress);
        for (int level = 1; level < lastOpen; ++level) progress->updateProgress(level, 1000, 1);
        profile->setProducts(UserProducts::create(uuid, false));
        for (const auto& id : kIds) profile->products()->setProductQuantity(id, owned);
        profile->setIngameCrystals(100);
        DataService::getInstance().setCurrentProfile(profile);
        if (!catalogue.empty()) {
            auto record = StorageService::getInstance().getProducts(uuid);
            record->data()["xml"] = catalogue;
            record->flush();
        }
        ProductService::getInstance().loadLocalProducts(uuid);
        ProductService::getInstance().initPurchase();
        return profile;
    }

    // A stage with the level screen's art and the font, a player, and a level at rest with
    // the bar slid in.
    void play(const std::vector<std::string>& rows = plainBoard(), int w = 1024, int h = 768) {
        makeStage(w, h);
        loadArt();
        auto& am = tozzle::ResourceManager::am();
        am.enqueue("tozzle_font", std::string(TOZZLE_BUNDLE_DIR) + "/fonts/tozzle_font.png");
        am.enqueue("tozzle_fontFNT", std::string(TOZZLE_BUNDLE_DIR) + "/fonts/tozzle_font.fnt");
        tozzle::test::enqueueBundleAtlas("pop_0");  // the dialogs' chrome
        ASSERT_TRUE(tozzle::test::loadQueuedAssets());
        ASSERT_TRUE(tozzle::test::loadBundleTexts());
        if (!tozzle::DataService::refProfile()) login();
        start(boardtest::levelXml(rows, kAttrs));
        seconds(5);  // the bar has slid in, the board rests
        // The scene flow's start-up screen, which the root put up, would take the touches.
        root->preloaderLayer()->removeChildren(0, -1, true);
    }

    tozzle::BoostersControl& bar() const { return *grid->frontLayer()->boosters(); }
    tozzle::UserProducts& products() const { return *tozzle::DataService::refProfile()->products(); }
    int owned(int slot) const { return products().getProductQuantity(kIds[slot]); }

    platform::Point buttonOnStage(int slot) const {
        const auto& b = *bar()._btBst[slot];
        return bar().localToGlobal({b.x(), b.y()});
    }
    platform::Point cellOnStage(int index, double dx = 0, double dy = 0) const {
        const auto* c = grid->gridCeils.at(index).get();
        const double h = grid->gridCeilSize / 2;
        return grid->localToGlobal({c->_xTexture + h + dx, c->_yTexture + h + dy});
    }
    void touch(platform::TouchPhase phase, const platform::Point& p, int id = 0) {
        harness->touch(id, phase, p.x, p.y);
        frames();
    }
    // A finger down on the slot's button, over to the point in two moves, and (when asked) up.
    void dragTo(int slot, const platform::Point& p, bool release = true) {
        const auto from = buttonOnStage(slot);
        touch(platform::TouchPhase::Began, from);
        touch(platform::TouchPhase::Moved, {(from.x + p.x) / 2, (from.y + p.y) / 2});
        touch(platform::TouchPhase::Moved, p);
        if (release) touch(platform::TouchPhase::Ended, p);
    }
    void dragToCell(int slot, int index, bool release = true) { dragTo(slot, cellOnStage(index), release); }

    // A fresh player owning two of each booster, a plain board whose row 4 is `row4`, and the
    // slot's booster dragged onto the cell `target` (tapped when the target is negative):
    // its confirmation is up.
    void askToUse(int slot, int target, const std::string& row4) {
        resetPlayerServices();
        login(15, 2);
        auto rows = plainBoard();
        rows[4] = row4;
        play(rows);
        if (target >= 0) {
            dragToCell(slot, target);
        } else {
            touch(platform::TouchPhase::Began, buttonOnStage(slot));
            touch(platform::TouchPhase::Ended, buttonOnStage(slot));
        }
        ASSERT_NE(dialog(), nullptr);
    }

    // The confirmation on screen, or none; its answer is a tap on one of its buttons.
    static std::shared_ptr<tozzle::ConfirmNotification> dialog() { return tozzle::ConfirmNotification::instance(); }
    void answer(bool yes) {
        auto d = dialog();
        ASSERT_NE(d, nullptr);
        const auto& button = yes ? d->confirmButton() : d->cancelButton();
        const auto p = button->parent()->localToGlobal({button->x(), button->y()});
        touch(platform::TouchPhase::Began, p);
        touch(platform::TouchPhase::Ended, p);
    }
    // Steps until nothing runs, falls or waits on the board and no tractor drives.
    bool rest(int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (atRest()) return true;
            frames();
        }
        return atRest();
    }
    bool atRest() const {
        if (tozzle::ItemSelector::isBusy() || bar().tractorAnimation || grid->sfxLayer->numChildren() > 0) return false;
        for (const auto& c : grid->gridCeils) {
            if (c->isPlayable() && !c->Item()) return false;
            if (c->Item() && (c->Item()->onTransform || c->Item()->onTweenDown || !c->Item()->visible())) return false;
        }
        return grid->ifStageStable();
    }

    tozzle::GridElement* cell(int index) const { return grid->gridCeils.at(index).get(); }
    tozzle::ItemSample* item(int index) const { return cell(index)->Item().get(); }

    inline static const std::vector<std::string> kIds = {
        tozzle::ProductService::BST_CROSSBLASTER, tozzle::ProductService::BST_COLORBOMB, tozzle::ProductService::BST_HAMMER,
        tozzle::ProductService::BST_TRACTOR, tozzle::ProductService::BST_5MOVES};
};

}  // namespace boosterstest
