/*
 * Shows the player's stock of five boosters and carries a booster from touch to effect. A touch
 * goes through onTouch to onBegan, then moveProduct looks for a cell under the finger, and onEnded
 * asks for confirmation; a yes reaches apply, which checks the target again before it spends
 * anything. A booster with no stock leads to openOffer and onBuy instead. The gesture lives in
 * thouchItem, startDrag, productIcon, tempArr and selectedObject, and stop ends it without an
 * effect. The board and the products are held weakly, so methods lock them before use.
 */
#include "game/Ui/gameplay/controls/BoostersControl.h"

#include <cmath>
#include <exception>
#include <limits>
#include <numbers>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Popups/BuyNotification.h"
#include "game/Common/Popups/ConfirmNotification.h"
#include "game/Common/Resources/ResourceManager.h"
#include "game/Common/Utils/CustomButton.h"
#include "game/GamePlay/Actions/Destroy.h"
#include "game/GamePlay/Actions/Tractor.h"
#include "game/GamePlay/Actions/brolly.h"
#include "game/GamePlay/Elements/Blasters/blasterCrossHorizontal.h"
#include "game/GamePlay/Elements/Blasters/blasterCrossVertical.h"
#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Elements/ItemSample.h"
#include "game/GamePlay/Grid.h"
#include "game/GamePlay/GridData.h"
#include "game/GamePlay/ItemSelector.h"
#include "game/GamePlay/ItemsCons.h"
#include "game/GamePlay/RemoveManager.h"
#include "game/GamePlay/Selector.h"
#include "game/Services/DataService.h"
#include "game/Services/ProductService.h"
#include "game/Services/purchase/purchaseInfo.h"
#include "game/com/Log.h"
#include "game/profiles/UserProducts.h"
#include "game/profiles/UserProfile.h"
#include "game/profiles/UserProgress.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/ViewMode.h"
#include "platform/display/ViewModeEvent.h"

