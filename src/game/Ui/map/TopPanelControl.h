#pragma once
// The panel at the top of the world map: the current player's lives with the time to the
// next life, coins and bars, over one panel image. Invisible areas over its parts open the
// buy-lives popup (only below full lives), the coin shop and the bar shop at the end of a
// touch. It follows the profile that was current when it was made and never changes it.
// Its pivot is the middle of the panel image's top edge.
#include <memory>

#include "platform/display/EventDispatcher.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace platform {
class TouchEvent;
}

namespace tozzle {

class UserProfile;

class TopPanelControl : public platform::Sprite {
public:
    static constexpr int MAX_COINS = 99999;
    static constexpr int MAX_CRYSTALS = 9999;
    static constexpr double COUNTDOWN_ROTATION = 0.13962;  // 8 degrees
    static constexpr double COUNTDOWN_FONT_SIZE = 50;

    TopPanelControl();

    const platform::ImagePtr& bg() const { return _bg; }
    void onChangeCoins();
    void onChangeCrystals();
    void dispose() override;

    // What the panel shows (tests and screenshots).
    const platform::ImagePtr& livesDigit() const { return _livesDigit; }
    const std::shared_ptr<platform::TextField>& countdown() const { return _countdown; }
    const std::shared_ptr<platform::Sprite>& coinCount() const { return _coins; }
    const std::shared_ptr<platform::Sprite>& barCount() const { return _bars; }
    const std::shared_ptr<platform::Quad>& coinsArea() const { return _coinsArea; }
    const std::shared_ptr<platform::Quad>& barsArea() const { return _barsArea; }
    const std::shared_ptr<platform::Quad>& livesArea() const { return _livesArea; }
    const std::shared_ptr<platform::Quad>& secondLivesArea() const { return _livesArea2; }

private:
    void onChangeLifeTime();
    void onTouch(platform::TouchEvent& event);
    // Replaces a digit batch with one for the value, centred on the spot (design units).
    void drawCount(std::shared_ptr<platform::Sprite>& batch, double value, int cap, double x, double y);
    std::shared_ptr<platform::Quad> addArea(double x, double y, double w, double h);

    std::weak_ptr<UserProfile> _profile;
    platform::Subscriptions _profileListeners;
    platform::ImagePtr _bg, _livesDigit;
    std::shared_ptr<platform::TextField> _countdown;
    std::shared_ptr<platform::Sprite> _coins, _bars;
    std::shared_ptr<platform::Quad> _coinsArea, _barsArea, _livesArea, _livesArea2;
    int _livesShown = -1;  // the number of lives last drawn
};

}  // namespace tozzle
