#pragma once
// The world map on a headless engine whose root is the game's Main, as on the device: the
// map manager at the bottom of the root, the map's art and page configuration loaded from
// the shipped bundle, the loopback game server, and a current profile whose progress, inbox and in-game friends the
// test sets before the page is built.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/ActionsFlow.h"
#include "game/Common/Popups/PopupsManager.h"
#include "game/Common/Resources/ResourceManager.h"
#include "game/Main.h"
#include "game/Map/AvBridgeControl.h"
#include "game/Map/AvGroupControl.h"
#include "game/Map/AvItem.h"
#include "game/Map/BridgeControl.h"
#include "game/Map/MapManager.h"
#include "game/Map/MapPage.h"
#include "game/Map/ObeliskControl.h"
#include "game/Services/DataService.h"
#include "game/Services/HighScoreService.h"
#include "game/Services/PictureService.h"
#include "game/Services/SoundService.h"
#include "game/profiles/FriendProfile.h"
#include "game/profiles/InGameFriends.h"
#include "game/profiles/LevelProgress.h"
#include "game/profiles/UserInbox.h"
#include "game/profiles/UserProfile.h"
#include "game/profiles/UserProgress.h"
#include "platform/display/MovieClip.h"
#include "platform/display/QuadBatch.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/ViewMode.h"
#include "platform/net/HttpLoader.h"
#include "support/GameAssets.h"
#include "support/PlayerDataEnvironment.h"
#include "support/HeadlessHarness.h"

namespace maptest {

class MapTest : public ::testing::Test {
protected:
    void TearDown() override { resetWorld(); }

    void resetWorld() {
        harness.reset();
        tozzle::Main::reset();
        tozzle::MapManager::reset();
        tozzle::ActionsFlow::reset();
        tozzle::PopupsManager::reset();
        tozzle::SoundService::reset();
        tozzle::ResourceManager::reset();
        tozzle::DataService::reset();
        tozzle::PictureService::reset();
        tozzle::HighScoreService::reset();
        platform::HttpLoader::resetShared();
    }

    // A stage of w x h whose root is Main, with the map's art; the view mode follows the
    // stage's shape. `config` names the page configuration (the shipped one by default).
    void makeStage(int w = 1024, int h = 768, const std::string& config = "") {
        resetWorld();
        harness = std::make_unique<platform::test::HeadlessHarness>(
            w, h, [] { return std::static_pointer_cast<platform::DisplayObject>(tozzle::Main::create()); });
        harness->stage().setViewMode(h > w ? platform::ViewMode::PORTRAIT : platform::ViewMode::LANDSCAPE);
        harness->step();
        // The map's art, and the popups' art and texts for the entry popup a level tap opens.
        for (const char* atlas : {"map_com0", "map_page0", "pop_0", "pop_1", "pop_2"}) tozzle::test::enqueueBundleAtlas(atlas);
        ASSERT_TRUE(tozzle::test::loadBundleTexts());
        tozzle::ResourceManager::am().enqueue(
            "map_config_XML", config.empty() ? std::string(TOZZLE_BUNDLE_DIR) + "/assets/map_page0_config_SD.xml" : config);
        ASSERT_TRUE(tozzle::test::loadQueuedAssets());
        ASSERT_NE(tozzle::ResourceManager::am().getXml("map_config_XML"), nullptr);
        // The start-up's logo screen (its files are not there) would lie over the map.
        tozzle::Main::getInstance()->preloaderLayer()->removeChildren(0, -1, true);
        map = tozzle::MapManager::getInstance();
        if (!serverStarted) env.startServer();   // the page's leaderboards are asked for
        serverStarted = true;
    }

    // A current profile with `locations` open and these records (record i is level i + 1).
    std::shared_ptr<tozzle::UserProfile> makeProfile(const std::vector<double>& keys, int locations = 2,
                                                     const std::string& uuid = "me") {
        profile = std::make_shared<tozzle::UserProfile>();
        profile->setUuid(uuid);
        auto progress = std::make_shared<tozzle::UserProgress>();
        for (std::size_t i = 0; i < keys.size(); ++i)
            progress->data.push_back(std::make_shared<tozzle::LevelProgress>(double(i + 1), 100, keys[i]));
        profile->setUnlockedLocations(locations);
        profile->setProgress(progress);
        profile->setInbox(std::make_shared<tozzle::UserInbox>());
        profile->setIngameFriends(std::make_shared<tozzle::InGameFriends>());
        tozzle::DataService::getInstance().setCurrentProfile(profile);
        return profile;
    }

    static std::shared_ptr<tozzle::FriendProfile> makeFriend(const std::string& uuid, int level) {
        auto f = std::make_shared<tozzle::FriendProfile>();
        f->setUuid(uuid);
        f->setLevel(level);
        return f;
    }

    // The map scene as the scene flow builds it: the page, then a scroll to a level.
    std::shared_ptr<tozzle::MapPage> buildMap(int scrollTo = 1) {
        map->loadMapPage(0, 0);
        map->moveToLevel(scrollTo);
        return tozzle::MapManager::page();
    }

    // Frames of clocks, input and enter-frame without drawing.
    void frames(int n = 1, double seconds = 1.0 / 60) {
        for (int i = 0; i < n; ++i) harness->advance(seconds);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    // A tap through the touch layer, each phase followed by a frame (which draws nothing).
    void tapAt(double x, double y) {
        harness->touch(0, platform::TouchPhase::Began, x, y);
        frames(1);
        harness->touch(0, platform::TouchPhase::Ended, x, y);
        frames(1);
    }
    // A stage point where only the page image lies (no button, group or lock), nearest the
    // given one.
    platform::Point freePoint(double x = 512, double y = 384) {
        auto page = tozzle::MapManager::page();
        const auto* layer = page->buttonLayer().get();
        platform::Point best{-1, -1};
        double bestDistance = 1e9;
        for (double py = 10; py < harness->stage().stageHeight(); py += 10)
            for (double px = 10; px < harness->stage().stageWidth(); px += 10) {
                const double d = std::hypot(px - x, py - y);
                const auto* hit = harness->stage().hitTest({px, py});
                if (d < bestDistance && hit && hit->parent() == layer) {
                    best = {px, py};
                    bestDistance = d;
                }
            }
        return best;
    }
    // The stage point of a page point.
    platform::Point onStage(const tozzle::MapPage& page, double x, double y) const {
        return page.localToGlobal({x, y});
    }

    tozzle::test::PlayerDataEnvironment env;
    bool serverStarted = false;
    std::unique_ptr<platform::test::HeadlessHarness> harness;
    std::shared_ptr<tozzle::MapManager> map;
    std::shared_ptr<tozzle::UserProfile> profile;
};

}  // namespace maptest
