// The level road on the started application against the loopback game server, with the
// real level files: a first guest start into level 1 played by touches to a win, the result
// queued, posted and sent to the analytics, the map rebuilt with the level's stars, the walk
// to level 2, a loss there by running out of moves, the interstitial and social post after
// a win, and the win of a location's last level.
#include "FlowTestKit.h"

#include <algorithm>
#include <functional>

#include "game/Common/Preloader/GameplayPreloader.h"
#include "game/Common/Preloader/LogoPreloader.h"
#include "game/Common/Tutorials/TurorialControl.h"
#include "game/Common/Utils/MathUtils.h"
#include "game/Common/Popups/PopUnlockLocation.h"
#include "game/Common/Popups/level/PopEnterLevel.h"
#include "game/Common/Popups/level/PopLoseLevel.h"
#include "game/Common/Popups/level/PopWinLevel.h"
#include "game/Common/Utils/CustomButton.h"
#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Elements/ItemSample.h"
#include "game/GamePlay/Grid.h"
#include "game/GamePlay/levelResult.h"
#include "game/Ui/gameplay/gameNotification/notificationLoseGame.h"
#include "game/Map/MapPage.h"
#include "game/Map/ObeliskControl.h"
#include "game/Services/DataService.h"
#include "game/Services/ProductService.h"
#include "game/profiles/LevelProgress.h"
#include "game/profiles/UserProfile.h"
#include "game/profiles/UserProgress.h"
#include "platform/native/ChartboostExtension.h"

namespace tozzle::test {
namespace {

class LevelRoadTest : public FlowTest {
protected:
    static constexpr std::uint64_t SEED = 2;
    ActionsFlow& flow() { return ActionsFlow::getInstance(); }
    static std::shared_ptr<UserProfile> profile() { return DataService::getInstance().currentProfile(); }

    void startOnline() {
        serverUp();
        replyPromo(nlohmann::json::array());
        env.server.reply("GET", "availableproducts",
                         testsupport::GameReply::xml(
                             readFile(std::filesystem::path(TOZZLE_BUNDLE_DIR) / ProductService::EMBEDDED_CATALOGUE)));
        start();
        ASSERT_TRUE(runUntil([&] { return splashUp(); }));
        ASSERT_TRUE(runUntil([] { return NetMonitorService::getInstance().isOnline(); }));
    }
    // Play as a first guest: the chain ends in level 1, whose board runs once its groups are in.
    void guestIntoLevelOne() {
        startOnline();
        MathUtils::setSeed(SEED);  // the same boards every run: this one is won by the longest chains
        tapOn(*flow().splashMenu()->playButton());
        ASSERT_TRUE(runUntil([&] { return flow().gamePlay() != nullptr; }));
    }
    // The board at rest and taking chains.
    bool boardReady() {
        auto grid = flow().gamePlay();
        return grid && !grid->END_GAME && grid->ifStageStable() && !grid->startSelect;
    }
    // The chain to draw: the tutorial's path while one shows, else the longest chain of one
    // colour the board offers (among the tutorial's cells when it unlocks an area), or with
    // `shortest` the first of three cells, which scores too little to win a points level.
    std::vector<GridElement*> nextChain(bool shortest = false) {
        auto grid = flow().gamePlay();
        auto tutorial = std::dynamic_pointer_cast<TurorialControl>(grid->uiTutotial);
        std::vector<GridElement*> allowed;
        if (tutorial && !tutorial->path().empty()) {
            std::vector<GridElement*> path;
            for (const auto& step : tutorial->path()) path.push_back(step.cell);
            return path;
        }
        if (tutorial) allowed = tutorial->cells();
        auto usable = [&](GridElement* cell) {
            const auto& item = cell->Item();
            if (!cell->selectable() || !item || item->itemType < 1 || item->itemType > 6) return false;
            return allowed.empty() || std::find(allowed.begin(), allowed.end(), cell) != allowed.end();
        };
        std::vector<GridElement*> best, path;
        int budget = 20000;  // search steps; long enough chains are found well within it
        std::function<void(GridElement*)> walk = [&](GridElement* cell) {
            if (--budget < 0 || (shortest && best.size() >= 3)) return;
            path.push_back(cell);
            if (path.size() > best.size()) best = path;
            for (GridElement* next : cell->neighbors)
                if (next && usable(next) && next->Item()->itemType == cell->Item()->itemType &&
                    std::find(path.begin(), path.end(), next) == path.end())
                    walk(next);
            path.pop_back();
        };
        for (const auto& cell : grid->gridCeils)
            if (usable(cell.get())) walk(cell.get());
        return best;
    }
    void drag(const std::vector<GridElement*>& cells) {
        auto grid = flow().gamePlay();
        auto& touches = starter->engine().touchProcessor();
        const double h = grid->gridCeilSize / 2;
        platform::Point at;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            at = grid->localToGlobal({cells[i]->_xTexture + h, cells[i]->_yTexture + h});
            touches.enqueue(0, i == 0 ? platform::TouchPhase::Began : platform::TouchPhase::Moved, at.x, at.y);
            frame();
        }
        touches.enqueue(0, platform::TouchPhase::Ended, at.x, at.y);
        frame();
    }
    // Chains drawn until the level ends; the board stops taking them once it is decided.
    // Lost, the board shows its lose notice, which the player closes.
    void playToTheEnd(bool shortest = false) {
        ASSERT_TRUE(runUntil([&] {
            auto grid = flow().gamePlay();
            if (!grid) return true;
            auto notice = std::dynamic_pointer_cast<notificationLoseGame>(grid->loseNotice);
            if (notice && notice->closeButton && notice->touchable() && starter->engine().stage().touchable()) {
                tapOn(*notice->closeButton);
            } else if (boardReady()) {
                auto chain = nextChain(shortest);
                if (chain.size() >= 3) drag(chain);
            }
            starter->engine().advanceTime(0.1);
            return false;
        }));
    }
    // The map's loading screen goes half a second after the map is built.
    void mapUp() {
        ASSERT_TRUE(runUntil([&] { return MapManager::page() != nullptr; }));
        starter->engine().advanceTime(0.5);
        frame();
        EXPECT_FALSE(loadingScreenUp());
        EXPECT_EQ(AppConfig::currentPlace(), 1);
    }

