/*
 * Offers two choices side by side, buying a refill or asking friends, and carries out the tapped
 * one. init builds the items once, with the price and login state of that moment. updateView
 * places them around the content's origin, then lets the base fit and centre the whole. onTouch
 * receives the touches of the close button and both choices. A purchase reports back through a
 * callback that closes the popup, while asking depends on the network and login state at the tap.
 */
#include "game/Common/Popups/PopBuyLives.h"
#include "game/Common/Popups/utils/PopupPlacing.h"
#include "game/Common/Popups/utils/SocialLogin.h"

#include <numbers>

#include "game/ActionsFlow.h"
#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Popups/ConnectFailedNotification.h"
#include "game/Common/Popups/DialogText.h"
#include "game/Common/Popups/PopInviteFriends.h"
#include "game/Common/Popups/PopupsManager.h"
#include "game/Common/Popups/utils/PopupTitle.h"
#include "game/Common/Preloader/SceneTexture.h"
#include "game/Common/Utils/CustomButtonForFacebook.h"
#include "game/Common/Utils/CustomButtonWithIcon.h"
#include "game/Services/DataService.h"
#include "game/Services/FacebookService.h"
#include "game/Services/Locale.h"
#include "game/Services/NetMonitorService.h"
#include "game/Services/ProductService.h"
#include "game/Services/SoundService.h"
#include "game/Services/facebook/IFacebook.h"
#include "platform/display/TouchEvent.h"

