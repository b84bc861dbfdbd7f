/*
 * Redraws the board's hints whenever the chain changes. select first wipes the old marks and
 * hand-overs, then blocks cells that do not match, lays the rope, and finally asks ItemSelector
 * for the previews of the chain's blasters. The wiping must come first, because ItemSelector skips
 * cells that are still marked.
 */
#include "game/GamePlay/Selector.h"

#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Elements/ItemSample.h"
#include "game/GamePlay/Grid.h"
#include "game/GamePlay/ItemSelector.h"
#include "game/GamePlay/ItemsCons.h"
#include "game/GamePlay/RemoveManager.h"

namespace tozzle {

void Selector::select(GridElement* cell) {
    auto& chain = RemoveManager::getInstance();
    removeBoosterSelector();
    removeTransferedBlaster();
    // Without a cell the chain's current end is redrawn.
    GridElement* n = cell ? cell : chain.lastElement();
    if (!n || !n->Item()) return;
    const auto& last = n->Item();
    if (!ItemsCons::unkilled(last->itemType)) blockAnotherItems(true, last->itemType);

    last->unselectItem();
    last->placeRope(chain.getAll());

    GridElement* b = nullptr;
    GridElement* c = nullptr;
    // Finds the first blaster and the first colour bomb in drawn order; later ones do not replace
    // them.
    for (GridElement* x : chain.getAll()) {
        const auto& item = x->Item();
        if (!item) continue;
        if (!b && item->isSelectedFromBlaster()) b = x;
        if (!c && item->itemType == ItemsCons::COLOR_BOMB) c = x;
    }
    if (c && c->Item()->explodeColor != 0) {
        hintColorBombItems(c);
        b = nullptr;  // no hand-over while a colour bomb with a colour is in the chain
    }
    if (b) {
        // The blaster's kind is handed to the chain's end, so its preview starts there and not at
        // the blaster's own cell.
        if (b != n) {
            last->transferedBlaster = b;
            ItemSelector::checkCombnation(n, "", b->Item()->blaster);
        } else {
            ItemSelector::checkCombnation(n);
        }
    }
    // Blasters not covered above preview from their own cells. With b cleared by a colour bomb,
    // this includes the first blaster, unless it is the chain's end.
    for (GridElement* x : chain.getAll())
        if (x != b && x != n && x->Item() && !x->Item()->blaster.empty()) ItemSelector::checkCombnation(x);
    last->setSelectedBG("selected_item");
}

// Blocking only switches cells off: with colour 2, a plain item of colour 3 in view is blocked,
// while cells that pass keep their present state. Unblocking switches every cell on, and colour
// plays no part in it.
void Selector::blockAnotherItems(bool block, int colour) {
    auto grid = Grid::getInstance();
    if (grid->uiTutotial) return;  // the tutorial step sets the cells itself
    for (const auto& cell : grid->gridCeils) {
        if (!block) {
            cell->setSelectable(true);
            continue;
        }
        const auto& item = cell->Item();
        if (item && item->itemType != colour && !ItemsCons::unkilled(item->itemType) && item->itemModification.empty() &&
            cell->_ceilType != GridElement::GRASS && ItemsCons::inActiveZone(cell.get()))
            cell->setSelectable(false);
    }
}

void Selector::hintColorBombItems(GridElement* bomb) {
    auto grid = Grid::getInstance();
    const int colour = bomb->Item()->explodeColor;
    for (const auto& cell : grid->gridCeils) {
        const auto& item = cell->Item();
        if (cell.get() == bomb || !item || item->itemType != colour || !ItemsCons::inActiveZone(cell.get())) continue;
        // A blaster of the bomb's colour spreads its own preview as well, since the bomb will hit
        // it.
        if (!item->blaster.empty()) ItemSelector::checkCombnation(cell.get());
        ItemSelector::mark(cell.get());
    }
}

void Selector::removeBoosterSelector() {
    auto grid = Grid::currentInstance();
    if (!grid) return;
    ItemSelector::clearMarks();
    for (const auto& cell : grid->gridCeils) {
        const auto& item = cell->Item();
        if (!item) continue;
        item->unselectBlaster();
        // Undoes a turned blaster's preview: the reversed picture goes and the item's own picture
        // is shown again.
        if (item->reverseBlaster) {
            item->reverseBlaster->removeFromParent(true);
            item->reverseBlaster.reset();
        }
        if (item->blasterImage) item->blasterImage->setVisible(true);
    }
}

// Clears every item, because the previous end of the chain may still hold a hand-over after the
// chain has grown or shrunk.
void Selector::removeTransferedBlaster() {
    auto grid = Grid::currentInstance();
    if (!grid) return;
    for (const auto& cell : grid->gridCeils)
        if (cell->Item()) cell->Item()->transferedBlaster = nullptr;
}

}  // namespace tozzle
