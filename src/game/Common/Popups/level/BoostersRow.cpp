/*
 * Fills three slots held in parallel arrays, where index k means the same slot in each, and keeps
 * the price of every booster it shows. initBoosters empties and refills the slots; a released
 * touch finds its button, whose name is the booster id, and buy looks up the price under that id.
 * A successful purchase runs initBoosters again with the stored ids, so ownership, pictures and
 * touchability are read afresh. The display objects go into the host's content, which the row
 * shares.
 */
#include "game/Common/Popups/level/BoostersRow.h"

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Popups/DialogText.h"
#include "game/Common/Preloader/SceneTexture.h"
#include "game/Services/DataService.h"
#include "game/Services/Locale.h"
#include "game/Services/ProductService.h"
#include "game/profiles/UserProducts.h"
#include "game/profiles/UserProfile.h"
#include "game/profiles/UserProgress.h"
#include "game/com/Log.h"
#include "platform/display/TouchEvent.h"

namespace tozzle {

namespace {
double du(double designUnits) { return AppConfig::resourceSize().scaleFactor() * designUnits; }

// Accepts null, since a slot may be empty or have no price icon. The parameter is a copy of the
// pointer, so the object lives until dispose has returned.
void takeOut(platform::DisplayObjectPtr object) {
    if (!object) return;
    object->removeFromParent();
    object->dispose();
}
}  // namespace

BoostersRow::BoostersRow(platform::SpritePtr content, SlotHeights heights, std::string location)
    : _content(std::move(content)), _heights(heights), _location(std::move(location)) {}

std::optional<platform::Point> BoostersRow::boosterOffset(const std::string& id) {
    if (id == ProductService::BST_5MOVES) return platform::Point{0, 0};
    if (id == ProductService::BST_COLORBOMB) return platform::Point{10, 0};
    if (id == ProductService::BST_CROSSBLASTER) return platform::Point{0, 60};
    if (id == ProductService::BST_HAMMER) return platform::Point{0, 30};
    if (id == ProductService::BST_TRACTOR) return platform::Point{-40, 60};
    return std::nullopt;
}

// Empty parts are kept, so ids stay in their slots: "a::b" gives "a", "" and "b", and "a:" gives
// "a" and "". After a final colon, from equals the length, which substr accepts and answers with
// "".
std::vector<std::string> BoostersRow::splitIds(const std::string& attribute) {
    std::vector<std::string> ids;
    std::size_t from = 0;
    for (;;) {
        const auto colon = attribute.find(':', from);
        ids.push_back(attribute.substr(from, colon == std::string::npos ? std::string::npos : colon - from));
        if (colon == std::string::npos) return ids;
        from = colon + 1;
    }
}

void BoostersRow::clearSlot(int k) {
    takeOut(_bstStage[k]);
    takeOut(_bst[k]);
    takeOut(_bstTF[k]);
    takeOut(_bstIco[k]);
    // Emptied as well as disposed, so onTouch cannot meet an old button in a slot that stays
    // empty.
    _bstStage[k] = nullptr;
    _bst[k] = nullptr;
    _bstTF[k] = nullptr;
    _bstIco[k] = nullptr;
}

void BoostersRow::initBoosters(const std::vector<std::string>& ids) {
    // On a rebuild ids is _bstList itself; assigning a vector to itself leaves it unchanged.
    _bstList = ids;
    _prices.clear();
    auto profile = DataService::refProfile();
    // Without a profile this is 0, which keeps all boosters locked, because an open level must be
    // above 0 to unlock.
    const int lastOpen = profile && profile->progress() ? profile->progress()->getLastOpenLevel() : 0;
    bool ended = false;  // an id without a catalogue item ends the row
    // Runs over all slots even when there are fewer ids, so that leftovers of the previous build
    // are cleared.
    for (int k = 0; k < SLOTS; ++k) {
        clearSlot(k);
        if (ended || k >= int(ids.size())) continue;
        const std::string& id = ids[k];
        const auto product = ProductService::getProducts(id);
        if (!product) {
            ended = true;
            continue;
        }
        const int openLevel = ProductService::getPropertyInt(product, OPEN_LEVEL);
        // With open_level 12 the booster is locked while the last open level is 11 and unlocked
        // from 12 on. A value of 0 or less counts as locked.
        const bool unlocked = openLevel > 0 && openLevel <= lastOpen;
        const int owned = profile && profile->products() ? profile->products()->getProductQuantity(id) : 0;
        // A price meant for the start of a level wins; the product's general price is the
        // fallback.
        auto price = ProductService::getPrice(product, ProductService::DS_BEGIN_LEVEL);
        if (!price) price = ProductService::getPrice(product);
        if (!price) continue;
        const auto offset = boosterOffset(id);
        if (!offset) {
            // A data error of the level file: that slot stays empty, the popup still opens.
            Log::warning(Log::DEFAULT, UNDEFINED_PRODUCT_TYPE, ": ", id);
            continue;
        }
        _prices[id] = *price;

        const double x = du(SLOT_X[k]), bottom = du(_heights[k]);
        auto stage = std::make_shared<platform::Image>(
            SceneTexture::get(std::string("pop/bst_stage") + (unlocked && owned > 0 ? "1" : "0")));
        stage->setPivotX(stage->width() / 2);
        stage->setPivotY(stage->height());
        stage->setPosition(x, bottom);

        auto button = std::make_shared<CustomButton>(SceneTexture::get("pop/bst/" + id + (unlocked ? "" : "_off")));
        button->setName(id);
        button->setPivotX(button->width() / 2);
        button->setPivotY(button->height() / 2);
        // Only an unlocked booster that the player does not own can be bought; for the others a
        // price may be stored, but their button takes no touch.
        button->setTouchable(unlocked && owned <= 0);
        if (owned > 0) button->setScale(OWNED_SCALE);
        // Measured from the pedestal's top. At a scale factor of 1, the tractor in the first slot
        // with bottom 1200 and a pedestal 200 high has its centre at x = 240 - 40 = 200, y = 1200
        // - 200 + 60 = 1060.
        button->setPosition(x + du(offset->x), bottom - stage->height() + du(offset->y));

        platform::TextFieldPtr text;
        platform::ImagePtr icon;
        if (owned > 0) {
            text = DialogText::make("pop_EnterLevel/lb_active", TEXT_FONT_SIZE, du(300), du(80));
            text->setPosition(x - text->width() / 2, bottom + du(ACTIVE_TEXT_GAP));
        } else {
            text = DialogText::plain(price->amount, TEXT_FONT_SIZE, du(300), du(80));
            // The box hugs the amount, so that text and icon can be centred together.
            const double textW = text->textBounds().width;
            text->setWidth(textW);
            icon = std::make_shared<platform::Image>(SceneTexture::get("pop/price_gold"));
            icon->setPivotY(icon->height() / 2);
            icon->setTouchable(false);
            const double middle = bottom + du(PRICE_MIDDLE);
            // Centres amount, gap and icon as one piece. At a scale factor of 1, x = 240, an
            // amount 80 wide and an icon 50 wide make 140, so the text starts at 170 and the icon
            // runs from 260 to 310.
            const double left = x - (textW + du(PRICE_ICON_GAP) + icon->width()) / 2;
            text->setPosition(left, middle - text->height() / 2);
            icon->setPosition(left + textW + du(PRICE_ICON_GAP), middle);
        }

        _bstStage[k] = stage;
        _bst[k] = button;
        _bstTF[k] = text;
        _bstIco[k] = icon;
        // The pedestal goes in first so that the button is drawn over it.
        _content->addChild(stage);
        _content->addChild(button);
        _content->addChild(text);
        if (icon) _content->addChild(icon);
    }
}

bool BoostersRow::onTouch(const platform::TouchEvent& event) {
    for (const auto& button : _bst) {
        if (button && event.getTouch(button.get(), platform::TouchPhase::Ended)) {
            buy(button->name());
            // Leaving at once also keeps the loop off _bst, which a successful purchase refills.
            return true;
        }
    }
    return false;
}

void BoostersRow::buy(const std::string& boosterId) {
    const auto found = _prices.find(boosterId);
    // An id that the last build gave no price is ignored.
    if (found == _prices.end()) return;
    const priceData price = found->second;  // the rebuild on success empties _prices
    std::weak_ptr<platform::Sprite> content = _content;
    ProductService::getInstance().purchaseItem(
        price.prodId, price.discId, nullptr,
        [this, content] {
            auto alive = content.lock();
            // The weak content stands in for the row's own lifetime: this is used only while the
            // content is alive and not disposed, so the host must keep the row at least as long as
            // its content.
            if (alive && !alive->isDisposed()) initBoosters(_bstList);
        },
        purchaseInfo{_location, std::nullopt});
}

}  // namespace tozzle
