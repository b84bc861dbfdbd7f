/*
 * Keeps a few idle clips going on the running board. The cycle is closed: start tops up each
 * category, runAnimation books delayed starts on the gameplay juggler, startItemAnimation plays a
 * clip, and the clip's COMPLETE event ends it and calls start again. The limit rests on state held
 * by the cells, since a cell counts while it has an itemAnimation or a non-zero delayAnimation.
 * Delayed calls and listeners hold the cell weakly and check isDisposed, because the cell may be
 * gone by the time they run.
 */
#include "game/GamePlay/ItemsAnimation.h"

#include <vector>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Resources/ResourceManager.h"
#include "game/Common/Utils/MathUtils.h"
#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Elements/ItemSample.h"
#include "game/GamePlay/Grid.h"
#include "game/GamePlay/ItemsCons.h"
#include "game/GamePlay/RemoveManager.h"
#include "platform/display/Event.h"
#include "platform/display/MovieClip.h"

namespace tozzle {

namespace {

constexpr double BOMB_SHIFT = 2;  // design units left and down for a colour bomb's clip
constexpr double EYE_LEFT = 5;    // design units left of the key's origin
constexpr double EYE_UP = 11;     // design units above it

double scaled(double designUnits) { return AppConfig::resourceSize().scaleFactorMultiplier(designUnits); }

bool isExtraType(int type) { return type == ItemsCons::KEY || type == ItemsCons::COLOR_BOMB; }

// What a cell counts for while its clip plays or waits.
bool countsFor(const GridElement& cell, const std::string& category) {
    // An empty cell is not extra, so a pending cell that has lost its item counts towards the
    // colour items.
    const bool extra = cell.Item() && isExtraType(cell.Item()->itemType);
    return category == ItemsAnimation::EXTRA ? extra : !extra;
}

// The item may play a clip of this category.
bool fits(int type, const std::string& category) {
    // Walls (1003) and boxes (1004) fit neither category and are not picked.
    return category == ItemsAnimation::EXTRA ? isExtraType(type) : type < 1000;
}

}  // namespace

ItemsAnimation& ItemsAnimation::getInstance() {
    static ItemsAnimation instance;
    return instance;
}

void ItemsAnimation::start() {
    runAnimation(SAMPLE_ITEMS);
    runAnimation(EXTRA);
}

void ItemsAnimation::runAnimation(const std::string& category) {
    auto grid = Grid::currentInstance();
    if (!grid || !grid->gameplayJuggler) return;
    const int n = getAnimationCounter(category);
    if (n > _maxAnimationCounter) return;
    // n is read once before the loop: with one cell counted, two more starts are booked.
    for (int i = 0; i < _maxAnimationCounter - n; ++i) {
        // A fraction of 0.25 gives 1 + 4 * 0.25 = 2 seconds.
        const double delay = MIN_DELAY + (MAX_DELAY - MIN_DELAY) * MathUtils::randomFraction();
        GridElement* cell = getItemForAnimation(category);
        if (!cell) return;
        // From here the cell counts as pending, so another top-up during the wait does not book
        // beyond the limit.
        cell->delayAnimation = delay;
        std::weak_ptr<platform::DisplayObject> weakCell = cell->weak();
        grid->gameplayJuggler->delayCall(
            [weakCell] {
                if (auto c = weakCell.lock(); c && !c->isDisposed())
                    ItemsAnimation::getInstance().startItemAnimation(static_cast<GridElement*>(c.get()));
            },
            delay);
    }
}

// Gathers the resting cells first and draws once among them, so each candidate has the same
// chance. Items with a blaster or a modification are left out, as are cells of the current chain.
GridElement* ItemsAnimation::getItemForAnimation(const std::string& category) const {
    auto grid = Grid::currentInstance();
    if (!grid) return nullptr;
    std::vector<GridElement*> candidates;
    for (const auto& cell : grid->gridCeils) {
        const auto& item = cell->Item();
        if (!item || !cell->selectable() || RemoveManager::getInstance().inRemoveList(cell.get())) continue;
        if (!item->blaster.empty() || !item->itemModification.empty() || !fits(item->itemType, category)) continue;
        // Last, being the dearest: a transform up the display tree.
        if (ItemsCons::inActiveZone(cell.get())) candidates.push_back(cell.get());
    }
    if (candidates.empty()) return nullptr;
    // Relies on randomInt leaving out its upper bound: three candidates must give an index from 0
    // to 2.
    return candidates[MathUtils::randomInt(0, static_cast<int>(candidates.size()))];
}

// A cell with both a clip and a delay counts once; without a running board the answer is 0.
int ItemsAnimation::getAnimationCounter(const std::string& category) const {
    auto grid = Grid::currentInstance();
    if (!grid) return 0;
    int n = 0;
    for (const auto& cell : grid->gridCeils)
        if ((cell->itemAnimation || cell->delayAnimation != 0) && countsFor(*cell, category)) ++n;
    return n;
}

void ItemsAnimation::startItemAnimation(GridElement* cell) {
    auto grid = Grid::currentInstance();
    if (!grid || !grid->gameplayJuggler || !cell) return;
    const auto& item = cell->Item();
    // A cell that cannot play now keeps its pending delay (and keeps counting) until an
    // item falls into it or a later clip of it ends.
    if (!item || !item->visible() || !cell->selectable() || item->onTransform || cell->itemAnimation) return;
    const auto frames =
        ResourceManager::am().getTextures("item_" + std::to_string(item->itemType) + "/animation/animation_");
    if (frames.empty()) return;

    auto clip = std::make_shared<platform::MovieClip>(frames, CLIP_FPS);
    clip->setLoop(false);
    clip->setScale(CLIP_SCALE);
    // Aligns the clip's bottom edge with the cell's: in a cell of 80, a clip 100 high starts 20
    // above the cell's top.
    double x = cell->_xTexture, y = cell->_yTexture + grid->gridCeilSize - clip->height();
    if (item->itemType == ItemsCons::COLOR_BOMB) {
        x -= scaled(BOMB_SHIFT);
        y += scaled(BOMB_SHIFT);
    }
    clip->setPosition(x, y);
    grid->animationLayer->addChild(clip);
    grid->gameplayJuggler->add(clip);
    cell->itemAnimation = clip;
    // The clip lies on the animation layer, not in the item, so the resting picture would show
    // along with it if it stayed visible.
    if (item->itemTexture) item->itemTexture->setVisible(false);

    // The cell holds the clip and the clip holds its listener, so a strong reference here would
    // close an ownership cycle.
    std::weak_ptr<platform::DisplayObject> weakCell = cell->weak();
    clip->addEventListener(platform::Event::COMPLETE, [weakCell](platform::Event&) {
        auto c = weakCell.lock();
        if (!c || c->isDisposed()) return;
        auto* owner = static_cast<GridElement*>(c.get());
        // The order matters: the finished clip has to stop counting before start tops up, and the
        // eye loop comes last because killAnimation stops everything idle on the item.
        ItemsAnimation::killAnimation(owner);
        ItemsAnimation::getInstance().start();
        if (owner->Item() && owner->Item()->itemType == ItemsCons::KEY)
            ItemsAnimation::getInstance().startEyeAnimation(owner);
    });
}

void ItemsAnimation::startEyeAnimation(GridElement* cell) {
    auto grid = Grid::currentInstance();
    if (!grid || !grid->gameplayJuggler || !cell || !cell->Item()) return;
    const auto& item = cell->Item();
    // An earlier loop is taken off both the juggler and the item first, so repeated calls do not
    // stack eyes. It is gone even when no frames are found below.
    if (item->eyeAnimation) {
        grid->gameplayJuggler->remove(item->eyeAnimation);
        item->eyeAnimation->removeFromParent(true);
        item->eyeAnimation.reset();
    }
    const auto frames =
        ResourceManager::am().getTextures("item_" + std::to_string(item->itemType) + "/animation/eye_enimation_");
    if (frames.empty()) return;
    auto eye = std::make_shared<platform::MovieClip>(frames, EYE_FPS);
    eye->setLoop(true);
    eye->setScale(CLIP_SCALE);
    // The eye is a child of the item, so the offsets count from the item's origin; negative values
    // go left and up.
    eye->setPosition(-scaled(EYE_LEFT), -scaled(EYE_UP));
    item->addChild(eye);
    grid->gameplayJuggler->add(eye);
    item->eyeAnimation = eye;
}

void ItemsAnimation::killAnimation(GridElement* cell) {
    if (cell) cell->stopIdleAnimation();
}

}  // namespace tozzle
