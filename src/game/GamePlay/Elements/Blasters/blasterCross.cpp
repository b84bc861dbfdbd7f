/*
 * Sweeps a row or column with two tweened arrow containers and hides the targets they come across.
 * A derived class supplies the axis, the target list and the arrows' placement; init() calls these
 * hooks in a fixed order, and each tween update then runs from checkDistanceVert() through probe()
 * to examine(). Both arrows share killTargets and prevValor, and arrowDone() gathers their ends in
 * tmp until finish() tears the effect down.
 */
#include "game/GamePlay/Elements/Blasters/blasterCross.h"

#include <algorithm>
#include <cmath>

#include "game/Common/Resources/ResourceManager.h"
#include "game/GamePlay/Actions/Destroy.h"
#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Elements/ItemSample.h"
#include "game/GamePlay/Grid.h"
#include "game/GamePlay/ItemsCons.h"
#include "platform/display/Juggler.h"

namespace tozzle {

namespace {

platform::ImagePtr makeImage(const std::string& name) {
    auto texture = ResourceManager::am().getTexture(name);
    return texture ? std::make_shared<platform::Image>(texture) : nullptr;
}

}  // namespace

blasterCross::blasterCross(GridElement* cell) : crossTarget(cell) {
    setTouchable(false);
    stepRecheck = Grid::getInstance()->gridCeilSize / 2;
}

blasterCross::~blasterCross() = default;

void blasterCross::build() {
    const std::string folder = "item_" + std::to_string(crossTarget->Item()->itemType);
    arrowContayner_1 = std::make_shared<platform::Sprite>();
    arrowContayner_2 = std::make_shared<platform::Sprite>();
    arrowLineLeft = makeImage("arrow_tail");
    arrowLineRight = makeImage("arrow_tail");
    arrowImageLeft = makeImage(folder + "/" + folder + "_explosion_arrow");
    arrowImageRight = makeImage(folder + "/" + folder + "_explosion_arrow");
    for (auto* tail : {&arrowLineLeft, &arrowLineRight})
        if (*tail) (*tail)->setPivotY((*tail)->height() / 2);  // pivot at its left end, middle height
    for (auto* head : {&arrowImageLeft, &arrowImageRight})
        if (*head) (*head)->alignPivot();
    if (arrowLineLeft) arrowContayner_1->addChild(arrowLineLeft);
    if (arrowImageLeft) arrowContayner_1->addChild(arrowImageLeft);
    if (arrowLineRight) arrowContayner_2->addChild(arrowLineRight);
    if (arrowImageRight) arrowContayner_2->addChild(arrowImageRight);
    addChild(arrowContayner_1);
    addChild(arrowContayner_2);
    alignPivot();
    const double half = Grid::getInstance()->gridCeilSize / 2;
    setPosition(crossTarget->_xTexture + half, crossTarget->_yTexture + half);
}

// probe() takes the same 3 * stepRecheck off again, so a horizontal arrow placed here probes at
// the cell's x minus half a head. With 80-unit cells and a 40-unit head, startX() is 120 - 20 =
// 100.
double blasterCross::startX() const { return 3 * stepRecheck - headWidth() / 2; }

// Kept out of the constructor because it needs shared_from_this() and the derived class's
// overrides. The arrows must be placed before prevValor is read, or the first sweep would start
// from the wrong position.
void blasterCross::init() {
    auto self = std::static_pointer_cast<blasterCross>(shared_from_this());
    Destroy::addBlaster(self);
    build();
    Destroy::hide({crossTarget}, Destroy::SELECT, true);
    killTargets = getKilltargets();
    placeArrows();
    prevValor = probe(*arrowContayner_1);
}

// The result follows the order of gridCeils, not the distance from the cell; the sweep decides
// which target is hit first.
std::vector<GridElement*> blasterCross::collectTargets(const std::function<bool(const GridElement&)>& onLine) const {
    std::vector<GridElement*> out;
    for (const auto& cell : Grid::getInstance()->gridCeils) {
        const auto& item = cell->Item();
        if (cell.get() == crossTarget || !item || !item->visible() || ItemsCons::unkilled(item->itemType) ||
            item->onTransform || !ItemsCons::inActiveZone(cell.get()) || !onLine(*cell))
            continue;
        out.push_back(cell.get());
    }
    return out;
}

void blasterCross::tweenArrow(const platform::SpritePtr& arrow, double toX, double toY) {
    auto grid = Grid::getInstance();
    auto tween = grid->gameplayJuggler->tween(arrow, arrowSpeed);
    tween->moveTo(toX, toY);
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    platform::Sprite* raw = arrow.get();
    tween->setOnUpdate([weak, raw] {
        auto self = std::static_pointer_cast<blasterCross>(weak.lock());
        if (!self || self->finished_) return;
        if (self->isHorizontal()) self->checkDistanceHor(*raw);
        else self->checkDistanceVert(*raw);
        // Also true for an empty target list, so then each arrow is done at its first update
        // instead of flying to the end.
        if (!self->ifAllKilled()) self->arrowDone(raw);
    });
    tween->setOnComplete([weak, raw] {
        auto self = std::static_pointer_cast<blasterCross>(weak.lock());
        if (self && !self->finished_) self->arrowDone(raw);
    });
    tweens_.push_back(tween);
}

double blasterCross::probe(const platform::Sprite& arrow) const {
    return isHorizontal() ? crossTarget->_xTexture + arrow.x() - 3 * stepRecheck : crossTarget->_yTexture + arrow.y();
}

// Examines from the last position up to, but not including, the new one, where the next sweep
// begins. With a step of 40, going from 200 to 330 examines 200, 240, 280 and 320. If the other
// arrow then probes at 70, the sweep runs back from 330 through 290 down to 90, covering the
// stretch between the arrows again.
void blasterCross::checkDistanceVert(platform::Sprite& arrow) {
    const double now = probe(arrow);
    if (now >= prevValor)
        for (double p = prevValor; p < now && !finished_; p += stepRecheck) examine(p);
    else
        for (double p = prevValor; p > now && !finished_; p -= stepRecheck) examine(p);
    prevValor = now;
}

// The same sweep serves both axes, since probe() and examine() choose the coordinate by
// isHorizontal().
void blasterCross::checkDistanceHor(platform::Sprite& arrow) { checkDistanceVert(arrow); }

void blasterCross::examine(double position) {
    const bool horizontal = isHorizontal();
    // A copy: a target can be dropped, and firing a blaster may run a pass from in here.
    const auto targets = killTargets;
    for (GridElement* cell : targets) {
        auto item = cell->Item();
        if (!item || !item->visible()) continue;
        const double edge = horizontal ? cell->_xTexture : cell->_yTexture;
        // A strict window: at position 200 with a step of 40, edges between 160 and 240 are hit,
        // the two limits are not.
        if (std::abs(edge - position) >= stepRecheck) continue;
        // Checked again because the item may have changed since the list was made; a spared cell
        // leaves the list so that it cannot hold up the end.
        if (ItemsCons::unkilled(item->itemType) || item->onTransform) {
            killTargets.erase(std::remove(killTargets.begin(), killTargets.end(), cell), killTargets.end());
            continue;
        }
        Destroy::hide({cell}, Destroy::BLASTER);
        if (!item->blaster.empty())
            Destroy::createNewBlaster(cell, horizontal ? ItemsCons::BLASTER_HORIZONTAL : ItemsCons::BLASTER_VERTICAL);
    }
}

bool blasterCross::ifAllKilled() const {
    for (GridElement* cell : killTargets)
        if (cell->Item() && cell->Item()->visible()) return true;
    return false;
}

// An arrow can report on several updates and again on completion, so it is entered once; otherwise
// one arrow alone could reach the count of two.
void blasterCross::arrowDone(platform::Sprite* arrow) {
    if (std::find(tmp.begin(), tmp.end(), arrow) == tmp.end()) tmp.push_back(arrow);
    if (tmp.size() >= 2) finish();
}

// Unlike the landing effects this restarts the pass only once. The effect unregisters before
// Destroy::start(), so the new pass does not find it among the running blasters.
void blasterCross::finish() {
    if (finished_) return;
    finished_ = true;
    auto keep = shared_from_this();  // the resolver's list may hold the last reference
    if (auto grid = Grid::currentInstance(); grid && grid->gameplayJuggler)
        for (auto& tween : tweens_) grid->gameplayJuggler->remove(tween);
    tweens_.clear();
    removeFromParent(true);
    Destroy::removeBlaster(this);
    Destroy::start();
}

void blasterCross::dispose() {
    tweens_.clear();
    killTargets.clear();
    tmp.clear();
    platform::Sprite::dispose();
}

}  // namespace tozzle
