/*
 * Builds the lose panel from the board's goal counters and handles the two ways out of it. The
 * constructor adds the parts in an order that matters, since later ones take their places from
 * earlier ones, and leaves the notice flat and transparent until open() runs. The close button
 * shrinks the notice, after which hideCallback removes it and schedules the board's exit. A paid
 * offer goes to onBuyMoves instead, which hands the board its moves and shrinks the notice without
 * that exit.
 */
#include "game/Ui/gameplay/gameNotification/notificationLoseGame.h"

#include <cmath>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Resources/ResourceManager.h"
#include "game/Common/Utils/BuildImage.h"
#include "game/Common/Utils/CustomButton.h"
#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Grid.h"
#include "game/GamePlay/GridData.h"
#include "game/Services/Locale.h"
#include "game/Services/ProductService.h"
#include "game/Services/SoundService.h"
#include "game/Services/purchase/purchaseInfo.h"
#include "game/Ui/gameplay/gameNotification/notificationLoseGoBlock.h"
#include "platform/display/TouchEvent.h"

namespace tozzle {

notificationLoseGame::notificationLoseGame() {
    auto g = grid();
    if (g) {
        g->unselectAll();
        for (const auto& cell : g->gridCeils) cell->setSelectable(true);
    }
    auto panel = ResourceManager::am().getTexture("go_pannel");
    // The panel is sized from the goal tile's plate: a plate 200 wide gives 520 by 416. Without
    // that picture both are zero and no background is built.
    const int w = static_cast<int>(2.6 * (panel ? panel->width() : 0));
    const int h = static_cast<int>(0.8 * w);
    notificationBoddy = std::make_shared<platform::Sprite>();
    if (w > 0 && h > 0) _bgImage = BuildImage::build(w, h, "pop/pop_gr2");
    if (_bgImage) notificationBoddy->addChild(_bgImage);
    addChild(notificationBoddy);

    auto title = centredLabel(minW() - scaled(TITLE_MARGIN), Locale::getText("notificationLoseGame/title"), TITLE_SIZE);
    title->setPosition(w / 2.0, title->height());
    _lbTop = title;
    addChild(_lbTop);

    // The pivot is taken while just the panel and title are in place, so the girl and the buttons
    // added below do not shift the centre.
    alignPivot();
    setPosition(AppConfig::stageWidth() / 2, AppConfig::stageHeight() / 2);
    setScaleY(0);
    setAlpha(0);

    addClooseButon();
    addGirl();
    addGoBlocks();
    addBuyMovesBlock();

    // The width is measured in the notice's own coordinates, so the flat scale set above does not
    // matter. A build 1250 wide on a shorter stage side of 1000 gives 0.8: x takes it now, and
    // open() uses it as the target for y, which keeps the proportions.
    const double m = minW();
    const double built = getBounds(this).width;
    if (built > m && built > 0) {
        _openScale = m / built;
        setScaleX(_openScale);
    }
}

// Kept apart from the constructor because shared_from_this works only once a shared_ptr owns the
// notice. The callback captures a weak pointer, as the notice holds the tween and a strong one
// could keep both alive.
void notificationLoseGame::open() {
    std::weak_ptr<notificationLoseGame> self = std::static_pointer_cast<notificationLoseGame>(shared_from_this());
    showNotification([self] {
        if (auto s = self.lock()) s->showCallback();
    }, _openScale);
}

void notificationLoseGame::addClooseButon() {
    auto texture = ResourceManager::am().getTexture("pop/btn_exit2");
    // Without its picture there is no button, and closeButton stays null; onTouch checks for that.
    if (!texture) return;
    closeButton = std::make_shared<CustomButton>(texture, "", nullptr, SoundService::SND_CLICK_V2);
    closeButton->setPivotX(closeButton->width() / 2);
    closeButton->setPivotY(closeButton->height() / 2);
    closeButton->setPosition(notificationBoddy->width() - closeButton->width() - scaled(BUTTON_MARGIN),
                             closeButton->height() + scaled(BUTTON_MARGIN));
    closeButton->addEventListener(platform::TouchEvent::TOUCH, [this](platform::Event& e) { onTouch(e); });
    addChild(closeButton);
}

void notificationLoseGame::addGirl() {
    auto texture = ResourceManager::am().getTexture("girl_crying");
    if (!texture) return;
    auto girl = std::make_shared<platform::Image>(texture);
    // Pivoted at her feet, the girl stands slightly outside the panel's lower left corner.
    girl->setPivotY(girl->height());
    girl->setPosition(-scaled(GIRL_OFFSET), notificationBoddy->height() + scaled(GIRL_OFFSET));
    addChild(girl);
}

// Collects the tiles first and places them afterwards, because the start of the column depends on
// how many there are. The score tile is always present; the others appear only for goals the level
// sets.
void notificationLoseGame::addGoBlocks() {
    auto g = grid();
    if (!g) return;
    const auto& d = *g->gridData;
    auto ratio = [](int have, int goal) { return std::to_string(have) + "/" + std::to_string(goal); };
    struct Tile {
        std::string icon, text;
        bool done;
    };
    std::vector<Tile> tiles;
    // The first score threshold is the goal. A level without thresholds shows 0, which any score
    // from zero up meets.
    const int s1 = d.scores.empty() ? 0 : static_cast<int>(GridData::toNumber(d.scores[0]));
    tiles.push_back({"icons/points_icon", std::to_string(s1), d.points() >= s1});
    if (d.goalBreakKeys() != 0)
        tiles.push_back({"icons/keys_icon", ratio(d.breakKeys(), d.goalBreakKeys()), d.breakKeys() >= d.goalBreakKeys()});
    if (d.goalBreakGrass() > 0)
        tiles.push_back({"icons/garass_icon", ratio(d.breakGrass(), d.goalBreakGrass()), d.breakGrass() >= d.goalBreakGrass()});
    if (d.goalBreakWall() > 0)
        tiles.push_back({"icons/stone_icon", ratio(d.breakWalls(), d.goalBreakWall()), d.breakWalls() >= d.goalBreakWall()});
    if (d.goalWateringTrees() > 0)
        tiles.push_back({"icons/watering_can_icon", ratio(d.wateringTrees(), d.goalWateringTrees()),
                         d.wateringTrees() >= d.goalWateringTrees()});

    // A lone tile starts one title height lower than a column does.
    const double f = tiles.size() == 1 ? 2.5 : 1.5;
    double X = 0, t = 0;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        auto tile = std::make_shared<notificationLoseGoBlock>(tiles[i].icon, tiles[i].text, tiles[i].done);
        tile->alignPivot();
        // The first tile fixes x for the whole column, so the tiles line up by their centres.
        if (i == 0) X = std::trunc(notificationBoddy->width() - tile->width() / 2 - scaled(TILE_RIGHT));
        t = tile->height();
        // The title's y equals its height, so for a title 100 high a column starts at 200 + 150 =
        // 350. Tiles 90 high then follow every 120, at 350, 470 and 590.
        tile->setPosition(X, 2 * _lbTop->y() + _lbTop->height() * f + i * (t + t / 3));
        addChild(tile);
        blocksArray.push_back(tile);
    }
}

