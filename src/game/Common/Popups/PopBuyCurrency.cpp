/*
 * Runs a shop of pack rows from the Look that a subclass passes to the constructor. init builds
 * the title, the balance line and the rows, and subscribes to the profile's currency event and the
 * buy buttons. updateView places line and rows before the base's layout, because the base measures
 * them to fit the content; the title is taken out before that and put back after it. A tap on a
 * visible row ends in the subclass's buy.
 */
#include "game/Common/Popups/PopBuyCurrency.h"
#include "game/Common/Popups/utils/PopupPlacing.h"

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Popups/utils/PopupTitle.h"
#include "game/Common/Preloader/SceneTexture.h"
#include "game/Services/DataService.h"
#include "game/Services/Locale.h"
#include "game/Services/ProductService.h"
#include "game/profiles/JsonValues.h"
#include "game/profiles/UserProfile.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/ViewMode.h"
#include "platform/display/ViewModeEvent.h"

namespace tozzle {

namespace {

using popup::units;

// Created 1 wide and widened by its text, so that showBalance can line up the next item from
// width().
std::shared_ptr<platform::TextField> lineText(const std::string& text) {
    auto field = std::make_shared<platform::TextField>(1, units(PopBuyCurrency::BALANCE_HEIGHT), text,
                                                       CustomButton::FONT_NAME,
                                                       units(PopBuyCurrency::BALANCE_FONT_SIZE));
    field->setAutoSize(platform::TextFieldAutoSize::Horizontal);
    field->setVAlign(platform::VAlign::Center);
    field->setTouchable(false);
    return field;
}

}  // namespace

PopBuyCurrency::PopBuyCurrency(Look look) : _look(std::move(look)) {}

bool PopBuyCurrency::init(std::any data) {
    // The base creates content(), which the items below are added to.
    if (!PopBaseClass::init(std::move(data))) return false;

    _title = PopupTitle::make(_look.titleKey);

    _balanceLine = std::make_shared<platform::Sprite>();
    _balanceLabel = lineText(Locale::getText(_look.balanceKey));
    _balanceIcon = std::make_shared<platform::Image>(SceneTexture::get(_look.balanceIcon));
    _balance = lineText("");
    _balanceLine->addChild(_balanceLabel);
    _balanceLine->addChild(_balanceIcon);
    _balanceLine->addChild(_balance);
    content()->addChild(_balanceLine);
    // Also positions the icon and the number, so all parts of the line have to exist by now.
    showBalance(currentBalance());
    if (auto profile = DataService::refProfile()) {
        listenTo(*profile, _look.changedEvent, [this](platform::Event& e) {
            if (const auto* change = e.dataAs<UserProfile::ValueChange>()) showBalance(change->newValue);
        });
    }

    for (int i = 0; i < ROWS; ++i) {
        auto row = makeRow(i);
        row->refProduct = ProductService::getProducts(_look.packs[std::size_t(i)]);
        const auto price = ProductService::getPrice(row->refProduct);
        if (row->refProduct && price) {
            // A pack without the amount property stays on sale with an empty amount.
            row->lbTF0()->setText(ProductService::getProperty(row->refProduct, _look.amountProperty).value_or(""));
            row->lbTF1()->setText(Locale::getText(_look.forKey));
            row->lbTF2()->setText(priceText(*price));
        } else {
            row->setVisible(false);  // nothing to sell on this row
        }
        // With the pivot at half its width, a row placed at x 0 is centred on the same axis as the
        // balance line.
        row->setPivotX(row->width() / 2);
        // The row is captured as a raw pointer, since a shared one in a listener on its own button
        // could keep it alive in a cycle. _rows holds the row.
        listenTo(*row->btnBuy(), platform::TouchEvent::TOUCH, [this, r = row.get()](platform::Event& e) {
            auto& touch = static_cast<platform::TouchEvent&>(e);
            if (r->visible() && touch.getTouch(r->btnBuy().get(), platform::TouchPhase::Ended)) buy(*r);
        });
        content()->addChild(row);
        _rows[std::size_t(i)] = std::move(row);
    }
    return true;
}

double PopBuyCurrency::currentBalance() const {
    auto profile = DataService::refProfile();
    if (!profile) return 0;
    // The std::string makes this a comparison of texts, not of addresses. Any event other than the
    // coin one means crystals.
    return std::string(_look.changedEvent) == UserProfile::CHANGED_COINS ? profile->ingameCoins()
                                                                         : profile->ingameCrystals();
}

void PopBuyCurrency::showBalance(double value) {
    _balance->setText(JsonValues::shortestText(value));
    const double line = units(BALANCE_HEIGHT), gap = units(BALANCE_GAP);
    // Label, icon and number follow each other. With a label 300 wide, a gap of 25 and an icon 80
    // wide, the icon starts at 325 and the number at 430; a number 100 wide then puts the line's
    // pivot at 265.
    _balanceIcon->setPosition(_balanceLabel->width() + gap,
                              _look.iconDrop < 0 ? (line - _balanceIcon->height()) / 2 : units(_look.iconDrop));
    _balance->setPosition(_balanceIcon->x() + _balanceIcon->width() + gap, 0);
    // The line stays centred on the content's axis whatever the balance's width.
    _balanceLine->setPivotX((_balance->x() + _balance->width()) / 2);
}

void PopBuyCurrency::updateView(platform::Event& event) {
    PopupTitle::takeOut(*this, *_title);
    content()->setScale(1);
    _contentWidth = units(CONTENT_WIDTH);
    _contentHeight = AppConfig::stageHeight() - rightCloud()->height() - units(CONTENT_MARGIN);
    _contentMoveX = _contentMoveY = 0;

    // Every mode other than LANDSCAPE is laid out as portrait.
    const bool portrait = platform::viewModeOf(event) != platform::ViewMode::LANDSCAPE;
    const double first = portrait ? FIRST_ROW_PORTRAIT : FIRST_ROW_LANDSCAPE;
    const double step = portrait ? ROW_STEP_PORTRAIT : ROW_STEP_LANDSCAPE;
    _balanceLine->setPosition(0, 0);
    // The last row lands at 160 + 280 * 4 = 1280 design units in portrait and at 120 + 210 * 4 =
    // 960 in landscape.
    for (int i = 0; i < ROWS; ++i) _rows[std::size_t(i)]->setPosition(0, units(first + step * i));

    PopBaseClass::updateView(event);

    PopupTitle::putBack(*this, _title);
}

// A title that has no parent is not reached through the display tree, so it is disposed of by
// hand. The null test covers a shop dropped before init made one.
void PopBuyCurrency::dispose() {
    if (isDisposed()) return;
    // listenTo's listeners (the profile's currency, the buy buttons) go with the base.
    if (_title && !_title->parent()) _title->dispose();
    PopBaseClass::dispose();
}

}  // namespace tozzle
