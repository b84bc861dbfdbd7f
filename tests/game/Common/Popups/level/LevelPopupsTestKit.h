#pragma once
// The level popups on the started application: a player with progress, owned boosters and
// bars on the embedded catalogue, purchases ready, the shops' openers counted.
#include <filesystem>
#include <string>
#include <vector>

#include "../PopupsTestKit.h"
#include "game/Common/Popups/leaderboard/LeaderBoardPanel.h"
#include "game/Common/Popups/level/PopEnterLevel.h"
#include "game/Common/Preloader/SceneTexture.h"
#include "game/Common/Resources/ResourceManager.h"
#include "game/Services/DataService.h"
#include "game/Services/ProductService.h"
#include "game/Services/purchase/ShopPopups.h"
#include "game/profiles/LevelProgress.h"
#include "game/profiles/UserProducts.h"
#include "game/profiles/UserProfile.h"
#include "game/profiles/UserProgress.h"
#include "platform/display/Image.h"

namespace tozzle::test {

class LevelPopupsTest : public PopupsTest {
protected:
    ~LevelPopupsTest() override {
        ShopPopups::reset();
        ProductService::reset();
    }
    // Starts on that screen and makes a player whose levels 1 to stars.size() hold those
    // best stars (0: opened, not won) with score 1000 per star. Online: the server is up
    // and the network check has found it.
    void startWithPlayer(const std::vector<int>& stars, double bars = 100, int width = WIDTH, int height = HEIGHT,
                         bool online = false) {
        if (draws) {
            startDrawingOn(width, height);
        } else {
            useScreen(width, height);
            startWithServer(online);
        }
        if (online) {
            ASSERT_TRUE(runUntil([] { return NetMonitorService::getInstance().isOnline(); }));
        }
        profile = UserProfile::create("p1", nullptr, false);
        profile->setProducts(UserProducts::create("p1", false));
        auto progress = UserProgress::create("p1", false);
        progress->data.clear();
        for (std::size_t i = 0; i < stars.size(); ++i)
            progress->data.push_back(std::make_shared<LevelProgress>(double(i + 1), 1000.0 * stars[i], stars[i]));
        progress->setIconLevel(int(stars.size()));
        profile->setProgress(progress);
        profile->setIngameCrystals(bars);
        DataService::getInstance().setCurrentProfile(profile);
        ProductService::getInstance().loadLocalProducts("p1");  // the embedded catalogue
        ProductService::getInstance().initPurchase();
        ShopPopups::install({[this] { shops.push_back("coins"); }, [this] { shops.push_back("bars"); }});
    }
    // Loads a level file of the fixtures as the level file of audience `tag` and makes it
    // the player's.
    void useLevelFile(const std::string& fixture, const std::string& tag) {
        auto& am = ResourceManager::am();
        am.enqueue("level_" + tag + "_XML", (std::filesystem::path(TOZZLE_FIXTURES_DIR) / "popups" / fixture).string());
        bool loaded = false;
        am.loadQueue([&](double ratio) { loaded = ratio >= 1; });
        ASSERT_TRUE(runUntil([&] { return loaded; }));
        profile->setAudienceTag(tag);
    }
    template <class T>
    std::shared_ptr<T> open(std::any data = {}) {
        PopupsManager::createPopup<T>(std::move(data), 0, true);
        frame();
        run(PopBaseClass::FADE_TIME + 0.05);  // the stage takes touches again
        return top<T>();
    }
    static bool shows(const platform::Image& image, const std::string& texture) {
        return image.texture() == SceneTexture::get(texture);
    }
    static bool shows(const platform::Button& button, const std::string& texture) {
        return button.upState() == SceneTexture::get(texture);
    }

    std::shared_ptr<UserProfile> profile;
    std::vector<std::string> shops;
};

}  // namespace tozzle::test