void notificationLoseGame::addBuyMovesBlock() {
    // The price may be absent. The button is still shown then, with an empty price label, and
    // onTouch ignores taps on it.
    priceData_ = ProductService::getPrice(ProductService::getProducts(ProductService::PR_MOVES_5));
    auto texture = ResourceManager::am().getTexture("pop/btn_0");
    if (!texture) return;
    buyMoves = std::make_shared<CustomButton>(texture, Locale::getText("notificationLoseGame/btn_buy_moves"), nullptr,
                                              SoundService::SND_CLICK_V2);
    buyMoves->setPivotX(buyMoves->width() / 2);
    buyMoves->setPivotY(buyMoves->height() / 2);
    // The button stands under the tile column, so addGoBlocks must have run before.
    buyMoves->setPosition(blocksArray.empty() ? 0 : blocksArray.front()->x(),
                          notificationBoddy->height() - 2 * buyMoves->height());
    buyMoves->addEventListener(platform::TouchEvent::TOUCH, [this](platform::Event& e) { onTouch(e); });
    addChild(buyMoves);

    auto sunIcon = centredPicture("sun_icon");
    sunIcon->setPosition(buyMoves->x() + buyMoves->width() / 2, buyMoves->y());
    addChild(sunIcon);
    auto gold = centredPicture("gold_icon");
    gold->setPosition(buyMoves->x(), buyMoves->y() + 1.2 * buyMoves->height());
    addChild(gold);
    // The box starts 1 wide and grows in both directions to fit the price.
    auto price = centredLabel(1, priceData_ ? priceData_->amount : "", PRICE_SIZE,
                              platform::TextFieldAutoSize::BothDirections);
    price->setPosition(gold->x() + gold->width(), gold->y() - gold->height() / 5);
    addChild(price);
    // The price was placed relative to the coin, so both now move left by the same third of the
    // coin's width to sit more evenly under the button.
    gold->setX(gold->x() - gold->width() / 3);
    price->setX(price->x() - gold->width() / 3);
}

