// The confirmation dialog and the booster offer drawn on the started application in both
// view modes; with TOZZLE_SCREENSHOT_DIR set the pictures are kept there.
#include "PopupsTestKit.h"

#include "game/Common/Popups/BuyNotification.h"
#include "game/Common/Popups/ConfirmNotification.h"
#include "game/Common/Preloader/SceneTexture.h"
#include "game/Services/DataService.h"
#include "game/Services/ProductService.h"
#include "game/profiles/UserProfile.h"

namespace tozzle::test {
namespace {

class PopupScreenshots : public PopupsTest {
protected:
    ~PopupScreenshots() override {
        ConfirmNotification::reset();
        ProductService::reset();
    }
    // The brightness of a pixel of what was drawn last.
    int brightness(double x, double y) {
        starter->engine().render();
        auto shot = platform::Screenshot::capture(*backend);
        const std::size_t at = (std::size_t(y) * shot.width + std::size_t(x)) * 4;
        return shot.rgba[at] + shot.rgba[at + 1] + shot.rgba[at + 2];
    }
};

TEST_F(PopupScreenshots, ConfirmationAndBoosterOfferInBothViewModes) {
    struct Shot {
        int w, h;
        const char* mode;
    };
    for (const Shot& s : std::vector<Shot>{{768, 1024, "portrait"}, {1024, 768, "landscape"}}) {
        startDrawingOn(s.w, s.h);
        auto profile = UserProfile::create("p1", nullptr, false);
        profile->setIngameCrystals(125);
        DataService::getInstance().setCurrentProfile(profile);
        ProductService::getInstance().loadLocalProducts("p1");  // the embedded catalogue

        // The panel's left part, where nothing bright stands on the splash.
        const double px = s.w / 2.0 - 150, py = s.h / 2.0;
        const int before = brightness(px, py);
        ConfirmNotification::show([] {});
        frame();
        EXPECT_NE(brightness(px, py), before) << s.mode;
        saveScreenshot(std::string("confirm_") + s.mode + ".png");
        PopupsManager::killPopup();

        // A level's bar of booster buttons, at the bottom in portrait, on the right in landscape.
        Main::getInstance()->splashLayer()->setVisible(false);
        auto bar = std::make_shared<platform::Sprite>();
        const bool portrait = s.h > s.w;
        bar->setScale(0.8);
        bar->setPosition(portrait ? 0 : s.w - 90, portrait ? s.h - 90 : 0);  // its top or left edge
        const std::vector<std::string> ids = {ProductService::BST_CROSSBLASTER, ProductService::BST_COLORBOMB,
                                              ProductService::BST_HAMMER, ProductService::BST_TRACTOR,
                                              ProductService::BST_5MOVES};
        for (std::size_t i = 0; i < ids.size(); ++i) {
            auto button = std::make_shared<CustomButton>(SceneTexture::get("pop/bst/" + ids[i] + "_off"));
            button->setPivotX(button->width() / 2);
            button->setPivotY(button->height() / 2);
            const double step = ((portrait ? s.w : s.h) / 0.8 - 120) / 4;
            button->setPosition(portrait ? 60 + i * step : 60, portrait ? 60 : 60 + i * step);
            bar->addChild(button);
        }
        Main::getInstance()->uiLayer()->addChild(bar);
        auto offer = std::make_shared<BuyNotification>(bar->getChildAt(3), ProductService::BST_TRACTOR, nullptr, nullptr);
        offer->content()->setScale(bar->scaleX());
        frame();
        bar->parent()->addChild(offer);
        frame();
        const auto inBubble = centreOf(*offer->description());
        offer->setVisible(false);
        const int without = brightness(inBubble.x, inBubble.y);
        offer->setVisible(true);
        EXPECT_NE(brightness(inBubble.x, inBubble.y), without) << s.mode;
        saveScreenshot(std::string("buy_offer_") + s.mode + ".png");
        offer->removeFromParent(true);
        bar->removeFromParent(true);

        starter.reset();
        backend.reset();
        resetFlow();
    }
}

}  // namespace
}  // namespace tozzle::test
