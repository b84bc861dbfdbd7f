#include "game/Ui/gameplay/GamePlayBackLayer.h"

#include <algorithm>
#include <cmath>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Resources/ResourceManager.h"

namespace tozzle {

GamePlayBackLayer::GamePlayBackLayer() {
    setTouchable(false);
    const double side = std::max(AppConfig::stageWidth(), AppConfig::stageHeight());
    bgImg = std::make_shared<platform::Sprite>();
    if (auto texture = ResourceManager::am().getTexture("gm/bg")) {
        // Stretched in tiles: SDL's software renderer (headless runs, screenshots) draws one
        // large stretched picture wrongly and can read past its atlas; small stretches draw
        // right, and on a GPU the tiles join without a seam.
        const double w = texture->width() / BG_TILES, h = texture->height() / BG_TILES;
        const double kx = side / texture->width(), ky = side / texture->height();
        for (int i = 0; i < BG_TILES; ++i)
            for (int j = 0; j < BG_TILES; ++j) {
                auto tile = std::make_shared<platform::Image>(platform::Texture::fromRegion(texture, {i * w, j * h, w, h}));
                tile->setScaleX(kx);
                tile->setScaleY(ky);
                tile->setPosition(i * w * kx, j * h * ky);
                bgImg->addChild(tile);
            }
    }
    addChild(bgImg);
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
    if (!texture) return strip;
    for (int i = 0; i < CLOUD_COPIES; ++i) {
        auto cloud = std::make_shared<platform::Image>(texture);
        cloud->setX((texture->width() - 1) * i);
        if (flipped) {
            // Upside down through the texture coordinates. SDL's software renderer turns an
            // upright flipped rectangle into a flipped blit that can read past the picture; a
            // turn too small to see keeps it on its triangle path.
            cloud->setTexCoords(0, 0, 1);
            cloud->setTexCoords(1, 1, 1);
            cloud->setTexCoords(2, 0, 0);
            cloud->setTexCoords(3, 1, 0);
            cloud->setY(-texture->height());
            cloud->setRotation(FLIP_NUDGE);
        }
        strip->addChild(cloud);
    }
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
    const double margin = std::trunc((stageH - windowHeight) / 2);
    for (const auto& strip : {topPannel, bottomPannel}) strip->setX(stageW / 2 - strip->width() / 2);
    topPannel->setY(margin);
    bottomPannel->setY(stageH - margin);
}

}  // namespace tozzle