    // The popup on top of the popup layer once it has faded in and the stage takes touches
    // again, when it is a T.
    template <class T>
    std::shared_ptr<T> popupOnTop() {
        EXPECT_TRUE(runUntil([&] {
            starter->engine().advanceTime(0.1);
            return PopupsManager::openPopupCount() > 0 && starter->engine().stage().touchable();
        }));
        auto layer = Main::getInstance()->popupLayer();
        return layer->numChildren() > 0 ? std::dynamic_pointer_cast<T>(layer->getChildAt(-1)) : nullptr;
    }

    // The analytics events of one name: their five values and the data as JSON text.
    static std::vector<nlohmann::json> events(const std::string& name) {
        std::vector<nlohmann::json> out;
        for (const auto& args : platform::KontagentExtension::instance()->argsOf("customEvent"))
            if (args[0] == name) out.push_back(args);
        return out;
    }
    // The running board ends as its end sequence would, with a result of this level,
    // status and stars, and the map comes up.
    void endLevelAs(int level, const std::string& status, int keys) {
        levelResult result;
        result.levelId = level;
        result.status = status;
        result.keys = keys;
        result.score = 12000;
        result.runedFrom = "map";
        flow().gamePlay()->dispatchEventWith(Grid::EXIT_GRID, false, result);
        mapUp();
    }
    static std::size_t interstitials() {
        return platform::ChartboostExtension::instance()->argsOf("showInterstitial").size();
    }

