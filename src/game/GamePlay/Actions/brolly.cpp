/*
 * Builds a small display tree over one cell, flies it in with tweens and changes the look of the
 * cell's item when a timer of the same length runs out. create() attaches the drop to the effects
 * layer before start() writes the item's new state, stacks the pictures and schedules
 * moveTopImage() and explodeBox(). From there the canopy's fade and the puff run side by side, and
 * each reports to partDone(). Pictures that fail to load are skipped, so the item changes with or
 * without artwork.
 */
#include "game/GamePlay/Actions/brolly.h"

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Resources/ResourceManager.h"
#include "game/GamePlay/Actions/Destroy.h"
#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Elements/ItemSample.h"
#include "game/GamePlay/Grid.h"
#include "game/GamePlay/ItemsCons.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"

namespace tozzle {

namespace {

constexpr double BOX_SHADOW_Y = 150, BOX_SHADOW_END_Y = -10;
constexpr double BOX_Y = -20, PICTURE_Y = -15;
constexpr double TOP_SHADOW_X = -70, TOP_SHADOW_Y = -20;
constexpr double LANDING_DROP = 10;
constexpr double PUFF_Y = -30;
constexpr double PICTURE_SCALE = 0.9;

double scaled(double designUnits) { return AppConfig::resourceSize().scaleFactorMultiplier(designUnits); }

platform::ImagePtr makeImage(const std::string& name) {
    auto texture = ResourceManager::am().getTexture(name);
    return texture ? std::make_shared<platform::Image>(texture) : nullptr;
}

platform::ImagePtr centred(const std::string& name) {
    auto image = makeImage(name);
    if (image) image->alignPivot();
    return image;
}

}  // namespace

std::shared_ptr<brolly> brolly::create(GridElement* cell, const std::string& blaster, int itemType, bool last,
                                       bool removeCount) {
    if (!cell || !cell->Item()) return nullptr;
    auto drop = std::make_shared<brolly>(cell, blaster, itemType, last, removeCount);
    Grid::getInstance()->sfxLayer->addChild(drop);
    drop->start();
    return drop;
}

brolly::brolly(GridElement* cell, const std::string& blaster, int itemType, bool last, bool removeCount)
    : _item(cell ? cell->Item() : nullptr), _blaster(blaster), _itemType(itemType), _last(last), _removeCount(removeCount),
      cell_(cell) {
    setTouchable(false);
}

// Relies on create() having checked the item, as _item is used here without a null test. Children
// are added back to front, so the canopy covers its shadow and the box.
void brolly::start() {
    _item->onTransform = true;
    // A colour bomb carries no blaster kind, whatever the item held.
    if (_itemType > 1000) _blaster.clear();
    ItemsCons::resolveDiagonal(_blaster);
    _item->blaster = _blaster;
    _item->itemType = _itemType;

    boxShadow_ = centred("brolly/brolly_box_shadow");
    if (boxShadow_) {
        boxShadow_->setY(scaled(BOX_SHADOW_Y));
        addChild(boxShadow_);
    }
    box_ = std::make_shared<platform::Sprite>();
    box_->setY(scaled(BOX_Y));
    if (auto back = centred("brolly/brolly_box_back")) box_->addChild(back);
    itemImageFin();
    if (auto front = centred("brolly/brolly_box_front")) box_->addChild(front);
    addChild(box_);
    topShadow_ = centred("brolly/brolly_top_shadow");
    if (topShadow_) {
        topShadow_->setPosition(scaled(TOP_SHADOW_X), scaled(TOP_SHADOW_Y));
        addChild(topShadow_);
    }
    if (auto top = makeImage("brolly/brolly_top")) {
        top->setPivotX(top->width() / 2);
        top->setPivotY(top->height());
        top_ = top;
        addChild(top_);
    }
    move();
    moveShadow();
    auto grid = Grid::getInstance();
    // The timer holds the drop weakly, so it does not keep alive a drop removed during the glide;
    // the isDisposed() test covers one that is still referenced elsewhere.
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    grid->gameplayJuggler->delayCall(
        [weak] {
            auto self = std::static_pointer_cast<brolly>(weak.lock());
            if (!self || self->isDisposed()) return;
            self->moveTopImage();
            self->explodeBox();
        },
        GLIDE_TIME);
}

void brolly::itemImageFin() {
    const std::string folder = "item_" + std::to_string(_itemType);
    auto picture = std::make_shared<platform::Sprite>();
    // Types below 1000 use picture 2 of their folder and the rest picture 1: type 5 gives
    // item_5/item_5_2, type 1001 gives item_1001/item_1001_1.
    if (auto image = makeImage(folder + "/" + folder + (_itemType < 1000 ? "_2" : "_1"))) picture->addChild(image);
    if (!_blaster.empty()) {
        if (auto mark = makeImage(folder + "/" + folder + "_" + _blaster + "_blaster")) {
            mark->setX((Grid::getInstance()->gridCeilSize - mark->width()) / 2);
            picture->addChild(mark);
        }
    }
    picture->alignPivot();
    picture->setScale(PICTURE_SCALE);
    picture->setY(scaled(PICTURE_Y));
    box_->addChild(picture);
}

// With c = 80 and the cell at (160, 240) the drop glides from (320, 80) to (200, 290), which is
// the cell's centre plus LANDING_DROP.
void brolly::move() {
    auto grid = Grid::getInstance();
    const double c = grid->gridCeilSize;
    setPosition(cell_->_xTexture + 2 * c, cell_->_yTexture - 2 * c);
    auto tween = grid->gameplayJuggler->tween(std::static_pointer_cast<brolly>(shared_from_this()), GLIDE_TIME);
    tween->moveTo(cell_->_xTexture + c / 2, cell_->_yTexture + c / 2 + LANDING_DROP);
}

// The shadow is a child of the drop, so its tween runs relative to the glide and closes the gap to
// the box as the drop comes down.
void brolly::moveShadow() {
    if (!boxShadow_) return;
    auto tween = Grid::getInstance()->gameplayJuggler->tween(boxShadow_, GLIDE_TIME);
    tween->animate(platform::Tween::Property::Y, scaled(BOX_SHADOW_END_Y));
}

void brolly::moveTopImage() {
    auto grid = Grid::getInstance();
    const double half = grid->gridCeilSize / 2;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    // One counter shared by both completion callbacks: the canopy and its shadow count as a single
    // part, reported by whichever ends last.
    auto fading = std::make_shared<int>(0);
    for (const auto& part : {top_, topShadow_}) {
        if (!part) continue;
        ++*fading;
        auto tween = grid->gameplayJuggler->tween(part, FADE_TIME);
        tween->moveTo(-half, half).fadeTo(0);
        std::weak_ptr<platform::DisplayObject> weakPart = part;
        tween->setOnComplete([weak, weakPart, fading] {
            if (auto p = weakPart.lock()) p->removeFromParent(true);
            if (--*fading > 0) return;
            if (auto self = std::static_pointer_cast<brolly>(weak.lock())) self->partDone();
        });
    }
    // With neither picture loaded no tween will report, so the part is reported here; partsLeft_
    // goes from 2 to 1 and the drop stays for explodeBox().
    if (*fading == 0) partDone();
}

void brolly::explodeBox() {
    if (box_) box_->removeFromParent(true);
    box_.reset();
    if (boxShadow_) boxShadow_->removeFromParent(true);
    boxShadow_.reset();
    createItem();
}

void brolly::createItem() {
    auto grid = Grid::getInstance();
    // From here the bomb, colour bomb and line effects can pick the item again, as they pass over
    // items with this flag set.
    _item->onTransform = false;
    _item->updateItemSkin();
    if (_removeCount) --Destroy::getInstance().added;
    if (_last && grid->END_GAME) grid->gameplayJuggler->delayCall([] { Destroy::start(); }, BONUS_RESUME_DELAY);

    auto frames = ResourceManager::am().getTextures("transformation/it_");
    // The item is already changed at this point, so without puff frames only the animation is lost
    // and its part counts as done.
    if (frames.empty()) {
        partDone();
        return;
    }
    _topMc = std::make_shared<platform::MovieClip>(std::move(frames), PUFF_FPS);
    _topMc->setLoop(false);
    _topMc->setPivotX(_topMc->width() / 2);
    _topMc->setPivotY(_topMc->height() / 2);
    _topMc->setScale(2);
    _topMc->setY(scaled(PUFF_Y));
    addChild(_topMc);
    // The juggler and the display tree both hold the clip, so both have to let go of it, when it
    // completes or in dispose().
    grid->gameplayJuggler->add(_topMc);
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    _topMc->addEventListener(platform::Event::COMPLETE, [weak](platform::Event&) {
        auto self = std::static_pointer_cast<brolly>(weak.lock());
        if (!self || self->isDisposed()) return;
        if (auto grid = Grid::currentInstance(); grid && grid->gameplayJuggler) grid->gameplayJuggler->remove(self->_topMc);
        self->_topMc->removeFromParent(true);
        self->_topMc.reset();
        self->partDone();
    });
}

// The first report takes partsLeft_ from 2 to 1 and returns; the second reaches 0 and removes the
// drop, with keep holding it alive while its parent lets go.
void brolly::partDone() {
    if (--partsLeft_ > 0 || isDisposed()) return;
    auto keep = shared_from_this();
    removeFromParent(true);
}

void brolly::dispose() {
    if (_topMc) {
        if (auto grid = Grid::currentInstance(); grid && grid->gameplayJuggler) grid->gameplayJuggler->remove(_topMc);
        _topMc.reset();
    }
    _item.reset();
    platform::Sprite::dispose();
}

}  // namespace tozzle
