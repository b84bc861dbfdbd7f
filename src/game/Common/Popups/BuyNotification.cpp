/*
 * Builds the offer bubble for one booster, keeps its balance digits current and places the bubble
 * next to the button it belongs to. The constructor makes every part in the content's own
 * coordinates, mostly as fractions of the panel's size, and updateView later moves the content as
 * a whole. The balance is redrawn on each crystals event of the profile. Touches are sorted out in
 * one handler, which opens the shop itself but passes buying and closing to the two callbacks.
 */
#include "game/Common/Popups/BuyNotification.h"

#include <algorithm>
#include <cmath>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Popups/DialogText.h"
#include "game/Common/Preloader/SceneTexture.h"
#include "game/Common/Utils/DigitImages.h"
#include "game/Services/DataService.h"
#include "game/Services/ProductService.h"
#include "game/Services/purchase/ShopPopups.h"
#include "game/profiles/UserProfile.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/ViewMode.h"
#include "platform/display/ViewModeEvent.h"

namespace tozzle {

namespace {
// Turns design units into the units of the loaded resource set; the result is a whole number.
int units(double designUnits) { return AppConfig::resourceSize().scaleFactorMultiplier(designUnits); }

platform::ImagePtr centredImage(const std::string& texture, double x, double y) {
    auto image = std::make_shared<platform::Image>(SceneTexture::get(texture));
    image->setPivotX(image->width() / 2);
    image->setPivotY(image->height() / 2);
    image->setPosition(x, y);
    return image;
}
}  // namespace

// The centres differ by booster, and an id not listed here gets (686, 350). The constructor passes
// both numbers through units() before using them.
platform::Point BuyNotification::pictureCentre(const std::string& productId) {
    if (productId == ProductService::BST_CROSSBLASTER) return {686, 374};
    if (productId == ProductService::BST_COLORBOMB) return {686, 344};
    if (productId == ProductService::BST_HAMMER) return {680, 380};
    if (productId == ProductService::BST_TRACTOR) return {672, 400};
    if (productId == ProductService::BST_5MOVES) return {680, 348};
    return {686, 350};
}

BuyNotification::BuyNotification(platform::DisplayObjectPtr target, std::string productId, BuyCallback onBuy,
                                 CloseCallback onClose)
    : _target(target), _productId(std::move(productId)), _onBuy(std::move(onBuy)), _onClose(std::move(onClose)) {
    // The touch-outside area: the base's veil, left transparent.
    addVeilAndContent();
    _veil->setAlpha(0);

    _panel = addPanel();
    const double w = _panel->width(), h = _panel->height();

    _balancePanel = std::make_shared<platform::Image>(SceneTexture::get("pop/balance_panel"));
    _balancePanel->setPosition(units(BALANCE_PANEL_X), units(BALANCE_PANEL_Y));
    _content->addChild(_balancePanel);
    _balanceCentre = {_balancePanel->x() + _balancePanel->width() / 2, _balancePanel->y() + _balancePanel->height() / 2};
    // Over the balance, where its digits stand.
    const double area = units(BALANCE_AREA_SIZE);
    _balanceArea = std::make_shared<platform::Quad>(area, area);
    _balanceArea->setAlpha(0);
    // The quad is placed by its top-left corner, so half its side is taken off: with a side of 130
    // and a centre at (100, 80) it starts at (35, 15).
    _balanceArea->setPosition(_balanceCentre.x - area / 2, _balanceCentre.y - area / 2);
    _content->addChild(_balanceArea);

    _btnClose = addCloseButton(*_panel);
    _btnBuy = addButton("pop/btn_buy", "", w * 0.35, h * 0.86);

    const auto at = pictureCentre(_productId);
    _picture = centredImage("pop/bst/" + _productId, units(at.x), units(at.y));
    // The picture's position is its middle, so adding half its height centres the pedestal on the
    // picture's bottom edge. The pedestal is added before the picture and therefore lies behind
    // it.
    _pedestal = centredImage("pop/bst_stage0", _picture->x(), _picture->y() + _picture->height() / 2);
    _pedestal->setTouchable(false);
    _picture->setTouchable(false);
    _content->addChild(_pedestal);
    _content->addChild(_picture);

    auto price = ProductService::getPrice(ProductService::getProducts(_productId));
    _priceIcon = centredImage("pop/price_gold", w * 0.2, h * 0.69);
    _priceIcon->setTouchable(false);
    _content->addChild(_priceIcon);
    // A product without a price leaves the text empty instead of failing.
    _price = DialogText::plain(price ? price->amount : "", PRICE_FONT_SIZE, w * 0.3, h * 0.15);
    // The text box is placed by its top-left corner, the icon by its middle. Taking off half the
    // box height puts both on the same line at 0.69 of the panel, with the box starting at the
    // icon's right edge.
    _price->setPosition(_priceIcon->x() + _priceIcon->width() / 2, h * 0.69 - _price->height() / 2);
    _content->addChild(_price);

    const double boxW = units(TEXT_BOX_WIDTH), boxH = units(TEXT_BOX_HEIGHT);
    _title = DialogText::make("buy_confirmation/title_" + _productId, TITLE_FONT_SIZE, boxW, boxH);
    _title->setPosition(w * 0.05, h * 0.06);
    _content->addChild(_title);
    _description = DialogText::make("buy_confirmation/lb_desk_" + _productId, DESCRIPTION_FONT_SIZE, boxW, boxH);
    _description->setPosition(w * 0.05, _title->y() + boxH);
    _content->addChild(_description);

    // Without a profile there is nothing to listen to, and the balance is drawn once as 0.
    if (auto profile = DataService::refProfile())
        listenTo(*profile, UserProfile::CHANGED_CRYSTALS, [this](platform::Event&) { drawBalance(); });
    drawBalance();

    addEventListener(platform::TouchEvent::TOUCH,
                     [this](platform::Event& e) { onTouch(static_cast<platform::TouchEvent&>(e)); });
}

void BuyNotification::drawBalance() {
    // The digits are rebuilt as a new sprite each time, so the old one has to leave the content
    // first or the two numbers would overlap. On the first call there is none yet.
    if (_digits) _digits->removeFromParent(true);
    auto profile = DataService::refProfile();
    // A balance of 12000 is shown as 9999.
    _digits = DigitImages::make("com/num1/", DigitImages::clamped(profile ? profile->ingameCrystals() : 0, MAX_BALANCE));
    _digits->setPosition(_balanceCentre.x, _balanceCentre.y);
    _content->addChild(_digits);
}

void BuyNotification::onTouch(platform::TouchEvent& event) {
    auto endsOn = [&](const platform::DisplayObjectPtr& target) {
        return event.getTouch(target.get(), platform::TouchPhase::Ended) != nullptr;
    };
    // At most one branch runs per event, and the balance area is asked first.
    if (endsOn(_balanceArea)) {
        ShopPopups::openBuyBars();
    } else if (endsOn(_veil) || endsOn(_btnClose)) {
        if (_onClose) _onClose();
    } else if (endsOn(_btnBuy)) {
        if (_onBuy) _onBuy(_productId);
    }
}

// Runs on each view-mode event: the veil is fitted to the stage first, then the button's and the
// bar's positions are brought into the offer's space, and last the bubble is put above or to the
// left of the bar.
void BuyNotification::updateView(platform::Event& event) {
    BaseNotificationClass::updateView(event);
    // The stage's corners in the offer's own space (the bar's parent's, as a rule).
    const auto topLeft = globalToLocal({0, 0});
    // The offer may be shifted or scaled by its parents, so the stage size cannot be used
    // directly. With the offer unscaled at (100, 50) on a 1000 by 600 stage, the corners become
    // (-100, -50) and (900, 550), and the veil again measures 1000 by 600.
    const auto bottomRight = globalToLocal({AppConfig::stageWidth(), AppConfig::stageHeight()});
    _veil->setPosition(topLeft.x, topLeft.y);
    _veil->setWidth(bottomRight.x - topLeft.x);
    _veil->setHeight(bottomRight.y - topLeft.y);

    auto target = _target.lock();
    // The offer holds the button weakly; once it is gone the veil still fits the stage, but the
    // bubble stays where it was.
    if (!target) return;
    platform::DisplayObject* bar = target->parent();
    platform::Point at{target->x(), target->y()};
    platform::Point barAt = at;
    if (bar) {
        // The button's x and y are in the bar's space, so the bar converts them to global ones.
        at = globalToLocal(bar->localToGlobal(at));
        // The bar's own position is in its parent's space, hence the step up. A bar without a
        // parent falls back to the button's position.
        barAt = bar->parent() ? globalToLocal(bar->parent()->localToGlobal({bar->x(), bar->y()})) : at;
    }
    // Measured in the content's own space, before its scale, and including parts that stick out of
    // the panel, such as the balance panel at its negative corner. So own.x and own.y need not be
    // 0, and the pivots below have to add them.
    const auto own = _content->getBounds(_content.get());
    const double scale = _content->scaleX();
    // Keeps a coordinate inside [low, high], the low side winning when the bubble is too big.
    auto keep = [](double v, double low, double high) { return std::max(low, std::min(v, high)); };

    std::string mode = platform::viewModeOf(event);
    // An event that carries no mode falls back to the stage's. If that gives none either, the
    // landscape branch is taken.
    if (mode.empty() && stage()) mode = stage()->viewMode();
    if (mode == platform::ViewMode::PORTRAIT) {
        const double half = own.width * scale / 2;
        // With a stage from 0 to 1000, a bubble 600 wide at scale 0.5 and units taken one to one,
        // half is 150 and x may run from 165 to 825. A button at 900 asks for 860 and gets 825.
        const double x = keep(at.x - units(PORTRAIT_SHIFT), topLeft.x + units(MARGIN_NEAR) + half,
                              bottomRight.x - units(MARGIN_FAR) - half);
        _content->setPivotX(own.x + own.width / 2);
        // The pivot is the middle of the bottom edge, so that edge stands BAR_GAP above the bar's
        // origin whatever the bubble's scale.
        _content->setPivotY(own.y + own.height);
        _content->setPosition(x, barAt.y - units(BAR_GAP));
    } else {
        const double half = own.height * scale / 2;
        const double y = keep(at.y, topLeft.y + units(MARGIN_NEAR) + half, bottomRight.y - units(MARGIN_FAR) - half);
        // Here the pivot is the middle of the right edge, which ends BAR_GAP to the left of the
        // bar's origin, while y follows the button within the margins.
        _content->setPivotX(own.x + own.width);
        _content->setPivotY(own.y + own.height / 2);
        _content->setPosition(barAt.x - units(BAR_GAP), y);
    }
}

}  // namespace tozzle