namespace tozzle {

namespace {

using popup::socialLoggedIn;
using popup::units;

// The middle pivot makes positions and rotation refer to the image's centre.
platform::ImagePtr centred(const std::string& texture) {
    auto image = std::make_shared<platform::Image>(SceneTexture::get(texture));
    image->alignPivot();
    return image;
}

}  // namespace

bool PopBuyLives::init(std::any data) {
    PopBaseClass::init(std::move(data));
    _title = PopupTitle::make("pop_BuyLives/title");

    // The label is the price the purchase charges, as the catalogue has it.
    const auto price = ProductService::getPrice(ProductService::getProducts(ProductService::PR_LIVES_REFILL));
    // Without a catalogue price the button is built with an empty label.
    _btnBuy = std::make_shared<CustomButtonWithIcon>(SceneTexture::get("pop/btn_1"), price ? price->amount : "",
                                                     SceneTexture::get("pop/price_gold"), SoundService::SND_BUYLIVES);
    _btnBuy->alignPivot();
    // The caption is settled here and stays for the popup's life; a later login changes what a tap
    // does, not this text.
    _btnAsk = std::make_shared<CustomButtonForFacebook>(
        Locale::getText(socialLoggedIn() ? "pop_BuyLives/but_ask" : "pop_BuyLives/but_connect"), SoundService::SND_BUYLIVES);
    _btnAsk->alignPivot();

    _dots = centred("pop/dots");
    // A quarter turn, as the angle is in radians.
    _dots->setRotation(std::numbers::pi / 2);  // stands between the two choices
    _buyIcon = centred("pop/ask_life/full_lives_ico");
    _askIcon = centred("pop/ask_life/ask_friand_for_life_ico");

    // 2.4 times the font size: 70 design units of text get a field 168 high.
    const double descriptionHeight = units(DESCRIPTION_FONT_SIZE) * 2.4;
    // Both descriptions take the buy button's width, so the two columns match even if the ask
    // button is wider or narrower.
    _buyDescription =
        DialogText::make("pop_BuyLives/but_buy_description", DESCRIPTION_FONT_SIZE, _btnBuy->width(), descriptionHeight);
    _askDescription =
        DialogText::make("pop_BuyLives/but_ask_description", DESCRIPTION_FONT_SIZE, _btnBuy->width(), descriptionHeight);

    for (const platform::DisplayObjectPtr& item : std::initializer_list<platform::DisplayObjectPtr>{
             _dots, _buyIcon, _askIcon, _btnBuy, _btnAsk, _buyDescription, _askDescription})
        content()->addChild(item);
    listenToTouches(*_btnBuy);
    listenToTouches(*_btnAsk);
    return true;
}

void PopBuyLives::updateView(platform::Event& event) {
    PopupTitle::takeOut(*this, *_title);
    content()->setScale(1);
    _contentWidth = units(CONTENT_WIDTH);
    _contentHeight = AppConfig::stageHeight() - rightCloud()->height() - units(CONTENT_MARGIN);
    _contentMoveX = _contentMoveY = 0;

    // The box's centre is the content's origin; both buttons on its horizontal centre line.
    const double offset = units(BUTTON_OFFSET), buttonHeight = _btnBuy->height();
    _dots->setPosition(0, 0);
    // Positions are those of the centres, so half the width is added to keep the inner edge at the
    // offset. With an offset of 100 and a width of 400 the centre is at -300 and the right edge at
    // -100.
    _btnBuy->setPosition(-offset - _btnBuy->width() / 2, 0);
    _btnAsk->setPosition(offset + _btnAsk->width() / 2, 0);
    // Leaves half a button's height free between icon and button. An icon 200 high over a button
    // 120 high is centred at -220, so it ends at -120, and the button begins at -60.
    _buyIcon->setPosition(_btnBuy->x(), -(_buyIcon->height() / 2 + buttonHeight));
    _askIcon->setPosition(_btnAsk->x(), -(_askIcon->height() / 2 + buttonHeight));
    // Placed by the left edge, hence the half width taken off. The top lies one button height
    // below the centre line, which is half a button below the button's lower edge.
    _buyDescription->setPosition(_btnBuy->x() - _buyDescription->width() / 2, buttonHeight);
    _askDescription->setPosition(_btnAsk->x() - _askDescription->width() / 2, buttonHeight);

    // The items must have their places by now, because the base measures them for the scale and
    // the pivot.
    PopBaseClass::updateView(event);
    PopupTitle::putBack(*this, _title);
}

// Replaces the base's handler without calling it, so the close button has to be handled here as
// well. The current target says whose listener fired, and a touch counts when it ends.
void PopBuyLives::onTouch(platform::TouchEvent& event) {
    auto* target = event.currentTarget();
    if (target == _btnClose.get() && event.getTouch(_btnClose.get(), platform::TouchPhase::Ended))
        closePopup();
    else if (target == _btnAsk.get() && event.getTouch(_btnAsk.get(), platform::TouchPhase::Ended))
        ask();
    else if (target == _btnBuy.get() && event.getTouch(_btnBuy.get(), platform::TouchPhase::Ended))
        buy();
}

void PopBuyLives::ask() {
    // An offline tap ends with the notice, for guests and logged-in players alike.
    if (!NetMonitorService::getInstance().isOnline()) return ConnectFailedNotification::show();
    // Chosen at the tap: a player who logged in meanwhile asks friends.
    if (socialLoggedIn())
        PopupsManager::createPopup<PopInviteFriends>(PopInviteFriends::Data{PopInviteFriends::ASK_LIVES}, 0, true);
    else
        ActionsFlow::getInstance().onGuestConnectFb();
}

void PopBuyLives::buy() {
    // The purchase may finish after the popup is gone; the weak reference then fails to lock and
    // nothing is closed.
    std::weak_ptr<DisplayObject> self = weak();
    ProductService::getInstance().purchaseItem(ProductService::PR_LIVES_REFILL, "", DataService::refProfile(),
                                               [self] {
                                                   if (auto popup = std::static_pointer_cast<PopBuyLives>(self.lock()))
                                                       popup->closePopup();
                                               },
                                               purchaseInfo{"PopBuyLives", std::nullopt});
}

// The title joins the popup at the first layout, so a popup dropped earlier still holds it outside
// the display tree and has to dispose of it here.
void PopBuyLives::dispose() {
    if (isDisposed()) return;
    if (_title && !_title->parent()) _title->dispose();
    PopBaseClass::dispose();
}

}  // namespace tozzle
