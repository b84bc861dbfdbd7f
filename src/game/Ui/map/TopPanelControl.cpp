/*
 * Builds the panel image, the lives picture, the countdown and the hit areas once, then draws the
 * profile's values and redraws them on its change events. Child order matters: the digit batches
 * are slipped in just below the first hit area, so the areas must exist before the first draw. The
 * profile is held weakly, and each handler locks it anew and copes with its absence.
 */
#include "game/Ui/map/TopPanelControl.h"

#include <cmath>
#include <cstdio>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Popups/DialogText.h"
#include "game/Common/Preloader/SceneTexture.h"
#include "game/Common/Resources/ResourceManager.h"
#include "game/Common/Utils/DigitImages.h"
#include "game/Services/DataService.h"
#include "game/Services/purchase/ShopPopups.h"
#include "game/profiles/UserProfile.h"
#include "platform/display/TouchEvent.h"

namespace tozzle {

namespace {
// Scales a design length to the loaded resources; the result is a whole number.
int units(double designUnits) { return AppConfig::resourceSize().scaleFactorMultiplier(designUnits); }

// Whole minutes and seconds, each with two digits: "29:59".
std::string countdownText(double seconds) {
    // NaN and negative times count as 0, because converting NaN to an integer is undefined.
    // Fractions are dropped and hours are not split off: 1799.9 gives "29:59" and 3600 gives
    // "60:00".
    const long long whole = std::isnan(seconds) || seconds < 0 ? 0 : static_cast<long long>(std::floor(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", whole / 60, whole % 60);
    return text;
}
}  // namespace

TopPanelControl::TopPanelControl() {
    _bg = std::make_shared<platform::Image>(SceneTexture::get("mp/panel"));
    _bg->setTouchable(false);
    addChild(_bg);
    setPivotX(std::trunc(_bg->width() / 2));
    setPivotY(0);

    _livesDigit = std::make_shared<platform::Image>(SceneTexture::get("mp/num0/0"));
    _livesDigit->setTouchable(false);
    _livesDigit->setPosition(units(138), units(44));
    addChild(_livesDigit);

    _countdown = DialogText::plain("00:00", COUNTDOWN_FONT_SIZE, units(136), units(80));
    _countdown->setPosition(units(340), units(134));
    _countdown->setRotation(COUNTDOWN_ROTATION);
    addChild(_countdown);

    _coinsArea = addArea(1140, 80, 150, 150);
    _barsArea = addArea(626, 86, 150, 150);
    _livesArea = addArea(320, 112, 200, 120);
    // Tilted by the same angle as the countdown text it covers.
    _livesArea->setRotation(COUNTDOWN_ROTATION);
    _livesArea2 = addArea(120, 20, 220, 220);

    auto profile = DataService::refProfile();
    _profile = profile;
    // These first calls fill the panel without waiting for an event. They come after the areas,
    // since drawCount looks up the index of _coinsArea.
    onChangeCoins();
    onChangeCrystals();
    onChangeLifeTime();
    if (profile) {
        // The handlers capture this, so their subscriptions are collected for dispose to end.
        _profileListeners.add(profile->addEventListener(UserProfile::CHANGED_LIVES_TIME, [this](platform::Event&) { onChangeLifeTime(); }));
        _profileListeners.add(profile->addEventListener(UserProfile::CHANGED_COINS, [this](platform::Event&) { onChangeCoins(); }));
        _profileListeners.add(profile->addEventListener(UserProfile::CHANGED_CRYSTALS, [this](platform::Event&) { onChangeCrystals(); }));
    }
    addEventListener(platform::TouchEvent::TOUCH,
                     [this](platform::Event& e) { onTouch(static_cast<platform::TouchEvent&>(e)); });
}

std::shared_ptr<platform::Quad> TopPanelControl::addArea(double x, double y, double w, double h) {
    auto area = std::make_shared<platform::Quad>(units(w), units(h));
    area->setAlpha(0);
    area->setPosition(units(x), units(y));
    addChild(area);
    return area;
}

// The batch parameter is the member itself, _coins or _bars, so the new sprite replaces the old
// one in place; it is null on the first call. The cap limits the drawn number only, not the
// profile's value.
void TopPanelControl::drawCount(std::shared_ptr<platform::Sprite>& batch, double value, int cap, double x, double y) {
    if (batch) batch->removeFromParent(true);
    batch = DigitImages::make("com/num1/", DigitImages::clamped(value, cap));
    batch->setPosition(units(x), units(y));
    // Under the hit areas, so a tap on the digits reaches them.
    addChildAt(batch, getChildIndex(_coinsArea.get()));
}

void TopPanelControl::onChangeCoins() {
    auto profile = _profile.lock();
    drawCount(_coins, profile ? profile->ingameCoins() : 0, MAX_COINS, 1332, 50);
}

void TopPanelControl::onChangeCrystals() {
    auto profile = _profile.lock();
    drawCount(_bars, profile ? profile->ingameCrystals() : 0, MAX_CRYSTALS, 752, 50);
}

void TopPanelControl::onChangeLifeTime() {
    auto profile = _profile.lock();
    // Without a profile the lives and countdown keep what they last showed, while the coin and bar
    // counts fall back to 0.
    if (!profile) return;
    _countdown->setText(countdownText(profile->newLivesTime()));
    const int lives = static_cast<int>(DigitImages::clamped(profile->lives(), 1000000));
    // Only the picture is skipped when the number is unchanged; the countdown above has already
    // been refreshed. The initial -1 keeps a first value of 0 from passing as already drawn.
    if (lives == _livesShown) return;
    // A missing picture keeps the old one; the asset manager reports the name.
    if (auto texture = ResourceManager::am().getTexture("mp/num0/" + std::to_string(lives))) _livesDigit->setTexture(texture);
    // Recorded even when the picture was missing, so the lookup is not repeated until the number
    // changes.
    _livesShown = lives;
}

void TopPanelControl::onTouch(platform::TouchEvent& event) {
    auto endsOn = [&](const std::shared_ptr<platform::Quad>& area) {
        return event.getTouch(area.get(), platform::TouchPhase::Ended) != nullptr;
    };
    // Both lives areas act alike. At full lives the touch ends here without a popup.
    if (endsOn(_livesArea) || endsOn(_livesArea2)) {
        auto profile = _profile.lock();
        if (profile && profile->lives() < AppConfig::MAX_LIVES) ShopPopups::openBuyLives();
    } else if (endsOn(_coinsArea)) {
        ShopPopups::openBuyCoins();
    } else if (endsOn(_barsArea)) {
        ShopPopups::openBuyBars();
    }
}

void TopPanelControl::dispose() {
    Sprite::dispose();
    _profileListeners.removeAll();
}

}  // namespace tozzle
