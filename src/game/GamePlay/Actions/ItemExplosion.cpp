/*
 * Plays a one-shot burst over a cell. The factory picks frames from the cell's item, then a second
 * step puts the clip on the effects layer and hands it to the board's juggler, which advances it.
 * Either the clip's own completion or a growth tween ends the burst, depending on the item. Both
 * endings lead to one handler that takes the clip off the juggler and the layer.
 */
#include "game/GamePlay/Actions/ItemExplosion.h"

#include <numbers>

#include "game/Common/Resources/ResourceManager.h"
#include "game/Common/Utils/MathUtils.h"
#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Elements/ItemSample.h"
#include "game/GamePlay/Grid.h"
#include "game/GamePlay/ItemsCons.h"
#include "game/Services/SoundService.h"
#include "platform/display/Juggler.h"
#include "platform/display/Transitions.h"

namespace tozzle {

bool ItemExplosion::ifIce(const GridElement* cell) {
    return cell && cell->Item() && cell->Item()->itemModification == "i";
}

std::shared_ptr<ItemExplosion> ItemExplosion::create(GridElement* cell, double delay) {
    const auto& item = cell ? cell->Item() : nullptr;
    if (!item) return nullptr;
    SoundService::getInstance().play(SoundService::SND_EL_DISAPPEAR);
    const std::string prefix = ifIce(cell) ? "modifications/ice/explosion/explode_"
                                           : "item_" + std::to_string(item->itemType) + "/explosion/explode_";
    auto frames = ResourceManager::am().getTextures(prefix);
    if (frames.empty()) return nullptr;
    auto clip = std::make_shared<ItemExplosion>(std::move(frames));
    // A separate step from construction, because start calls shared_from_this, which needs an
    // owning shared_ptr to exist already.
    clip->start(cell, delay);
    return clip;
}

ItemExplosion::ItemExplosion(std::vector<platform::TexturePtr> frames) : platform::MovieClip(std::move(frames), FPS) {
    setLoop(false);
    setTouchable(false);
}

void ItemExplosion::start(GridElement* cell, double delay) {
    auto grid = Grid::getInstance();
    const int type = cell->Item()->itemType;
    const bool ice = ifIce(cell);
    const double half = grid->gridCeilSize / 2;
    // Measured before setScale below, so the pivot is half the unscaled size and the burst stays
    // centred on the cell.
    setPivotX(width() / 2);
    setPivotY(height() / 2);
    setPosition(cell->_xTexture + half, cell->_yTexture + half);
    setScale(2);
    if (ice) setRotation(MathUtils::toRadians(360 * MathUtils::randomFraction()));
    grid->sfxLayer->addChild(shared_from_this());
    auto self = std::static_pointer_cast<ItemExplosion>(shared_from_this());
    grid->gameplayJuggler->add(self);

    // These bursts keep double size and begin at once; the delay is not used here.
    if (type == ItemsCons::STONE_WALL || type == ItemsCons::BOX || ice) {
        std::weak_ptr<ItemExplosion> weak = self;
        addEventListener(platform::Event::COMPLETE, [weak](platform::Event&) {
            if (auto clip = weak.lock()) clip->movieCompletedHandler();
        });
        return;
    }
    setScale(0.5);
    setRotation(MathUtils::toRadians(180 * MathUtils::randomFraction()));
    // The tween, not the frame count, sets the lifetime: with a delay of 0.1 the handler runs 0.4
    // s after the start.
    auto tween = grid->gameplayJuggler->tween(self, GROW_TIME, &platform::Transitions::easeInOutBack);
    tween->scaleTo(0.8).setDelay(delay);
    std::weak_ptr<ItemExplosion> weak = self;
    tween->setOnComplete([weak] {
        if (auto clip = weak.lock()) clip->movieCompletedHandler();
    });
}

void ItemExplosion::movieCompletedHandler() {
    if (isDisposed()) return;
    // Leaving the juggler and the parent may drop the last owners, so this reference keeps the
    // clip alive until the handler returns.
    auto keep = shared_from_this();
    if (auto grid = Grid::currentInstance(); grid && grid->gameplayJuggler)
        grid->gameplayJuggler->remove(std::static_pointer_cast<ItemExplosion>(keep));
    removeFromParent(true);
}

}  // namespace tozzle
