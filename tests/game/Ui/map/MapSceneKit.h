#pragma once
// The started application brought to a scene the way a player gets there: the splash, or
// the world map at the end of a social login chain of a player who has won four levels.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/Common/Resources/ResourceManager.h"
#include "game/Services/DataService.h"
#include "game/Services/ProductService.h"
#include "game/Ui/map/MainPanels.h"
#include "game/Ui/map/SideBarControl.h"
#include "game/profiles/UserProfile.h"
#include "game/flow/FlowTestKit.h"
#include "support/GameServer.h"

namespace tozzle::test {

class MapSceneTest : public FlowTest {
protected:
    static constexpr const char* SOCIAL_ID = "100000000000001";  // the stand-in network's player

    ActionsFlow& flow() { return ActionsFlow::getInstance(); }
    SideBarControl& bar() { return *flow()._sideBarPanel; }
    static std::shared_ptr<UserProfile> profile() { return DataService::getInstance().currentProfile(); }

    // Server up with a catalogue, started to the splash and online.
    void startOnline() {
        serverUp();
        replyPromo(nlohmann::json::array());
        std::ifstream file(std::filesystem::path(TOZZLE_BUNDLE_DIR) / ProductService::EMBEDDED_CATALOGUE);
        std::stringstream text;
        text << file.rdbuf();
        env.server.reply("GET", "availableproducts", testsupport::GameReply::xml(text.str()));
        start();
        ASSERT_TRUE(runUntil([&] { return splashUp(); }));
        ASSERT_TRUE(runUntil([] { return NetMonitorService::getInstance().isOnline(); }));
    }
    // Connect and Play on the splash; frames until the map is up with its loading screen gone.
    void enterMap() {
        if (!env.state.hasPlayer(SOCIAL_ID)) env.state.addPlayer(SOCIAL_ID);
        env.state.editPlayer(SOCIAL_ID, [](testsupport::GameServerState::Player& p) {
            for (int level = 1; level <= 4; ++level) p.scores[level] = {100, 3};
        });
        tapOn(*flow().splashMenu()->connectButton());
        ASSERT_TRUE(runUntil([&] { return flow().splashMenu()->isConnected(); }));
        tapOn(*flow().splashMenu()->playButton());
        ASSERT_TRUE(runUntil([&] { return flow().mainPanel() != nullptr; }));
        starter->engine().advanceTime(0.5);
        frame();
        ASSERT_FALSE(loadingScreenUp());
    }
    // Seconds pass on the application clock, one timer tick at a time.
    void passSeconds(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            platform::Clock::instance().advance(1000);
            platform::Timer::updateAll();
        }
        frame();
    }
    // The texture the asset manager holds under a name.
    static platform::TexturePtr texture(const std::string& name) { return ResourceManager::am().getTexture(name); }
};

}  // namespace tozzle::test