    // The batch entries the server received.
    std::size_t postedEntries() const {
        std::size_t n = 0;
        for (const auto& batch : env.state.batchPosts()) n += batch.size();
        return n;
    }
};

TEST_F(LevelRoadTest, AFirstGuestPlaysLevelOneToAWinAndTheMapComesBackWithItsStars) {
    guestIntoLevelOne();
    auto grid = flow().gamePlay();
    EXPECT_EQ(AppConfig::currentPlace(), 2);
    EXPECT_FALSE(loadingScreenUp());
    EXPECT_EQ(grid->parent()->parent(), Main::getInstance()->gamePlayLayer().get());
    EXPECT_EQ(profile()->heldLives(), 1);  // the start holds a life while the level runs

    auto starts = events("LevelStart");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0][1], "FirstTime");
    EXPECT_EQ(starts[0][2], "map");
    EXPECT_EQ(starts[0][3], "1");
    EXPECT_EQ(starts[0][4], "1");

    std::weak_ptr<Grid> board = grid;
    bool disposedInItsEvent = false;
    // Heard after the flow's listener, still inside the board's dispatch.
    grid->addEventListener(Grid::EXIT_GRID, [&, raw = grid.get()](platform::Event&) { disposedInItsEvent = raw->isDisposed(); });
    grid.reset();
    playToTheEnd();
    EXPECT_FALSE(disposedInItsEvent);
    EXPECT_TRUE(std::dynamic_pointer_cast<LogoPreloader>(flow().logoPreloader()));
    EXPECT_EQ(Main::getInstance()->gamePlayLayer()->numChildren(), 0);
    frame();
    EXPECT_TRUE(board.expired());

    auto ends = events("LevelEnd");
    ASSERT_EQ(ends.size(), 1u);
    const int stars = std::stoi(ends[0][3].get<std::string>());
    EXPECT_GE(stars, 1);  // a win: the stars earned
    EXPECT_EQ(ends[0][4], "1");
    EXPECT_EQ(ends[0][5], "2");  // the "def" audience
    const auto data = nlohmann::json::parse(ends[0][6].get<std::string>());
    EXPECT_EQ(data["max_level"], 2);
    EXPECT_EQ(data["start_source"], "map");
    EXPECT_EQ(data["level_info"]["target_moves"], 12);
    EXPECT_EQ(data["level_info"]["target_score"], 10600);
    EXPECT_EQ(data["GUI_tracking"], (nlohmann::json{{"invalid_clicks", 0}, {"unresponsive_gameplay_clicks", 0}, {"total_clicks", 0}}));
    EXPECT_EQ(data["boosters"].size(), 10u);
    EXPECT_EQ(data["boosters"]["booster_3_used"], 0);
    EXPECT_GE(std::stoi(ends[0][1].get<std::string>()), 10600);

    mapUp();
    EXPECT_EQ(profile()->heldLives(), 0);
    EXPECT_EQ(profile()->lives(), 5);  // a win gives the held life back
    auto page = MapManager::page();
    ASSERT_TRUE(page->button(1));
    EXPECT_EQ(page->button(1)->keys(), stars);
    EXPECT_TRUE(page->button(2)->isOpen());
    // The start and the win went out in the player's batches; the server holds the stars.
    const std::string guest = profile()->uuid();
    platform::Clock::instance().advance(1000);  // each queued change flushes a second later
    ASSERT_TRUE(runUntil([&] {
        auto scores = env.state.player(guest).scores;
        return scores.count(1) && scores[1].earned == stars;
    }));
    EXPECT_GE(postedEntries(), 2u);

    // The win popup waited for the map; Continue walks the marker to level 2 and opens its
    // entry popup, whose Play starts it.
    auto win = popupOnTop<PopWinLevel>();
    ASSERT_TRUE(win);
    EXPECT_TRUE(PopupsManager::dumpPopups().empty());
    tapOn(*win->mainButton());
    auto enter = popupOnTop<PopEnterLevel>();
    ASSERT_TRUE(enter);
    tapOn(*enter->playButton());
    EXPECT_TRUE(std::dynamic_pointer_cast<GameplayPreloader>(flow().logoPreloader()));
    EXPECT_EQ(MapManager::page(), nullptr);
    ASSERT_TRUE(runUntil([&] { return flow().gamePlay() != nullptr; }));
    EXPECT_EQ(flow().touchLevel(), 2);
    EXPECT_EQ(events("LevelStart").back()[2], "PreviousLevel");
    EXPECT_EQ(events("LevelStart").back()[3], "2");

    // Played by the shortest chains, the level runs out of moves: the lose notice, closed,
    // spends a life, "-2" and the loss go out, and the map comes back with the lose popup,
    // whose Try again starts the level again.
    playToTheEnd(true);
    mapUp();
    EXPECT_EQ(events("LevelEnd").back()[3], "-2");
    const auto lost = nlohmann::json::parse(events("LevelEnd").back()[6].get<std::string>());
    EXPECT_EQ(lost["start_source"], "PreviousLevel");
    EXPECT_EQ(lost["moves_left"], 0);
    EXPECT_LT(std::stoi(events("LevelEnd").back()[1].get<std::string>()), 11400);  // short of level 2's first star
    EXPECT_EQ(profile()->lives(), 4);
    EXPECT_EQ(profile()->progress()->getLevelProgress(2)->keys, 0);
    platform::Clock::instance().advance(1000);
    ASSERT_TRUE(runUntil([&] {
        for (const auto& post : env.server.requests("POST", "batch"))
            if (post.data && post.data->dump().find("/levels/2/loss/") != std::string::npos) return true;
        return false;
    }));
    auto lose = popupOnTop<PopLoseLevel>();
    ASSERT_TRUE(lose);
    tapOn(*lose->tryButton());
    ASSERT_TRUE(runUntil([&] { return flow().gamePlay() != nullptr; }));
    EXPECT_EQ(flow().gamePlay()->runedFrom, "TryAgain");
}