namespace tozzle {

namespace {

using PS = ProductService;

// The index in this list is the slot number used by the layout tables, the counters, the buttons
// and usedKey. A change of order must be made in both layout tables too, and it changes which key
// a booster's use is counted under.
const std::array<std::string, BoostersControl::SLOTS> kSlots = {PS::BST_CROSSBLASTER, PS::BST_COLORBOMB, PS::BST_HAMMER,
                                                                PS::BST_TRACTOR, PS::BST_5MOVES};

// Design-unit places of the counter panels and buttons, by slot.
struct Place {
    double x, y;
};
struct SlotLayout {
    Place panel, button;
};
// The slots run down a column here, with the counters at x 40; in the portrait table they run
// along a row, with the counters at y 36.
constexpr std::array<SlotLayout, BoostersControl::SLOTS> kLandscape = {{
    {{40, 40}, {136, 146}}, {{40, 266}, {132, 350}}, {{40, 480}, {124, 568}}, {{40, 714}, {122, 798}}, {{40, 924}, {140, 1026}},
}};
constexpr std::array<SlotLayout, BoostersControl::SLOTS> kPortrait = {{
    {{106, 36}, {206, 134}}, {{320, 36}, {418, 136}}, {{548, 36}, {644, 120}}, {{774, 36}, {858, 120}}, {{1006, 36}, {1084, 132}},
}};

double scaled(double designUnits) { return AppConfig::resourceSize().scaleFactorMultiplier(designUnits); }

platform::TexturePtr texture(const std::string& name) { return ResourceManager::am().getTexture(name); }

// Null when the texture is missing, so callers check the result before they use it.
platform::ImagePtr picture(const std::string& name) {
    auto t = texture(name);
    return t ? std::make_shared<platform::Image>(t) : nullptr;
}

std::shared_ptr<UserProducts> currentProducts() {
    auto profile = DataService::refProfile();
    return profile ? profile->products() : nullptr;
}

// Whether the cell holds an item or is an empty grass cell: what a tractor row can reach.
bool reachable(const GridElement& cell) { return cell.Item() || cell._ceilType == GridElement::GRASS; }

}  // namespace

// Gives -1 for an id that is not on the bar; openOffer, onBuy and apply test for it before they
// use the slot.
int BoostersControl::slotOf(const std::string& productId) {
    for (int i = 0; i < SLOTS; ++i)
        if (kSlots[i] == productId) return i;
    return -1;
}

// Keys count from 1: slot 0 is "booster_1" and slot 4 is "booster_5".
std::string BoostersControl::usedKey(int slot) { return "booster_" + std::to_string(slot + 1); }

// ---- construction ---------------------------------------------------------------------------

BoostersControl::BoostersControl() : _bstList(kSlots), board_(Grid::currentInstance()) {
    // The sprite is made even when the panel texture is missing, so updateView can turn and place
    // it without a check.
    _bgImg = std::make_shared<platform::Sprite>();
    if (auto panel = texture("gm/bst/panel")) {
        const double w = panel->width();
        for (int i = 0; i < SLOTS; ++i) {
            auto copy = std::make_shared<platform::Image>(panel);
            // Neighbours overlap by a quarter of their width. A panel 200 wide gives copies at 0,
            // 150, 300, 450 and 600, a strip 800 long.
            copy->setX((w - w / 4) * i);
            _bgImg->addChildAt(copy, 0);  // copy 0 ends up on top
        }
    }
    addChild(_bgImg);

    auto profile = DataService::refProfile();
    // Without a profile or its progress this is 0, which leaves every slot locked.
    const int lastOpen = profile && profile->progress() ? profile->progress()->getLastOpenLevel() : 0;
    for (int i = 0; i < SLOTS; ++i) {
        const std::string& id = _bstList[i];
        const int openLevel = PS::getPropertyInt(PS::getProducts(id), "open_level");
        // An open level of 0 means locked, whatever level the player has reached.
        const bool unlocked = openLevel != 0 && lastOpen >= openLevel;

        _lbImg[i] = picture("gm/bst/nr_panel");
        const double pw = _lbImg[i] ? _lbImg[i]->width() : scaled(80), ph = _lbImg[i] ? _lbImg[i]->height() : scaled(80);
        if (_lbImg[i]) {
            _lbImg[i]->alignPivot();
            _lbImg[i]->setTouchable(false);
            addChild(_lbImg[i]);
        }
        _lbTF[i] = std::make_shared<platform::TextField>(COUNTER_FILL * pw, COUNTER_FILL * ph, "0", CustomButton::FONT_NAME,
                                                         scaled(COUNTER_FONT_SIZE));
        _lbTF[i]->setAutoScale(true);
        _lbTF[i]->setHAlign(platform::HAlign::Center);
        _lbTF[i]->setVAlign(platform::VAlign::Center);
        _lbTF[i]->alignPivot();
        _lbTF[i]->setTouchable(false);
        addChild(_lbTF[i]);

        auto skin = texture("pop/bst/" + id + (unlocked ? "" : "_off"));
        // A slot without a skin keeps its counter but has no button, which is why updateView tests
        // the button before placing it.
        if (!skin) continue;
        auto button = std::make_shared<CustomButton>(skin);
        button->setName(id);
        button->alignPivot();
        // A locked booster stays visible with its "_off" skin but cannot start a drag or open the
        // offer.
        button->setTouchable(unlocked);
        // The listener belongs to the button itself, so capturing the shared pointer would make
        // the button keep itself alive.
        CustomButton* raw = button.get();
        button->addEventListener(platform::TouchEvent::TOUCH, [this, raw](platform::Event& e) { onTouch(e, raw); });
        _btBst[i] = button;
        addChild(button);
    }

    if (auto products = currentProducts()) {
        products_ = products;
        // The listener captures this bare, and the products can outlive the bar. The handle is
        // kept so that dispose can take the listener off.
        productsListener_ = products->addEventListener(UserProducts::UPDATE_PRODUCTS, [this](platform::Event&) { onRefresh(); });
    }
    onRefresh();
}

// Rewrites the five counters from the current stock, or with 0 when the products are gone. The
// constructor calls it once because the event reports later changes, not the starting amounts.
void BoostersControl::onRefresh() {
    auto products = products_.lock();
    for (int i = 0; i < SLOTS; ++i)
        _lbTF[i]->setText(std::to_string(products ? products->getProductQuantity(_bstList[i]) : 0));
}

// ---- layout ---------------------------------------------------------------------------------

void BoostersControl::updateView(platform::Event& event) {
    // An event without a mode is laid out as landscape.
    const bool portrait = platform::viewModeOf(event) == platform::ViewMode::PORTRAIT;
    const auto& places = portrait ? kPortrait : kLandscape;
    if (portrait) {
        _bgImg->setRotation(0);
        _bgImg->setPosition(0, 0);
    } else {
        // Upright from the bar's top-left corner.
        _bgImg->setRotation(-std::numbers::pi / 2);
        // The quarter turn takes the strip upwards from its origin, so it is moved down by its
        // height to begin at y 0 again.
        _bgImg->setPosition(0, _bgImg->height());
    }
    for (int i = 0; i < SLOTS; ++i) {
        const double px = scaled(places[i].panel.x), py = scaled(places[i].panel.y);
        if (_lbImg[i]) _lbImg[i]->setPosition(px, py);
        _lbTF[i]->setPosition(px, py);
        if (_btBst[i]) _btBst[i]->setPosition(scaled(places[i].button.x), scaled(places[i].button.y));
    }
}

// ---- touches --------------------------------------------------------------------------------

void BoostersControl::onTouch(platform::Event& event, CustomButton* button) {
    // A chain being drawn or resolved owns the touches.
    if (RemoveManager::getInstance().count() > 0) return;
    auto* touches = dynamic_cast<platform::TouchEvent*>(&event);
    // An event of another kind gives an empty list and so ends the gesture in the check below.
    const auto onBar = touches ? touches->getTouches(this) : std::vector<const platform::Touch*>{};
    // A mouse passing over the bar on the desktop is no touch at all.
    if (!onBar.empty() && touches->getTouches(this, platform::TouchPhase::Hover).size() == onBar.size()) return;
    auto grid = board_.lock();
    // Whatever makes the gesture invalid ends it here: no touch left on the bar, a finished or
    // disposed board, a tutorial, a second finger or a tractor still at work. The event also stops
    // here, so it does not travel further up the display tree.
    if (onBar.empty() || !grid || grid->isDisposed() || grid->END_GAME || grid->uiTutotial || onBar.size() > 1 ||
        tractorAnimation) {
        event.stopPropagation();
        stop();
        return;
    }
    const platform::Touch& touch = *onBar.front();
    // Moves and the release count only for a touch that still belongs to the button where the drag
    // began, and only if onBegan found stock.
    const bool followed = startDrag && thouchItem && touch.isTouching(thouchItem);
    switch (touch.phase) {
        case platform::TouchPhase::Began:
            if (!thouchItem) onBegan(button);
            break;
        case platform::TouchPhase::Moved:
            if (!followed) break;
            // The whole result is kept because confirm needs the rows as well as the cell. An
            // empty result clears the earlier target, so a release away from a valid cell confirms
            // nothing.
            tempArr = moveProduct(thouchItem->name(), touch.getLocation(this));
            selectedObject = tempArr.cell;
            break;
        case platform::TouchPhase::Ended:
            if (followed) onEnded(thouchItem->name());
            break;
        default:
            break;
    }
}

// With stock in hand this arms the drag, and the icon waits for the first move. With none it
// forgets the button, so later moves of the same touch are ignored, and opens the offer unless one
// is already open.
void BoostersControl::onBegan(CustomButton* button) {
    thouchItem = button;
    auto products = products_.lock();
    const int n = products ? products->getProductQuantity(button->name()) : 0;
    if (n > 0) {
        startDrag = true;
        return;
    }
    startDrag = false;
    thouchItem = nullptr;
    if (!_buyConfirmation) openOffer(button, button->name());
}

void BoostersControl::onEnded(const std::string& id) {
    startDrag = false;
    // The icon exists only after a move, so it tells a drag from a tap. A tap confirms the five
    // moves booster alone, since that one needs no target and moveProduct makes no icon for it.
    const bool dragged = productIcon != nullptr;
    if (dragged) {
        productIcon->removeFromParent(true);
        productIcon.reset();
        if (selectedObject && selectedObject->Item()) {
            // The highlight belongs to the drag and goes before the dialog opens. The cell comes
            // from the latest move, so it is not left over from an earlier drag.
            selectedObject->Item()->unselectItem();
            confirm(id);
        }
    } else if (id == PS::BST_5MOVES) {
        confirm(id);
    }
    thouchItem = nullptr;
    if (auto grid = board_.lock(); grid && !grid->isDisposed()) grid->unselectAll();
    Selector::removeBoosterSelector();
}

// Abandons the gesture without confirming: the icon, the target and the board's marks go, and the
// next touch can begin afresh. Calling it with no gesture under way is harmless to the bar's
// state.
void BoostersControl::stop() {
    if (productIcon) {
        productIcon->removeFromParent(true);
        productIcon.reset();
    }
    selectedObject = nullptr;
    thouchItem = nullptr;
    startDrag = false;
    if (auto grid = board_.lock(); grid && !grid->isDisposed()) grid->unselectAll();
    Selector::removeBoosterSelector();
}

void BoostersControl::destroyTractor() {
    if (!tractorAnimation) return;
    if (!tractorAnimation->isDisposed()) tractorAnimation->removeFromParent(true);
    // The pointer must be cleared, because onTouch and applicable refuse everything while it is
    // set.
    tractorAnimation.reset();
}

// ---- target search --------------------------------------------------------------------------

bool BoostersControl::refuses(const std::string& id, const GridElement* cell) {
    // A true result means the booster cannot act on this cell. A missing cell, an empty one and a
    // hidden item are refused for every booster that asks.
    const auto& item = cell ? cell->Item() : nullptr;
    if (!item || !item->visible()) return true;
    if (id == PS::BST_TRACTOR) return false;
    // The cell boosters act on the item itself, which must stand still in its cell.
    if (item->onTweenDown || item->onTransform) return true;
    const int type = item->itemType;
    const std::string& mod = item->itemModification;
    const bool treeOrCan = mod == "t" || mod == "k";
    // The hammer's list is shorter: it accepts blasters, stone walls, boxes and the modification
    // "i", which the two boosters covered by the next test refuse.
    if (id == PS::BST_HAMMER) return type == ItemsCons::COLOR_BOMB || type == ItemsCons::KEY || treeOrCan;
    return !item->blaster.empty() || type == ItemsCons::COLOR_BOMB || type == ItemsCons::KEY ||
           type == ItemsCons::STONE_WALL || type == ItemsCons::BOX || mod == "i" || treeOrCan;
}

BoostersControl::Target BoostersControl::moveProduct(const std::string& id, const platform::Point& p) {
    if (id == PS::BST_5MOVES) return {};
    if (!productIcon) {
        // Made on the first move and reused until the gesture ends, so later moves just shift it.
        productIcon = picture("pop/bst/" + id);
        if (productIcon) {
            productIcon->alignPivot();
            productIcon->setTouchable(false);
            addChild(productIcon);
        }
    }
    if (productIcon) productIcon->setPosition(p.x, p.y);

    auto grid = board_.lock();
    if (!grid || grid->isDisposed()) return {};
    // The finger and the cells are compared in global coordinates, which keeps the search right
    // whatever the board's scale and scroll.
    const platform::Point P = localToGlobal(p);
    const double half = grid->gridCeilSize / 2;
    // The board's scale is applied because distances are measured on the stage, while half above
    // stays in the board's own units. A cell of 80 on a board scaled to 0.5 has a radius of 20.
    const double radius = grid->gridCeilSize * grid->scaleX() / 2;
    GridElement* target = nullptr;
    double nearest = std::numeric_limits<double>::infinity();
    for (const auto& cell : grid->gridCeils) {
        if (!cell->Item() || !ItemsCons::inActiveZone(cell.get())) continue;
        const platform::Point c = grid->localToGlobal({cell->_xTexture + half, cell->_yTexture + half});
        const double d = std::hypot(c.x - P.x, c.y - P.y);
        // The reach is a circle inside the cell, not the full square. With a radius of 20, a
        // finger 19 off on both axes is about 26.9 away and misses.
        if (d < radius && d < nearest) {
            nearest = d;
            target = cell.get();
        }
    }
    if (!target) return {};
    // The marks of the previous target go before the new cell is tested, so a refused cell ends up
    // with no highlight.
    grid->unselectAll();
    if (refuses(id, target)) return {};
    target->Item()->setSelectedBG("selected_item");
    if (id == PS::BST_TRACTOR) {
        Selector::removeBoosterSelector();
        // The tractor alone returns rows; for the others confirm turns the missing value into an
        // empty list.
        return {target, select3Rows(target)};
    }
    if (id == PS::BST_CROSSBLASTER) {
        Selector::removeBoosterSelector();
        // The two hints correspond to the pair of blasters that apply creates on this cell.
        ItemSelector::hintVertical(target);
        ItemSelector::hintHorizontal(target);
    }
    return {target, std::nullopt};
}

// Collects the cells for a tractor and marks the items among them. The target's row comes first
// and may include cells outside the active zone, while the rows beside it contribute items inside
// the zone only. Keys are left out everywhere, and empty grass cells are returned without a mark.
std::vector<GridElement*> BoostersControl::select3Rows(GridElement* target) {
    std::vector<GridElement*> out;
    auto grid = Grid::currentInstance();
    if (!grid || !target) return out;
    const double y = target->_yTexture, size = grid->gridCeilSize;
    auto take = [&](double rowY, bool inPlayOnly) {
        for (const auto& cell : grid->gridCeils) {
            // The comparison is exact, so the cells of one row must share the very same y value.
            if (cell->_yTexture != rowY) continue;
            const auto& item = cell->Item();
            if (!item) {
                if (cell->_ceilType == GridElement::GRASS) out.push_back(cell.get());
            } else if (item->itemType != ItemsCons::KEY && (!inPlayOnly || ItemsCons::inActiveZone(cell.get()))) {
                ItemSelector::mark(cell.get());
                out.push_back(cell.get());
            }
        }
    };
    take(y, false);
    // The nearest row on each side within one and a half cells that holds anything the
    // tractor can reach; rows are one cell apart, so only the adjacent rows qualify.
    std::optional<double> above, below;
    for (const auto& cell : grid->gridCeils) {
        const double cy = cell->_yTexture;
        // With cells of 80 and the target at y 160, rows at 80 and 240 are 80 away and pass the
        // limit of 120; rows at 0 and 320 are 160 away and do not.
        if (!reachable(*cell) || std::abs(cy - y) >= 1.5 * size) continue;
        if (cy < y && (!above || cy > *above)) above = cy;
        if (cy > y && (!below || cy < *below)) below = cy;
    }
    // A side without a reachable row adds nothing, so the result may cover one, two or three rows.
    if (above) take(*above, true);
    if (below) take(*below, true);
    return out;
}

// ---- the offer ------------------------------------------------------------------------------

void BoostersControl::openOffer(CustomButton* button, const std::string& id) {
    const int slot = slotOf(id);
    // The offer is attached to the bar's parent, so a bar that is not on display opens none.
    if (slot < 0 || _btBst[slot].get() != button || !parent()) return;
    // The callbacks hold the bar weakly, because the bar holds the offer and a strong pointer
    // would close a cycle. shared_from_this requires the bar to be owned by a shared pointer.
    std::weak_ptr<BoostersControl> self = std::static_pointer_cast<BoostersControl>(shared_from_this());
    auto offer = std::make_shared<BuyNotification>(
        _btBst[slot],
        id,
        [self](const std::string& productId) {
            if (auto bar = self.lock(); bar && !bar->isDisposed()) bar->onBuy(productId);
        },
        [self] {
            if (auto bar = self.lock(); bar && !bar->isDisposed()) bar->closeOffer();
        });
    // The offer sits beside the bar in the tree and does not inherit its scale, so the content is
    // given the same one.
    offer->content()->setScale(scaleX());
    _buyConfirmation = offer;
    parent()->addChild(offer);
}

// Clearing the pointer is what lets onBegan open another offer. With no offer open the call does
// nothing.
void BoostersControl::closeOffer() {
    if (!_buyConfirmation) return;
    _buyConfirmation->removeFromParent(true);
    _buyConfirmation.reset();
}

void BoostersControl::onBuy(const std::string& id) {
    auto grid = board_.lock();
    if (!grid || grid->isDisposed()) return;
    std::weak_ptr<BoostersControl> self = std::static_pointer_cast<BoostersControl>(shared_from_this());
    const int slot = slotOf(id);
    // The purchase may finish after the level has closed, so the callback locks the bar and then
    // the board. The offer closes even when the board is gone, but the purchase is counted only on
    // a board that is still in place.
    auto done = [self, slot] {
        auto bar = self.lock();
        if (!bar || bar->isDisposed()) return;
        bar->closeOffer();
        if (auto g = bar->board_.lock(); g && !g->isDisposed() && slot >= 0) ++g->boosterUsed[usedKey(slot)].bought;
    };
    try {
        PS::getInstance().purchaseItem(id, "", nullptr, done, purchaseInfo{BUY_LOCATION, grid->gridData->levelId()});
    } catch (const std::exception& e) {
        // Purchases not started: the offer stays and nothing is bought.
        Log::warning(Log::DEFAULT, "booster purchase refused:", e.what());
    }
}

// ---- confirmation and effects ---------------------------------------------------------------

void BoostersControl::confirm(const std::string& id) {
    // The id, the target and the rows are copied into the callback, because onEnded resets the
    // gesture next and the answer can come later. The bar is held weakly, so a yes after it is
    // gone has no effect.
    std::weak_ptr<BoostersControl> self = std::static_pointer_cast<BoostersControl>(shared_from_this());
    GridElement* target = selectedObject;
    const std::vector<GridElement*> rows = tempArr.rows.value_or(std::vector<GridElement*>{});
    auto yes = [self, id, target, rows] {
        if (auto bar = self.lock(); bar && !bar->isDisposed()) bar->apply(id, target, rows);
    };
    ConfirmNotification::show(yes);
}

// Decides at the moment of the yes whether the booster can still act, because the checks made
// during the drag may be out of date. It changes nothing, so apply can refuse without cost.
bool BoostersControl::applicable(const Grid& grid, const std::string& id, GridElement* target,
                                 const std::vector<GridElement*>& rows) const {
    // Decided levels take no booster, so a pass after a loss never runs the win's steps.
    if (grid.END_GAME || tractorAnimation) return false;
    // This booster has no target, so the cell tests below must not be reached for it.
    if (id == PS::BST_5MOVES) return true;
    // The board may have moved on while the dialog was open: the cell is checked again.
    bool onBoard = false;
    // The target is a bare pointer kept while the dialog was open. It is compared with the board's
    // cells before refuses reads through it, and that order must stay.
    for (const auto& cell : grid.gridCeils) onBoard = onBoard || cell.get() == target;
    if (!onBoard || refuses(id, target) || !ItemsCons::inActiveZone(target)) return false;
    // The hammer's pass would be ignored while effects run or a chain waits to be resolved.
    if (id == PS::BST_HAMMER) return !ItemSelector::isBusy();
    if (id == PS::BST_TRACTOR) return Tractor::changesAny(rows);
    return true;
}

// Spends one booster and starts its effect. The order matters: the target is checked, a tractor is
// prepared, the product is taken, and after that the use is counted and the board changed, so a
// refusal on the way costs the player nothing.
void BoostersControl::apply(const std::string& id, GridElement* target, const std::vector<GridElement*>& rows) {
    auto grid = board_.lock();
    auto products = products_.lock();
    const int slot = slotOf(id);
    // The bar's own board must still be the current one, since a yes may arrive after another
    // board has taken over.
    if (!grid || grid->isDisposed() || Grid::currentInstance() != grid || !products || slot < 0) return;
    if (!applicable(*grid, id, target, rows)) {
        Log::info(Log::DEFAULT, "booster", id, "not applied: its target no longer takes it");
        return;
    }
    std::shared_ptr<Tractor> tractor;
    if (id == PS::BST_TRACTOR) {
        std::weak_ptr<BoostersControl> self = std::static_pointer_cast<BoostersControl>(shared_from_this());
        // The tractor is created before payment because creation can fail, and then the product
        // must not be spent. Its callback runs destroyTractor, which frees the bar for the next
        // booster.
        tractor = Tractor::create({target, rows}, [self] {
            if (auto bar = self.lock(); bar && !bar->isDisposed()) bar->destroyTractor();
        });
        if (!tractor) return;
    }
    if (!products->useProduct(id)) {
        // The prepared tractor has not been added to the board yet, so it has to be disposed here.
        if (tractor) tractor->dispose();
        return;
    }
    ++grid->boosterUsed[usedKey(slot)].used;
    if (id == PS::BST_CROSSBLASTER) {
        blasterCrossHorizontal::create(target);
        blasterCrossVertical::create(target);
    } else if (id == PS::BST_COLORBOMB) {
        brolly::create(target, target->Item()->blaster, ItemsCons::COLOR_BOMB);
    } else if (id == PS::BST_HAMMER) {
        const auto& item = target->Item();
        // A box has its modification changed before the pass starts, so the pass meets it in that
        // state.
        if (item->itemType == ItemsCons::BOX) item->itemModification = "b0";
        Destroy::start({target}, Destroy::BST_HAMMER);
    } else if (id == PS::BST_TRACTOR) {
        // From here until destroyTractor runs, this pointer blocks touches on the bar and further
        // boosters.
        tractorAnimation = tractor;
        grid->addChild(tractor);
    } else {
        // The id was matched to a slot above, so the one case left is the five moves booster. With
        // 3 moves remaining the player now has 8, and the board adds the same 5 to its own tally
        // of extra moves.
        grid->gridData->setMoves(grid->gridData->moves() + 5);
        grid->extra_moves += 5;
    }
}

// ---- disposal -------------------------------------------------------------------------------

void BoostersControl::dispose() {
    if (isDisposed()) return;
    // The listener sits on the products the bar was built with, whoever is current now.
    productsListener_.remove();
    products_.reset();
    productIcon.reset();
    thouchItem = nullptr;
    selectedObject = nullptr;
    // This drops the bar's reference only; the tractor is a child of the board.
    tractorAnimation.reset();
    // The offer hangs on the bar's parent, so disposing of the bar's own children would leave it
    // on the screen.
    closeOffer();
    platform::Sprite::dispose();
}

}  // namespace tozzle
