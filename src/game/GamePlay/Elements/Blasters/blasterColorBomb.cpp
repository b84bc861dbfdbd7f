/*
 * Collects the cells whose item matches the bomb's explodeColor, flies an arrow to each and hides
 * them together when the landing timer fires. createColorBomb() does the selection and the heads,
 * tweenColorBomb() adds tails, tweens and the timer, and land() works through the targets.
 * killTargets drives the hits and decides when the effect is over, while arrows_ only holds
 * pictures and their geometry.
 */
#include "game/GamePlay/Elements/Blasters/blasterColorBomb.h"

#include <cmath>

#include "game/Common/Resources/ResourceManager.h"
#include "game/Common/Utils/MathUtils.h"
#include "game/GamePlay/Actions/Destroy.h"
#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Elements/ItemSample.h"
#include "game/GamePlay/Grid.h"
#include "game/GamePlay/ItemsCons.h"
#include "game/Services/SoundService.h"
#include "platform/display/Juggler.h"

namespace tozzle {

std::shared_ptr<blasterColorBomb> blasterColorBomb::create(GridElement* cell) {
    if (!cell || !cell->Item()) return nullptr;
    auto bomb = std::make_shared<blasterColorBomb>(cell);
    Grid::getInstance()->sfxLayer->addChild(bomb);
    bomb->createColorBomb();
    return bomb;
}

blasterColorBomb::blasterColorBomb(GridElement* cell) : cell_(cell) { setTouchable(false); }

// Traced: r = 0 gives 1, r = 0.5 gives floor(3.0) + 1 = 4, r = 0.95 gives floor(5.25) + 1 = 6.
// Pictures 1 and 6 each cover a tenth of the range, the four between them a fifth.
int blasterColorBomb::headPicture(double r) { return 1 + static_cast<int>(std::floor(5 * r + 0.5)); }

void blasterColorBomb::createColorBomb() {
    auto self = std::static_pointer_cast<blasterColorBomb>(shared_from_this());
    auto grid = Grid::getInstance();
    SoundService::getInstance().play(SoundService::SND_COLOREXPL);
    Destroy::addBlaster(self);
    const auto& bombItem = cell_->Item();
    const int colour = bombItem->explodeColor;
    // Colour alone selects among the items in view that are not transforming; unlike the bomb and
    // line effects, this asks neither visible() nor unkilled().
    for (const auto& cell : grid->gridCeils) {
        const auto& item = cell->Item();
        if (cell.get() == cell_ || !item || !ItemsCons::inActiveZone(cell.get()) || item->onTransform ||
            item->itemType != colour)
            continue;
        killTargets.push_back(cell.get());
    }
    for (GridElement* target : killTargets) {
        Arrow arrow{nullptr, nullptr, target, 0, target->_xTexture - cell_->_xTexture, target->_yTexture - cell_->_yTexture};
        arrow.angle = MathUtils::getAngleDeg(cell_->_xTexture, cell_->_yTexture, target->_xTexture, target->_yTexture);
        const int picture = headPicture(MathUtils::randomFraction());
        if (auto texture = ResourceManager::am().getTexture("item_1001/item_1001_explosion_" + std::to_string(picture))) {
            arrow.head = std::make_shared<platform::Image>(texture);
            arrow.head->alignPivot();
            addChild(arrow.head);
        }
        // Stored even without a head; tweenColorBomb() skips such an arrow, and its target is
        // still hit through killTargets.
        arrows_.push_back(arrow);
    }
    alignPivot();
    const double half = grid->gridCeilSize / 2;
    setPosition(cell_->_xTexture + half, cell_->_yTexture + half);
    for (auto& arrow : arrows_)
        if (arrow.head) arrow.head->setRotation(MathUtils::toRadians(arrow.angle - 90));
    tweenColorBomb();
    grid->badabum();
    bombItem->explodeColor = 0;
    Destroy::hide({cell_}, Destroy::SELECT, true);
    // tweenColorBomb() set no timer in this case, so nothing else would end the effect.
    if (killTargets.empty()) finish();
}

void blasterColorBomb::tweenColorBomb() {
    if (killTargets.empty()) return;
    auto grid = Grid::getInstance();
    auto tailTexture = ResourceManager::am().getTexture("arrow_tail");
    const double originX = pivotX(), originY = pivotY();
    for (auto& arrow : arrows_) {
        if (!arrow.head) continue;
        if (tailTexture) {
            arrow.tail = std::make_shared<platform::Image>(tailTexture);
            // Pivot at the left end, middle height: the tail stays attached to the head while its
            // horizontal scale grows from 0 to 1 with the tween's progress.
            arrow.tail->setPivotY(arrow.tail->height() / 2);
            arrow.tail->setScaleX(0);
            addChildAt(arrow.tail, 0);  // under all heads
        }
        arrow.head->setPosition(originX, originY);
        auto tween = grid->gameplayJuggler->tween(arrow.head, colorBombSpeed);
        tween->moveTo(originX + arrow.toX, originY + arrow.toY);
        platform::Image* head = arrow.head.get();
        platform::Image* tail = arrow.tail.get();
        GridElement* target = arrow.target;
        const double angle = arrow.angle;
        tween->setOnUpdate([head, tail, target, angle](platform::Tween& t) {
            if (tail) {
                tail->setPosition(head->x(), head->y());
                tail->setRotation(MathUtils::toRadians(angle - 90));
                tail->setScaleX(t.progress());
            }
            if (target->Item() && !target->Item()->visible()) {
                head->setVisible(false);
                if (tail) tail->setVisible(false);
            }
        });
    }
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    landing_ = grid->gameplayJuggler->delayCall(
        [weak] {
            if (auto self = std::static_pointer_cast<blasterColorBomb>(weak.lock())) self->land();
        },
        colorBombSpeed);
}

bool blasterColorBomb::ifAllKilled() const {
    for (GridElement* cell : killTargets)
        if (cell->Item() && cell->Item()->visible()) return true;
    return false;
}

void blasterColorBomb::land() {
    auto keep = shared_from_this();
    const auto targets = killTargets;
    for (GridElement* target : targets) {
        if (!Grid::currentInstance()) return;
        auto item = target->Item();
        if (item && item->onTransform) {
            // An item that began to transform during the flight is spared, and must leave the list
            // or its visible item would keep ifAllKilled() true.
            killTargets.erase(std::remove(killTargets.begin(), killTargets.end(), target), killTargets.end());
        } else if (item) {
            Destroy::hide({target}, Destroy::BLASTER);
            if (!item->blaster.empty()) Destroy::createNewBlaster(target);
        }
        // ifAllKilled() returns false once no target is visible, which ends the effect. After that
        // each remaining landing calls finish() again, for the sake of the restart of the pass.
        if (finished_ || !ifAllKilled()) finish();
    }
    // Covers targets that are still visible after their landing: the effect ends with the loop in
    // any case.
    if (!finished_) finish();
}

void blasterColorBomb::dispose() {
    arrows_.clear();
    LandingBlaster::dispose();
}

}  // namespace tozzle
