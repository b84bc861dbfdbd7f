/*
 * Sells the unlock of a location at a price that depends on how many friends have sent unlock
 * gifts. Opening reads the gifts from the inbox, fills the slots, counts the helpers and looks up
 * the matching price; if that fails the popup refuses before anything is added to its content. A
 * press then either starts the purchase, which closes the popup once it succeeds in calling back,
 * or leads to the friends popup or the social login. Layout is separate and is worked out again
 * from unscaled sizes at each view update.
 */
#include "game/Common/Popups/PopUnlockLocation.h"

#include "game/ActionsFlow.h"
#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Popups/ConnectFailedNotification.h"
#include "game/Common/Popups/DialogText.h"
#include "game/Common/Popups/PopInviteFriends.h"
#include "game/Common/Popups/PopupsManager.h"
#include "game/Common/Popups/info/UnlockLocationData.h"
#include "game/Common/Popups/utils/PopupPlacing.h"
#include "game/Common/Popups/utils/SocialLogin.h"
#include "game/Common/Preloader/SceneTexture.h"
#include "game/Services/DataService.h"
#include "game/Services/FacebookService.h"
#include "game/Services/Locale.h"
#include "game/Services/NetMonitorService.h"
#include "game/Services/ProductService.h"
#include "game/com/Log.h"
#include "game/profiles/InGameFriends.h"
#include "game/profiles/UserInbox.h"
#include "game/profiles/UserProfile.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/ViewMode.h"
#include "platform/display/ViewModeEvent.h"

