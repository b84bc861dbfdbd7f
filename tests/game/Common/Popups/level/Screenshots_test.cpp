// The entry, win and lose popups drawn on the started application in both view modes, once
// their animations have played; with TOZZLE_SCREENSHOT_DIR set the pictures are kept there.
#include "LevelPopupsTestKit.h"

#include "game/ActionsFlow.h"
#include "game/Common/Popups/level/PopLoseLevel.h"
#include "game/Common/Popups/level/PopWinLevel.h"
#include "game/GamePlay/levelResult.h"
#include "platform/render/Screenshot.h"

namespace tozzle::test {
namespace {

class LevelPopupScreenshots : public LevelPopupsTest {};

TEST_F(LevelPopupScreenshots, EntryWinAndLosePopupsInBothViewModes) {
    struct Shot {
        int w, h;
        const char* mode;
    };
    draws = true;
    for (const Shot& s : std::vector<Shot>{{768, 1024, "portrait"}, {1024, 768, "landscape"}}) {
        startWithPlayer({2, 3, 3, 3, 3, 3, 3, 3, 0}, 100, s.w, s.h);
        profile->setFirstName(std::string("Ann"));
        profile->products()->setProductQuantity(ProductService::BST_5MOVES, 2);
        const std::vector<std::pair<std::string, std::function<void()>>> popups = {
            {"enter_level", [] { PopupsManager::createPopup<PopEnterLevel>(EnterLevelData{1, std::nullopt}, 0, true); }},
            {"win_level",
             [] {
                 ActionsFlow::getInstance().createGamePlay(1);
                 levelResult result;
                 result.score = 2150;
                 PopupsManager::createPopup<PopWinLevel>(result, 0, true);
             }},
            {"lose_level",
             [] {
                 ActionsFlow::getInstance().createGamePlay(1);
                 PopupsManager::createPopup<PopLoseLevel>(levelResult{}, 0, true);
             }},
        };
        auto drawn = [&] {
            starter->engine().render();
            return platform::Screenshot::capture(*backend).rgba;
        };
        const auto splash = drawn();
        for (const auto& [name, show] : popups) {
            show();
            run(name == "win_level" ? 1.5 : 2.5);  // the win popup with its fireworks in the air
            ASSERT_EQ(PopupsManager::openPopupCount(), 1) << name;
            EXPECT_NE(drawn(), splash) << name;  // the popup covers the splash
            saveScreenshot(name + "_" + s.mode + ".png");
            PopupsManager::killPopup();
            frame();
        }
        starter.reset();
        backend.reset();
        resetFlow();
    }
}

}  // namespace
}  // namespace tozzle::test
