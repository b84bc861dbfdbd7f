#pragma once
// The level screen under the board: a background that covers the stage in both view modes
// and, for a board taller than 9 rows, the back pair of cloud strips along the window's
// edges. It takes no touches.
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

namespace tozzle {

class GamePlayBackLayer : public platform::Sprite {
public:
    static constexpr int CLOUD_COPIES = 10;

    GamePlayBackLayer();
    ~GamePlayBackLayer() override;

    // Shows and places the back cloud strips for a window of that height (stage units).
    void showSplitClouds(double windowHeight);

    // A strip of copies of one cloud image side by side, each overlapping the one before by
    // one stage unit; it takes no touches. A flipped strip shows the clouds upside down and
    // extends upwards from its position. Also used by the front layer.
    static platform::SpritePtr makeCloudStrip(const std::string& textureName, bool flipped = false);

    platform::ImagePtr bgImg;  // "gm/bg" stretched to a square of the longer stage side; none without it
    platform::SpritePtr topPannel, bottomPannel;
};

}  // namespace tozzle
