/*
 * Turns an item's type, modification and blaster into pictures, and runs the board's rest steps
 * once falling ends. init and setType change the state and then go through updateItemSkin, which
 * rebuilds the skin, blaster mark and ice from it. When a fall ends, stopFallen asks the grid
 * whether the stage is stable and, once per rest, creates queued items, collects keys, checks for
 * a reshuffle and tests the goals. The grid's lastStat flag guards that sequence, and tweenItem in
 * GridElement clears it. makeImage gives null for a missing texture, so its results are tested
 * before use.
 */
#include "game/GamePlay/Elements/ItemSample.h"

#include <cctype>
#include <cmath>

#include "game/ActionsFlow.h"
#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Resources/ResourceManager.h"
#include "game/Common/Utils/MathUtils.h"
#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Grid.h"
#include "game/GamePlay/GridData.h"
#include "game/GamePlay/ItemsCons.h"
#include "game/Services/SoundService.h"
#include "game/Ui/map/SideBarControl.h"
#include "platform/display/Juggler.h"
#include "platform/display/Transitions.h"

namespace tozzle {

namespace {

constexpr double TREE_GROW_DELAY = 0.2;
constexpr double TREE_GROW_TIME = 1.0;
constexpr double BOTTOM_SHADOW_RISE = 30;  // design units above the skin's top
// Upper bound on the random picks in setKeyInTopRow, so a top row with no plain colour item ends
// the search instead of looping forever.
constexpr int KEY_SEARCHES = 501;

platform::ImagePtr makeImage(const std::string& textureName) {
    auto texture = ResourceManager::am().getTexture(textureName);
    return texture ? std::make_shared<platform::Image>(texture) : nullptr;
}

void drop(platform::ImagePtr& image) {
    if (!image) return;
    image->removeFromParent(true);
    image.reset();
}

// Accepts digits only: "12" passes, while "*", "-1" and "" do not and make init draw a random
// colour.
bool isWholeNumber(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

int ItemSample::prevItemType = 0;

ItemSample::ItemSample() {
    setTouchable(false);
    selectLayer = std::make_shared<platform::Sprite>();
    itemTextureLayer = std::make_shared<platform::Sprite>();
    blasterLayer = std::make_shared<platform::Sprite>();
    modificationLayer = std::make_shared<platform::Sprite>();
    addChild(selectLayer);
    addChild(itemTextureLayer);
    addChild(blasterLayer);
    addChild(modificationLayer);
}

ItemSample::~ItemSample() = default;

std::string ItemSample::folder() const { return "item_" + std::to_string(itemType); }

platform::ImagePtr ItemSample::placeCentred(const std::string& textureName, platform::DisplayObjectContainer& layer) {
    auto image = makeImage(textureName);
    if (!image) return nullptr;
    const double size = Grid::getInstance()->gridCeilSize;
    // With a 100 unit cell, an 80 unit picture lands at 10 and a 120 unit one at -10, overhanging
    // evenly.
    image->setPosition(std::round((size - image->width()) / 2), std::round((size - image->height()) / 2));
    layer.addChild(image);
    return image;
}

// ---- set-up and skin ------------------------------------------------------------------------

void ItemSample::init(const std::string& item, const std::optional<std::string>& modification) {
    if (!isWholeNumber(item)) {
        const auto& colours = Grid::getInstance()->gridData->itemInGame;
        const int count = static_cast<int>(colours.size());
        // With five equally likely colours, the single redraw below cuts the chance of a repeat
        // from 1 in 5 to 1 in 25. Types set by a cell code leave prevItemType alone.
        int drawn = GridData::toInt(colours[MathUtils::randomInt(0, count)]);
        // One more draw against runs of a colour; its result stands.
        if (drawn == prevItemType) drawn = GridData::toInt(colours[MathUtils::randomInt(0, count)]);
        prevItemType = drawn;
        itemType = drawn;
    } else {
        itemType = GridData::toInt(item);
    }
    if (modification) itemModification = *modification;
    updateItemSkin();
}

// While onTransform is set the type changes at once but the old skin stays, because updateItemSkin
// returns early.
void ItemSample::setType(int type) {
    itemType = type;
    if (type > 1000) blaster.clear();
    updateItemSkin();
}

void ItemSample::updateItemSkin() {
    if (onTransform) return;
    drop(itemTexture);
    drop(blasterImage);
    drop(itemModificationTexture);

    // Later rules win over earlier ones: a blaster gives 2, yet a box "b3" gives 3 and a bare "b"
    // gives 0. A growing "t0" matches none of the modification cases, so it already gets the skin
    // it will have as a plain item.
    itemSubType = 1;
    if (!blaster.empty()) itemSubType = 2;
    if (!itemModification.empty() && itemModification[0] == 'b')
        itemSubType = itemModification.size() > 1 && std::isdigit(static_cast<unsigned char>(itemModification[1]))
                          ? itemModification[1] - '0'
                          : 0;
    else if (itemModification == "k")
        itemSubType = 3;
    else if (itemModification == "t")
        itemSubType = 4;

    const std::string skinName = folder() + "/" + folder() + "_" + std::to_string(itemSubType);
    itemTexture = placeCentred(skinName, *itemTextureLayer);
    // Runs after itemTexture is made, because growItem hides that picture until the growth ends.
    if (itemModification == "t0") growItem(ResourceManager::am().getTexture(skinName, false));

    if (!blaster.empty()) {
        // Has to run before the picture name is built, as the blaster's text is part of it.
        ItemsCons::resolveDiagonal(blaster);
        blasterImage = makeImage(folder() + "/" + folder() + "_" + blaster + "_blaster");
        if (blasterImage) {
            const double size = Grid::getInstance()->gridCeilSize;
            blasterImage->setPosition(std::round((size - blasterImage->width()) / 2), 0);
            blasterLayer->addChild(blasterImage);
        }
    }
    if (itemModification == "i") itemModificationTexture = placeCentred("modifications/ice/modification_ice", *modificationLayer);

    onOil(_ceil && _ceil->_ceilType == GridElement::GRASS);
}

void ItemSample::onOil(bool show) {
    if (_ceil && _ceil->_ceilType == GridElement::GRASS && !oilTexture)
        oilTexture = placeCentred(folder() + "/oil_layer", *modificationLayer);
    // An overlay made on grass is kept and only hidden elsewhere, so an item falling onto grass
    // again needs no new picture.
    if (oilTexture) oilTexture->setVisible(show);
}

void ItemSample::growItem(const platform::TexturePtr& texture) {
    if (itemTexture) itemTexture->setVisible(false);
    if (growImage_) return;  // already growing: the running growth shows the skin at its end
    auto grid = Grid::getInstance();
    // shared_from_this needs the item to be owned by a shared_ptr already, so a growing tree
    // cannot be set up from the constructor. The weak copy lets the item go away before the
    // callback fires.
    std::weak_ptr<ItemSample> self = std::static_pointer_cast<ItemSample>(shared_from_this());
    auto finish = [self] {
        auto item = self.lock();
        if (!item) return;
        // Clearing the modification is what frees the tree: it no longer counts as fixed, so an
        // empty cell below may take it.
        item->itemModification.clear();
        if (item->itemTexture) item->itemTexture->setVisible(true);
        drop(item->growImage_);
    };
    if (!texture) {
        // No picture to grow: the tree turns plain after the same time.
        growImage_ = nullptr;
        grid->gameplayJuggler->delayCall(finish, TREE_GROW_DELAY + TREE_GROW_TIME);
        return;
    }
    growImage_ = std::make_shared<platform::Image>(texture);
    // With the pivot in its middle and its position at the cell's centre, the picture swells
    // evenly from a point.
    growImage_->setPivotX(growImage_->width() / 2);
    growImage_->setPivotY(growImage_->height() / 2);
    const double centre = std::round(grid->gridCeilSize / 2);
    growImage_->setPosition(centre, centre);
    growImage_->setScale(0);
    addChild(growImage_);
    auto tween = grid->gameplayJuggler->tween(growImage_, TREE_GROW_TIME, &platform::Transitions::easeInOutBack);
    tween->scaleTo(1).setDelay(TREE_GROW_DELAY);
    tween->setOnComplete(finish);
}

// ---- marks and ropes ------------------------------------------------------------------------

void ItemSample::blasterReverse(const std::string& kind) {
    drop(reverseBlaster);
    if (blasterImage) blasterImage->setVisible(false);
    reverseBlaster = makeImage(folder() + "/" + folder() + "_" +
                               (kind == ItemsCons::BLASTER_VERTICAL ? "vert_blaster" : "hor_blaster"));
    if (!reverseBlaster) return;
    const double size = Grid::getInstance()->gridCeilSize;
    reverseBlaster->setPosition(std::round((size - reverseBlaster->width()) / 2), 0);
    blasterLayer->addChild(reverseBlaster);
}

void ItemSample::setSelectedBG(const std::string& textureName) {
    drop(selectedImage);
    selectedImage = makeImage(textureName);
    if (selectedImage) addChildAt(selectedImage, 0);
}

void ItemSample::setChecked() {
    drop(boosterSelector);
    boosterSelector = makeImage("border");
    if (!boosterSelector) return;
    boosterSelector->setVisible(!Grid::getInstance()->END_GAME);
    addChildAt(boosterSelector, 0);
}

void ItemSample::unselectBlaster() { drop(boosterSelector); }

void ItemSample::unselectItem() {
    for (auto& rope : ropes) rope->removeFromParent(true);
    ropes.clear();
    drop(selectedImage);
}

void ItemSample::placeRope(const std::vector<GridElement*>& chain) {
    if (chain.size() < 2) return;
    const GridElement* last = chain[chain.size() - 1];
    const GridElement* previous = chain[chain.size() - 2];
    const double dx = last->_xTexture - previous->_xTexture;
    const double dy = last->_yTexture - previous->_yTexture;
    // The piece on the last item and the one on the item before, by where the last lies.
    struct Pieces {
        const char* onLast;
        const char* onPrevious;
    };
    Pieces pieces;
    // y grows downwards. From a previous cell at (100, 200) to a last cell at (100, 100), dx is 0
    // and dy is -100, so the last item gets bottom_rope and the previous one top_rope. The tests
    // against zero rely on cells of one row or column sharing identical coordinates.
    if (dx == 0 && dy < 0) pieces = {"bottom_rope", "top_rope"};
    else if (dx == 0 && dy > 0) pieces = {"top_rope", "bottom_rope"};
    else if (dx < 0 && dy == 0) pieces = {"left_rope", "right_rope"};
    else if (dx > 0 && dy == 0) pieces = {"right_rope", "left_rope"};
    else if (dx < 0 && dy < 0) pieces = {"bottom_left_rope", "top_right_rope"};
    else if (dx < 0 && dy > 0) pieces = {"tp_right_rope", "right_bottom_rope"};
    else if (dx > 0 && dy < 0) pieces = {"right_bottom_rope", "tp_right_rope"};
    else if (dx > 0 && dy > 0) pieces = {"top_right_rope", "bottom_left_rope"};
    else return;  // the same cell twice

    auto& lastItem = last->Item();
    auto& previousItem = previous->Item();
    if (!lastItem) return;
    if (auto piece = makeImage(pieces.onLast)) {
        lastItem->selectLayer->addChild(piece);
        lastItem->ropes.push_back(piece);
    }
    if (previousItem) {
        if (auto piece = makeImage(pieces.onPrevious)) {
            previousItem->addChild(piece);
            // Recorded on the last item although it hangs on the previous one, so that
            // unselectItem on the last item clears both halves of the link.
            lastItem->ropes.push_back(piece);
        }
    }
}

// ---- stone shadows --------------------------------------------------------------------------

void ItemSample::removeShadows() {
    // The shadow pictures are kept and put back next frame; only their place on screen changes.
    if (stoneLefthadow) stoneLefthadow->removeFromParent();
    if (stoneBottomhadow) stoneBottomhadow->removeFromParent();
}

void ItemSample::updateStoneShadows() {
    // This also takes off the left shadow that a wall to the right hung on this item. Within a
    // pass a left cell therefore has to be updated before its right neighbour, or its own update
    // wipes the shadow just placed.
    removeShadows();
    if (itemType != ItemsCons::STONE_WALL || !_ceil || !ItemsCons::inActiveZone(_ceil)) return;
    const GridElement* left = _ceil->leftCeil;
    if (left && left->Item() && left->Item()->itemType != ItemsCons::STONE_WALL) left->Item()->createStoneLeftShadow();
    const GridElement* above = _ceil->topCeil;
    if (above && above->Item() && above->Item()->itemType == ItemsCons::STONE_WALL) createStoneBottomShadow();
}

void ItemSample::createStoneLeftShadow() {
    if (!itemTexture) return;
    if (!stoneLefthadow) stoneLefthadow = makeImage("item_1003/item_1003_shadow_left");
    if (!stoneLefthadow) return;
    stoneLefthadow->setPosition(itemTexture->x() + itemTexture->width() - stoneLefthadow->width(), itemTexture->y());
    addChild(stoneLefthadow);
}

void ItemSample::createStoneBottomShadow() {
    if (!itemTexture) return;
    if (!stoneBottomhadow) stoneBottomhadow = makeImage("item_1003/item_1003_shadow_bottom");
    if (!stoneBottomhadow) return;
    const double rise = AppConfig::resourceSize().scaleFactorMultiplier(BOTTOM_SHADOW_RISE);
    stoneBottomhadow->setPosition(itemTexture->x(), itemTexture->y() - rise);
    addChild(stoneBottomhadow);
}

// ---- stable-board steps ---------------------------------------------------------------------

void ItemSample::stopFallen() {
    // Cleared first, so this item no longer reads as falling when the grid is asked about
    // stability.
    onTweenDown = false;
    auto grid = Grid::getInstance();
    if (grid->END_GAME) return;
    if (grid->ifStageStable() && !grid->lastStat) {
        grid->lastStat = true;  // the steps below run once per rest
        grid->startIdleAnimations();
        if (!grid->createItemBoofer.empty()) {
            // One queued request is served per rest; the others wait for later rests.
            const int count = grid->createItemBoofer.front().count;
            grid->createItemBoofer.pop_front();
            grid->createNewItem(count);
        }
        // Keys are collected before checkEndGame, so a key landing now counts towards the goals in
        // this same rest.
        checkLastRow();
        grid->reshuffleCheck();
        grid->checkUpper1003Item();
        checkEndGame();
    }
    // Asked afresh because the steps above may have emptied cells or started falls; a false result
    // lets a later landing run the steps again.
    grid->lastStat = grid->ifStageStable();
}

void ItemSample::checkLastRow() {
    auto grid = Grid::getInstance();
    auto& data = *grid->gridData;
    std::vector<GridElement*> collected;
    for (GridElement* cell : grid->lastRow) {
        if (!cell->Item() || cell->Item()->itemType != ItemsCons::KEY) continue;
        // With a goal of 5, 2 already broken and 2 reported by keyOnStage, 1 is still owed, so a
        // new key is placed in the top row. Collected keys are counted only in the second loop, so
        // breakKeys stays fixed during this one.
        if (data.goalBreakKeys() - data.breakKeys() - grid->keyOnStage() > 0) setKeyInTopRow();
        SoundService::getInstance().play(SoundService::SND_OBSTACLE_V1);
        // A column of keys standing on the bottom row goes at once.
        for (GridElement* c = cell; c && c->Item() && c->Item()->itemType == ItemsCons::KEY; c = c->topCeil)
            collected.push_back(c);
    }
    for (GridElement* cell : collected) {
        // A cell listed twice is counted once, since its first visit empties it.
        if (!cell->Item()) continue;
        data.setBreakKeys(data.breakKeys() + 1);
        // This copy keeps the key alive after the cell lets go of it.
        auto key = cell->Item();
        cell->setItem(nullptr);
        key->removeFromParent(true);
        grid->startKeyFlight(cell);
    }
}

void ItemSample::setKeyInTopRow() {
    auto grid = Grid::getInstance();
    const int count = static_cast<int>(grid->topRow.size());
    if (count == 0) return;
    for (int i = 0; i < KEY_SEARCHES; ++i) {
        GridElement* cell = grid->topRow[MathUtils::randomInt(0, count)];
        const auto& item = cell->Item();
        // Only a plain colour item becomes a key: walls, boxes, cans, trees, iced items and
        // colour bombs keep what they are, and so does an item a reward drop is changing.
        if (item && item->isPlainColour() && !item->onTransform) {
            item->setType(ItemsCons::KEY);
            return;
        }
    }
}

void ItemSample::checkEndGame() {
    auto grid = Grid::getInstance();
    const auto& d = *grid->gridData;
    const bool points = d.points() >= d.goalPoints();
    const bool walls = d.breakWalls() >= d.goalBreakWall();
    const bool keys = d.breakKeys() >= d.goalBreakKeys();
    const bool grass = d.breakGrass() >= d.goalBreakGrass();
    const bool trees = d.wateringTrees() >= d.goalWateringTrees();
    const bool objectGoals = d.goalBreakWall() > 0 || d.goalBreakKeys() > 0 || d.goalBreakGrass() > 0 ||
                             d.goalWateringTrees() > 0;
    // Points decide only when no object goal is set. With a goal of 3 keys and the rest at 0,
    // three broken keys win whatever the score, as 0 >= 0 passes for the other kinds.
    const bool won = objectGoals ? (walls && keys && grass && trees) : points;
    // A win is tested first, so reaching the goals with the last move is not a loss.
    if (won) {
        grid->stopBoosters();
        grid->onWinNotification(1);
        if (auto& bar = ActionsFlow::getInstance()._sideBarPanel) bar->closeBar();
        return;
    }
    if (d.moves() <= 0) {
        grid->stopBoosters();
        grid->onLoseNotification();
    }
}

void ItemSample::dispose() {
    // A fall tween that still completes after this finds no _ceil and settles nothing.
    _ceil = nullptr;
    transferedBlaster = nullptr;
    _fallTween.reset();
    ropes.clear();
    platform::Sprite::dispose();
}

}  // namespace tozzle