namespace tozzle {

using popup::units;

bool PopUnlockLocation::init(std::any data) {
    if (!PopBaseClass::init(data)) return false;
    if (const auto* info = std::any_cast<UnlockLocationData>(&data)) _data = *info;
    const int locationId = _data.locationId;
    const double stageW = AppConfig::stageWidth();

    _title = DialogText::plain(Locale::getText("pop_UnlockLocation/title", {locationId}), TITLE_FONT_SIZE,
                               stageW, units(TITLE_FONT_SIZE) * 1.5);
    const double textWidth = units(BOX_WIDTH) * TEXT_WIDTH;
    _topText = DialogText::make("pop_UnlockLocation/lb_top", TEXT_FONT_SIZE, textWidth, units(TOP_TEXT_HEIGHT));
    _bottomText = DialogText::make("pop_UnlockLocation/lb_bottom", TEXT_FONT_SIZE, textWidth, units(BOTTOM_TEXT_HEIGHT));
    _dots = std::make_shared<platform::Image>(SceneTexture::get("pop/dots"));
    _dots->setPivotX(_dots->width() / 2);
    _dots->setPivotY(_dots->height() / 2);
    _dots->setTouchable(false);

    auto profile = DataService::refProfile();
    if (profile && profile->inbox()) _gifts = profile->inbox()->getGifts(UserInbox::GIFT_UNLOCK);
    const auto& friends = profile ? profile->inGameFriends() : nullptr;
    for (int i = 0; i < SLOTS; ++i) {
        auto slot = std::make_shared<UnlockFriendContainer>();
        slot->setScale(SLOT_SCALE);
        // Slots fill from the left in the order of the gifts. With 2 gifts, slots 0 and 1 are
        // taken and stop reacting to touch, slot 2 stays open for asking, and the helper count is
        // 2. With 5 gifts the count still ends at 3, because the loop covers only the slots.
        if (i < int(_gifts.size())) {
            // A helper counts even when the sender is not among the friends we know.
            if (friends) slot->setUser(friends->findFriend(_gifts[i].fromUserId));
            slot->setTouchable(false);
            ++_helpers;
        }
        _slots[i] = slot;
    }

    const auto product = ProductService::getProducts(ProductService::PR_UNLOCK_LOCATION);
    if (!product) return refuse("no unlock product in the catalogue");
    // Indexed by the number of helpers, from 0 to SLOTS, so it needs one entry more than there are
    // slots. No helpers gives the empty discount id, and 2 helpers give the second friend
    // discount. Raising SLOTS without adding entries here would read past the end.
    static constexpr const char* discounts[] = {"", ProductService::DS_UNLOCK_LOCATION_FRIEND_1,
                                                ProductService::DS_UNLOCK_LOCATION_FRIEND_2,
                                                ProductService::DS_UNLOCK_LOCATION_FRIEND_3};
    _price = ProductService::getPrice(product, discounts[_helpers]);
    if (!_price) return refuse("no price for the number of helping friends");

    _btnBuy = std::make_shared<CustomButtonWithIcon>(SceneTexture::get("pop/btn_1"), _price->amount,
                                                     SceneTexture::get("pop/price_gold"));
    // The label is fixed at opening, while askFriends checks the login again at the press, so a
    // login made in between changes the action but not this text.
    _askLabelKey = popup::socialLoggedIn() ? "pop_UnlockLocation/btn_friend_unlock" : "pop_UnlockLocation/btn_connect";
    _btnAsk = std::make_shared<CustomButtonForFacebook>(Locale::getText(_askLabelKey));
    // Nothing to ask friends for when the unlock costs nothing.
    _btnAsk->setTouchable(std::stod(_price->amount) != 0);

    content()->addChild(_topText);
    for (const auto& slot : _slots) {
        content()->addChild(slot);
        // Every slot is listened to, but the filled ones were made untouchable above, so only an
        // empty slot acts as a second ask button.
        listenToTouches(*slot);
    }
    content()->addChild(_btnAsk);
    content()->addChild(_dots);
    content()->addChild(_bottomText);
    content()->addChild(_btnBuy);
    listenToTouches(*_btnAsk);
    listenToTouches(*_btnBuy);
    return true;
}

// Used when init gives up. The slots are not yet children of the content at that point, so they
// are disposed here directly. Returns false so that init can return its result.
bool PopUnlockLocation::refuse(const char* why) {
    Log::warning(Log::DEFAULT, "Unlock location popup not opened: ", why, " (", _helpers, " helping friends)");
    // No slot may go on listening for pictures.
    for (auto& slot : _slots)
        if (slot) slot->dispose();
    return false;
}

void PopUnlockLocation::updateView(platform::Event& event) {
    _title->removeFromParent();
    // The sizes and gaps below are in unscaled units, so a scale left by an earlier layout has to
    // be cleared before anything is measured.
    content()->setScale(1);
    const double cloudH = rightCloud()->height();
    _contentWidth = units(BOX_WIDTH);
    // If one design unit equalled one stage unit, a stage 2000 high with a cloud of 300 would give
    // a box height of 2000 - 300 - 100 = 1600 and a downward move of 300 - 150 = 150.
    _contentHeight = AppConfig::stageHeight() - cloudH - units(BOX_MARGIN);
    _contentMoveX = 0;
    _contentMoveY = cloudH - units(MOVE_LESS);

    using namespace popup;
    const bool portrait = platform::viewModeOf(event) == platform::ViewMode::PORTRAIT;
    placeCentreTop(*_topText, 0, 0);
    const double slotsTop = bottomOf(*_topText) + units(SLOT_GAP);
    placeCentreTop(*_slots[1], 0, slotsTop);
    placeCentreTop(*_slots[0], -units(SIDE_SLOT_X), slotsTop + units(SIDE_SLOT_DROP));
    placeCentreTop(*_slots[2], units(SIDE_SLOT_X), slotsTop + units(SIDE_SLOT_DROP));
    // Measured from the middle slot, which sits highest. With slots of equal height the side ones
    // reach 100 units lower, so the gap of 300 in portrait leaves 200 below them, and the 200 in
    // landscape leaves 100.
    placeCentreTop(*_btnAsk, 0, bottomOf(*_slots[1]) + units(portrait ? ASK_GAP_PORTRAIT : ASK_GAP_LANDSCAPE));
    placeCentreTop(*_dots, 0, bottomOf(*_btnAsk) + units(GAP));
    placeCentreTop(*_bottomText, 0, bottomOf(*_dots) + units(GAP));
    placeCentreTop(*_btnBuy, 0, bottomOf(*_bottomText) + units(GAP));

    PopBaseClass::updateView(event);

    const double stageW = AppConfig::stageWidth();
    // Must follow the base update, since it reads the content's scale. With a stage 1000 wide,
    // clouds of 150 and a scale of 0.8, the title gets (1000 - 300) * 0.8 = 560 and starts 280
    // left of the background's x.
    _title->setWidth((stageW - 2 * rightCloud()->width()) * content()->scaleX());
    _title->setPosition(bg()->x() - _title->width() / 2, units(TITLE_TOP));
    addChildAt(_title, 1);
}

void PopUnlockLocation::onTouch(platform::TouchEvent& event) {
    auto* target = event.currentTarget();
    if (!target || !event.getTouch(this, platform::TouchPhase::Ended)) return;
    if (target == _btnClose.get()) {
        closePopup();
    } else if (target == _btnBuy.get()) {
        // The purchase may finish after the popup has gone, so the callback holds only a weak
        // reference and does nothing once the popup is destroyed. The price can be read without a
        // check because init refuses to open without one.
        std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
        ProductService::getInstance().purchaseItem(
            _price->prodId, _price->discId, DataService::refProfile(),
            [weak] {
                if (auto self = std::static_pointer_cast<PopUnlockLocation>(weak.lock())) self->closePopup();
            },
            purchaseInfo{"PopUnlockLocation", std::nullopt});
    } else if (target == _btnAsk.get() || dynamic_cast<UnlockFriendContainer*>(target)) {
        askFriends();
    }
}

void PopUnlockLocation::askFriends() {
    if (!NetMonitorService::getInstance().isOnline()) {
        ConnectFailedNotification::show();
    } else if (popup::socialLoggedIn()) {
        // Opened at once on top of this popup, which stays open underneath. The priority of 0 has
        // no effect here, as it only matters for queued popups.
        PopupsManager::createPopup<PopInviteFriends>(PopInviteFriends::Data{PopInviteFriends::ASK_UNLOCK}, 0, true);
    } else {
        ActionsFlow::getInstance().onGuestConnectFb();
    }
}

}  // namespace tozzle