// Serves both buttons. Once closing has begun every further touch is ignored, so the close
// animation is not restarted and no purchase can begin during it.
void notificationLoseGame::onTouch(platform::Event& event) {
    auto* touches = dynamic_cast<platform::TouchEvent*>(&event);
    if (!touches || _closing) return;
    if (closeButton && touches->getTouch(closeButton.get(), platform::TouchPhase::Ended)) {
        _closing = true;
        std::weak_ptr<notificationLoseGame> self = std::static_pointer_cast<notificationLoseGame>(shared_from_this());
        hideNotification([self] {
            if (auto s = self.lock()) s->hideCallback();
        });
        return;
    }
    if (buyMoves && touches->getTouch(buyMoves.get(), platform::TouchPhase::Ended)) {
        // Only the end of a touch that began on the button buys: one purchase per tap.
        if (!priceData_ || _bought) return;
        auto g = grid();
        // The purchase may finish after the notice is gone, so its callback holds the notice
        // weakly.
        std::weak_ptr<notificationLoseGame> self = std::static_pointer_cast<notificationLoseGame>(shared_from_this());
        purchaseInfo info;
        info.location = "notificationLoseGame";
        if (g) info.level = g->gridData->levelId();
        // The done callback comes only after a paid purchase; an unpaid one leaves the
        // notice open for another try.
        ProductService::getInstance().purchaseItem(priceData_->prodId, priceData_->discId, nullptr, [self] {
            if (auto s = self.lock(); s && !s->isDisposed()) s->onBuyMoves();
        }, info);
    }
}

// Runs once per notice: a repeated done callback stops at _bought. With no board it returns before
// setting the flag.
void notificationLoseGame::onBuyMoves() {
    if (_bought) return;
    auto g = grid();
    if (!g) return;
    _bought = true;
    // The moves left are set to five, while extra_moves adds up over purchases: a second one on
    // the same board raises it by five more.
    g->gridData->setMoves(MOVES);
    g->extra_moves += MOVES;
    g->END_GAME = false;
    setTouchable(false);
    // No callback is passed, so hideCallback does not run and the level is not ended.
    hideNotification();
}

void notificationLoseGame::hideCallback() {
    // The board is fetched before the notice is removed, as its clock is still needed for the
    // delayed exit.
    auto g = grid();
    removeFromParent(true);
    if (!g || !g->gameplayJuggler) return;
    // The delayed call captures nothing and looks the board up again when it fires, since the
    // notice is disposed by then and the board may be gone too.
    g->gameplayJuggler->delayCall([] {
        if (auto board = Grid::currentInstance()) board->onExit("no_moves");
    }, EXIT_DELAY);
}

}  // namespace tozzle
