/*
 * Ties the map's top panel and inbox button to the stage size and to the profile's inbox. init
 * builds both, sets the first count and subscribes to later updates, while a view mode change lays
 * them out. The inbox subscription is kept apart so that dispose can end it.
 */
#include "game/Ui/map/MainPanels.h"

#include <algorithm>
#include <cmath>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Popups/InboxPopup.h"
#include "game/Services/DataService.h"
#include "game/Services/SoundService.h"
#include "game/Ui/map/InboxControl.h"
#include "game/Ui/map/TopPanelControl.h"
#include "game/profiles/UserInbox.h"
#include "game/profiles/UserProfile.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/ViewModeEvent.h"

namespace tozzle {

void MainPanels::init() {
    _topPanel = std::make_shared<TopPanelControl>();
    _inbox = std::make_shared<InboxControl>();
    _inbox->addEventListener(platform::TouchEvent::TOUCH,
                             [this](platform::Event& e) { onInboxTouch(static_cast<platform::TouchEvent&>(e)); });
    addChild(_topPanel);
    addChild(_inbox);
    addEventListener(platform::ViewModeEvent::VIEWMODE_CHANGE, [this](platform::Event&) { updateView(); });
    // A null event sets the first count without the message sound.
    onUpdateInbox(nullptr);
    auto profile = DataService::refProfile();
    if (auto inbox = profile ? profile->inbox() : nullptr)
        _inboxListener.add(inbox->addEventListener(UserInbox::UPDATE_INBOX, [this](platform::Event& e) { onUpdateInbox(&e); }));
}

void MainPanels::onUpdateInbox(const platform::Event* event) {
    const auto* update = event ? event->dataAs<UserInbox::Update>() : nullptr;
    if (update && update->newMsg > 0) SoundService::getInstance().play(SoundService::SND_MESSAGE);
    auto profile = DataService::refProfile();
    auto inbox = profile ? profile->inbox() : nullptr;
    // The count is read afresh from the profile, as the event serves just for the sound; with no
    // profile or inbox it is 0 and the badge hides.
    _inbox->setMsgCount(inbox ? inbox->messageCount() : 0);
}

void MainPanels::onInboxTouch(platform::TouchEvent& event) {
    if (event.getTouch(_inbox.get(), platform::TouchPhase::Ended)) InboxPopup::open();
}

void MainPanels::updateView() {
    const double w = AppConfig::stageWidth(), h = AppConfig::stageHeight();
    const double shorter = std::min(w, h), panelWidth = _topPanel->bg()->width();
    // Measured against the shorter side, so turning the stage keeps the scale: a panel of 1200 on
    // a stage of 900 by 1600 gets 0.75, and one that fits stays at 1.
    _topPanel->setScale(panelWidth > shorter ? shorter / panelWidth : 1);
    _inbox->setScale(_topPanel->scaleX());
    // With the pivot at the button's bottom-right corner, placing it at (w, h) puts that corner in
    // the stage's corner at whatever scale.
    _inbox->setPivotX(_inbox->button()->width());
    _inbox->setPivotY(_inbox->button()->height());
    _inbox->setPosition(w, h);
    _topPanel->setX(std::trunc(w * 0.5));
}

void MainPanels::dispose() {
    // The listener captures this and sits on the profile's inbox, which is not part of this
    // display tree, so it must go before the panels do.
    _inboxListener.removeAll();
    Sprite::dispose();
}

}  // namespace tozzle