TEST_F(LevelRoadTest, TheBackKeyInALevelAsksForTheQuitAndDoesNothingUnderAScreenOnItsWayOut) {
    guestIntoLevelOne();
    EXPECT_FALSE(platform::Runtime::instance().backKeyPressed());
    EXPECT_TRUE(flow().gamePlay());  // the side bar's confirmation decides; the level runs on

    flow().exitGamePlay();
    ASSERT_TRUE(runUntil([&] { return MapManager::page() != nullptr; }));
    // The map is built; its screen still covers the stage for half a second.
    EXPECT_EQ(flow().logoPreloader(), nullptr);
    ASSERT_TRUE(loadingScreenUp());
    EXPECT_FALSE(platform::Runtime::instance().backKeyPressed());
    EXPECT_FALSE(splashUp());
    // The map with the lose popup: the key closes the popup, then leads to the splash,
    // without the friends' pictures.
    starter->engine().advanceTime(0.5);
    frame();
    ASSERT_TRUE(popupOnTop<PopLoseLevel>());
    EXPECT_FALSE(platform::Runtime::instance().backKeyPressed());
    EXPECT_EQ(PopupsManager::openPopupCount(), 0);
    EXPECT_TRUE(MapManager::page());
    EXPECT_FALSE(platform::Runtime::instance().backKeyPressed());
    ASSERT_TRUE(runUntil([&] { return splashUp() && !loadingScreenUp(); }));
    EXPECT_EQ(MapManager::page(), nullptr);
    EXPECT_FALSE(PictureService::getInstance().atlas());
}

TEST_F(LevelRoadTest, ALevelTheFileLacksLeavesTheMapAsItIsAndNoLifeIsHeldWithoutOne) {
    guestIntoLevelOne();
    flow().exitGamePlay();
    mapUp();
    const auto startsBefore = events("LevelStart").size();
    flow().createGamePlay(99);
    EXPECT_TRUE(logHas("WARNINGLevel 99 is not in level_def_XML"));
    EXPECT_FALSE(loadingScreenUp());
    EXPECT_TRUE(MapManager::page());
    EXPECT_EQ(events("LevelStart").size(), startsBefore);

    // No life left: no level from the map.
    profile()->setLives(0);
    flow().createGamePlay(1);
    EXPECT_FALSE(loadingScreenUp());
    EXPECT_EQ(events("LevelStart").size(), startsBefore);
}

