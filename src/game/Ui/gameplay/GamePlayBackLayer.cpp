/*
 * Builds the background picture in the constructor and adds the cloud strips when showSplitClouds
 * is first called. Later calls reuse both strips and just move them, so the window height may
 * change between calls. A missing texture leaves the picture out or a strip empty, and the rest of
 * the layer works as before.
 */
#include "game/Ui/gameplay/GamePlayBackLayer.h"

#include <algorithm>
#include <cmath>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Resources/ResourceManager.h"

namespace tozzle {

GamePlayBackLayer::GamePlayBackLayer() {
    setTouchable(false);
    const double side = std::max(AppConfig::stageWidth(), AppConfig::stageHeight());
    if (auto texture = ResourceManager::am().getTexture("gm/bg")) {
        bgImg = std::make_shared<platform::Image>(texture);
        bgImg->setScaleX(side / texture->width());
        bgImg->setScaleY(side / texture->height());
        addChild(bgImg);
    }
    // Centred on the square, standing at its pivot: the square's corner is the stage's.
    setPivotX(side / 2);
    setPivotY(side / 2);
    setPosition(side / 2, side / 2);
}

GamePlayBackLayer::~GamePlayBackLayer() = default;

platform::SpritePtr GamePlayBackLayer::makeCloudStrip(const std::string& textureName, bool flipped) {
    auto strip = std::make_shared<platform::Sprite>();
    strip->setTouchable(false);
    auto texture = ResourceManager::am().getTexture(textureName);
    // An empty strip instead of null lets callers place the result without a check.
    if (!texture) return strip;
    for (int i = 0; i < CLOUD_COPIES; ++i) {
        auto cloud = std::make_shared<platform::Image>(texture);
        // With a texture 100 wide the copies start at 0, 99, 198 and so on, and ten of them span
        // 991.
        cloud->setX((texture->width() - 1) * i);
        strip->addChild(cloud);
    }
    if (flipped) strip->setScaleY(-1);
    return strip;
}

void GamePlayBackLayer::showSplitClouds(double windowHeight) {
    if (!topPannel) {
        topPannel = makeCloudStrip("gm/scroll_border_back_cloud");
        bottomPannel = makeCloudStrip("gm/scroll_border_back_cloud", true);
        addChild(topPannel);
        addChild(bottomPannel);
    }
    const double stageW = AppConfig::stageWidth(), stageH = AppConfig::stageHeight();
    // A stage 1000 high with a window of 701 gives trunc(149.5) = 149, so the strips meet the
    // window at 149 and 851.
    const double margin = std::trunc((stageH - windowHeight) / 2);
    for (const auto& strip : {topPannel, bottomPannel}) strip->setX(stageW / 2 - strip->width() / 2);
    topPannel->setY(margin);
    bottomPannel->setY(stageH - margin);
}

}  // namespace tozzle
