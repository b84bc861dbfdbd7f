#pragma once
// A running board with its art, the root's notice layer, the notices' and tutorials' art and
// the tutorials file, and a listener for the level's exit that records the result and
// disposes the board inside the event, as the scene flow does.
#include <optional>

#include "game/GamePlay/levelResult.h"
#include "game/Main.h"
#include "game/Services/Locale.h"
#include "game/Services/kontagent/KontagentService.h"
#include "game/Ui/gameplay/gameNotification/notificationLoseGame.h"
#include "game/Common/Utils/CustomButton.h"
#include "game/GamePlay/moves/MovesFixture.h"
#include "platform/display/TouchEvent.h"
#include "platform/runtime/Clock.h"

namespace endtest {

constexpr double kFrame = 1.0 / 60;

class EndTest : public movestest::MovesTest {
protected:
    void SetUp() override {
        MovesTest::SetUp();
        for (const char* name : {"popup_notification/popup_notification_0", "pop_0", "gm_0"})
            tozzle::test::enqueueBundleAtlas(name);
        auto& am = tozzle::ResourceManager::am();
        am.enqueue("en_locale", std::string(TOZZLE_BUNDLE_DIR) + "/locales/en_US/resources.properties");
        am.enqueue("tutorial_XML", std::string(TOZZLE_BUNDLE_DIR) + "/xmls/tutorials.xml");
        ASSERT_TRUE(tozzle::test::loadQueuedAssets());
        ASSERT_NE(am.getXml("tutorial_XML"), nullptr);
        root = tozzle::Main::getInstance();
        harness->stage().addChild(root);
    }

    void TearDown() override {
        MovesTest::TearDown();
        if (root) root->removeFromParent(true);
        root.reset();
        tozzle::Main::reset();
        tozzle::Locale::reset();
        tozzle::KontagentService::reset();
    }

    // Starts a level and listens for its exit; the board is disposed inside the event.
    void begin(const std::vector<std::string>& rows, const std::string& attrs) {
        startRows(rows, attrs);
        // Under the notices, as in the game.
        root->gamePlayLayer()->addChild(holder);
        result.reset();
        exitTime = -1;
        grid->addEventListener(tozzle::Grid::EXIT_GRID, [this](platform::Event& e) {
            if (const auto* r = e.dataAs<tozzle::levelResult>()) result = *r;
            exitTime = now;
            if (auto g = tozzle::Grid::currentInstance()) g->dispose();
            if (holder) holder->removeFromParent(true);
        });
    }

    // One frame of the stepped clock.
    void tick() {
        harness->step(1, kFrame);
        now += kFrame;
    }
    // Steps until the condition holds; false after `seconds`.
    template <class F>
    bool until(F done, double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            tick();
        }
        return done();
    }

    std::shared_ptr<tozzle::notificationLoseGame> loseNotice() const {
        auto g = tozzle::Grid::currentInstance();
        return g ? std::dynamic_pointer_cast<tozzle::notificationLoseGame>(g->loseNotice) : nullptr;
    }
    // A tap on a button of a notice, at its centre on the stage.
    void tapOn(const platform::DisplayObjectPtr& button) {
        const auto b = button->getBounds(&harness->stage());
        harness->touch(0, platform::TouchPhase::Began, b.x + b.width / 2, b.y + b.height / 2);
        tick();
        harness->touch(0, platform::TouchPhase::Ended, b.x + b.width / 2, b.y + b.height / 2);
        tick();
    }

    std::shared_ptr<tozzle::Main> root;
    std::optional<tozzle::levelResult> result;
    double now = 0;
    double exitTime = -1;
};

// Four rows of red items.
inline std::vector<std::string> redRows(int n = 4) { return movestest::rowsOf(n, "1,1"); }

}  // namespace endtest