TEST_F(LevelRoadTest, AWinThatOpensALevelPastTwentyBringsAnInterstitialToAPlayerWhoNeverBought) {
    guestIntoLevelOne();
    auto progress = profile()->progress();
    progress->applyUnlock(2);
    for (int level = 1; level <= 18; ++level) progress->updateProgress(level, 30000, 3);
    ASSERT_EQ(progress->getLastOpenLevel(), 19);
    struct Case {
        int level;
        const char* status;
        double paidUser;
        int lastOpenAfter;
        bool interstitial;
    };
    const Case cases[] = {
        {19, "win", 0, 20, false},       // the last open level is 20: not above it
        {20, "no_moves", 0, 20, false},  // a loss opens nothing and shows nothing
        {20, "win", 0, 21, true},
        {21, "win", 1, 22, false},       // a player who bought from the store
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.status);
        if (!flow().gamePlay()) {
            flow().createGamePlay(c.level);
            ASSERT_TRUE(runUntil([&] { return flow().gamePlay() != nullptr; }));
        }
        profile()->setPaidUser(c.paidUser);
        const auto before = interstitials();
        endLevelAs(c.level, c.status, std::string(c.status) == "win" ? 2 : 0);
        EXPECT_EQ(progress->getLastOpenLevel(), c.lastOpenAfter);
        EXPECT_EQ(interstitials() - before, c.interstitial ? 1u : 0u);
        popupOnTop<PopBaseClass>();
        PopupsManager::killTopPopup();
    }
}

TEST_F(LevelRoadTest, AWinPostsTheLevelsStarsAndScoreToTheSocialNetworkForASocialPlayerOnly) {
    auto posts = [] {
        std::vector<std::string> out;
        for (const auto& args : platform::SocialNetwork::instance().argsOf("graphRequest"))
            if (args.value("method", "") == "POST") out.push_back(args.value("path", ""));
        return out;
    };
    guestIntoLevelOne();
    endLevelAs(1, "win", 2);
    EXPECT_TRUE(posts().empty());  // a guest has no one to tell

    popupOnTop<PopWinLevel>();
    PopupsManager::killTopPopup();
    EXPECT_FALSE(platform::Runtime::instance().backKeyPressed());
    ASSERT_TRUE(runUntil([&] { return splashUp() && !loadingScreenUp(); }));
    // The network's player has won level 1 on the server, so the social chain ends on the map.
    const std::string social = "100000000000001";
    env.state.addPlayer(social);
    env.state.editPlayer(social, [](testsupport::GameServerState::Player& p) { p.scores[1] = {12000, 2}; });
    env.server.reply("POST", "merge-user", testsupport::GameReply::properties(nlohmann::json::object()));
    env.server.reply("PUT", "friends", testsupport::GameReply::properties(nlohmann::json::array()));
    tapOn(*flow().splashMenu()->connectButton());
    ASSERT_TRUE(runUntil([&] { return flow().splashMenu()->isConnected(); }));
    tapOn(*flow().splashMenu()->playButton());
    ASSERT_TRUE(runUntil([&] { return AppConfig::currentPlace() == 1 && !loadingScreenUp(); }));
    ASSERT_EQ(profile()->uuid(), social);
    flow().createGamePlay(2);
    ASSERT_TRUE(runUntil([&] { return flow().gamePlay() != nullptr; }));
    endLevelAs(2, "win", 3);
    const auto sent = posts();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].rfind(profile()->uuid() + "/", 0), 0u) << sent[0];
    EXPECT_NE(sent[0].find(":complete?level="), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find("/og/level/2:3:12000:0/"), std::string::npos) << sent[0];
}

TEST_F(LevelRoadTest, AfterALocationsLastLevelIsWonTheFollowUpTurnsToItsUnlock) {
    guestIntoLevelOne();
    flow().exitGamePlay();
    mapUp();
    ASSERT_TRUE(popupOnTop<PopLoseLevel>());
    EXPECT_FALSE(platform::Runtime::instance().backKeyPressed());
    // Every level of the open locations won: the next one lies behind a lock.
    auto progress = profile()->progress();
    const int last = progress->unlockLimit();
    for (int level = 1; level <= last; ++level) progress->updateProgress(level, 30000, 3);
    ASSERT_EQ(progress->getLastOpenLevel(), last);
    flow().postWinLevel(false);
    EXPECT_EQ(PopupsManager::openPopupCount(), 0);
    flow().postWinLevel(true);
    auto unlock = popupOnTop<PopUnlockLocation>();
    ASSERT_TRUE(unlock);
}

}  // namespace
}  // namespace tozzle::test
