/*
 * Picks the neighbours to hit, sends one arrow picture towards each and hides them when a single
 * delayed call fires. start() fixes killTargets and hides the bomb's own cell, tweenBomb() sets
 * the flights and the timer, and land() does the actual hiding. The pictures carry no game logic:
 * without a texture the timer still runs and the targets are still hit.
 */
#include "game/GamePlay/Elements/Blasters/blasterBomb.h"

#include "game/Common/Resources/ResourceManager.h"
#include "game/Common/Utils/MathUtils.h"
#include "game/GamePlay/Actions/Destroy.h"
#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Elements/ItemSample.h"
#include "game/GamePlay/Grid.h"
#include "game/GamePlay/ItemsCons.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"

namespace tozzle {

std::shared_ptr<blasterBomb> blasterBomb::create(GridElement* cell) {
    if (!cell || !cell->Item()) return nullptr;
    auto bomb = std::make_shared<blasterBomb>(cell);
    Grid::getInstance()->sfxLayer->addChild(bomb);
    bomb->start();
    return bomb;
}

blasterBomb::blasterBomb(GridElement* cell) : crossTarget(cell) { setTouchable(false); }

void blasterBomb::start() {
    auto self = std::static_pointer_cast<blasterBomb>(shared_from_this());
    const std::string folder = "item_" + std::to_string(crossTarget->Item()->itemType);
    Destroy::addBlaster(self);
    Destroy::hide({crossTarget}, Destroy::SELECT, true);
    for (GridElement* n : crossTarget->neighbors) {
        const auto& item = n->Item();
        if (item && item->visible() && !item->onTransform && !ItemsCons::unkilled(item->itemType)) killTargets.push_back(n);
    }
    if (killTargets.empty()) {
        finish();
        return;
    }
    auto grid = Grid::getInstance();
    for (GridElement* target : killTargets) {
        auto texture = ResourceManager::am().getTexture(folder + "/" + folder + "_explosion_arrow");
        if (!texture) continue;
        auto head = std::make_shared<platform::Image>(texture);
        head->alignPivot();
        head->setRotation(MathUtils::toRadians(MathUtils::getAngleDeg(crossTarget->_xTexture, crossTarget->_yTexture,
                                                                      target->_xTexture, target->_yTexture) -
                                               90));
        addChild(head);
    }
    // The heads still sit at the local origin here, so this pivot becomes the common starting
    // point that tweenBomb() reads back.
    alignPivot();
    const double half = grid->gridCeilSize / 2;
    setPosition(crossTarget->_xTexture + half, crossTarget->_yTexture + half);
    tweenBomb();
}

void blasterBomb::tweenBomb() {
    auto grid = Grid::getInstance();
    const double originX = pivotX(), originY = pivotY();
    int index = 0;
    // Pairs children with targets by index. This holds because the heads are the only children,
    // are added in target order and share one texture name, so either all of them exist or none.
    for (const auto& child : children()) {
        if (index >= static_cast<int>(killTargets.size())) break;
        GridElement* target = killTargets[index++];
        child->setPosition(originX, originY);
        auto tween = grid->gameplayJuggler->tween(child, bombSpeed);
        tween->moveTo(originX + target->_xTexture - crossTarget->_xTexture, originY + target->_yTexture - crossTarget->_yTexture);
        platform::DisplayObject* head = child.get();
        tween->setOnUpdate([head, target] {
            // Hidden by something else on the way: the arrow goes too.
            if (target->Item() && !target->Item()->visible()) head->setVisible(false);
        });
    }
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    landing_ = grid->gameplayJuggler->delayCall(
        [weak] {
            if (auto self = std::static_pointer_cast<blasterBomb>(weak.lock())) self->land();
        },
        bombSpeed);
}

// keep and the copied list let the loop go on after the first finish() has taken the effect off
// the layer. With three targets finish() runs three times: one teardown, three restarts of the
// pass.
void blasterBomb::land() {
    auto keep = shared_from_this();
    const auto targets = killTargets;  // the effect is freed by the first landing
    for (GridElement* target : targets) {
        // Hiding, firing or resuming can end the board, and the remaining cell pointers must not
        // be touched after that.
        if (!Grid::currentInstance()) return;
        // Held by value, so its blaster kind can still be read after the hide.
        auto item = target->Item();
        if (item && item->visible() && !item->onTransform) {
            Destroy::hide({target}, Destroy::BLASTER);
            if (!item->blaster.empty()) Destroy::createNewBlaster(target);
        }
        finish();
    }
}

}  // namespace tozzle
