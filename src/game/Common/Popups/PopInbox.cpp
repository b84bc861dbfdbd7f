/*
 * Lists the player's gifts and requests and acts on the rows that are checked. init makes a row
 * from each inbox item not on the ignore list, or offers an invite or connect button when there
 * are none. send passes checked rows to accept, which uses gifts at once and collects requests in
 * _pending; flushLocalDump then opens the network dialogs for these. The dialogs' callbacks share
 * ownership of _pending and the inbox, so an answer can finish after the popup is disposed. Auto
 * sync is off from init until dispose.
 */
#include "game/Common/Popups/PopInbox.h"

#include <algorithm>

#include "game/ActionsFlow.h"
#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Popups/ConnectFailedNotification.h"
#include "game/Common/Popups/PopInviteFriends.h"
#include "game/Common/Popups/PopupsManager.h"
#include "game/Common/Popups/utils/PopupPlacing.h"
#include "game/Common/Popups/utils/SocialLogin.h"
#include "game/Common/Preloader/SceneTexture.h"
#include "game/Common/analytics/KontagentEventConstants.h"
#include "game/Main.h"
#include "game/Services/BatchRequestService.h"
#include "game/Services/DataService.h"
#include "game/Services/FacebookService.h"
#include "game/Services/Locale.h"
#include "game/Services/NetMonitorService.h"
#include "game/Services/kontagent/KontagentService.h"
#include "game/profiles/InGameFriends.h"
#include "game/profiles/UserInbox.h"
#include "game/profiles/UserProfile.h"
#include "game/profiles/UserProgress.h"
#include "platform/display/TouchEvent.h"

namespace tozzle {

using popup::units;

namespace {
// What a sent answer dialog does: the server is told, the requests leave the inbox and the
// answers leave the pending list. It runs on what it was given, also after the popup is gone.
void answered(const std::vector<std::string>& ids, PopInbox::Answers& answers, const std::shared_ptr<UserInbox>& inbox) {
    BatchRequestService::getInstance().enableGiftsRequests(ids, InboxPaneItem::REQUESTS);
    // ids must be a list of its own, not answers.ids, because the loop shortens the latter.
    for (const auto& id : ids) {
        if (inbox) inbox->deleteGiftRequest(id, InboxPaneItem::REQUESTS);
        const auto at = std::find(answers.ids.begin(), answers.ids.end(), id);
        if (at == answers.ids.end()) continue;
        // uuids and ids are parallel lists, so an id found at index 2 drops entry 2 of both. The
        // uuid goes first, since erasing from ids invalidates the iterator the index is taken
        // from.
        answers.uuids.erase(answers.uuids.begin() + (at - answers.ids.begin()));
        answers.ids.erase(at);
    }
    if (inbox) {
        // Done once after the loop, when every answered request has been removed.
        inbox->flushLocal();
        inbox->onUpdate();
    }
}

// Entries leave the pending list in the dialog's callback and not here, so answers whose dialog
// never reports back are asked again at the next flush.
void askLives(const std::shared_ptr<PopInbox::Pending>& pending, const std::shared_ptr<UserInbox>& inbox) {
    const auto& lives = pending->lives;
    if (lives.ids.empty()) return;
    auto profile = DataService::refProfile();
    const int lastOpen = profile && profile->progress() ? profile->progress()->getLastOpenLevel() : 0;
    const std::size_t friends = profile && profile->inGameFriends() ? profile->inGameFriends()->data.size() : 0;
    KontagentService::sendEvent2(KontagentEventConstants::EVT_NAME_LIFE_SENT,
                                 {{"st1", "popInbox"}, {"st2", lives.ids.size()}, {"st3", lastOpen}, {"l", lastOpen},
                                  {"v", friends}});
    // The callback gets its own copy of the ids. Answers collected while the dialog is open were
    // not part of it and must stay pending.
    if (auto* api = FacebookService::getInstance().fbApi())
        api->addRequest(Locale::getText("pop_Inbox/app_request_give_lives"),
                        Locale::getText("pop_Inbox/app_request_give_lives_title"), "", lives.uuids,
                        [pending, inbox, ids = lives.ids](const std::any&) { answered(ids, pending->lives, inbox); });
}

// The network holds one dialog's callback at a time, so the life dialog follows the unlock
// dialog once that one was sent instead of taking its callback away.
void askAnswers(const std::shared_ptr<PopInbox::Pending>& pending, const std::shared_ptr<UserInbox>& inbox) {
    const auto& unlock = pending->unlock;
    if (unlock.ids.empty()) {
        askLives(pending, inbox);
        return;
    }
    // Without the network's API neither dialog opens and both lists stay as they are.
    auto* api = FacebookService::getInstance().fbApi();
    if (!api) return;
    api->addRequest(Locale::getText("pop_Inbox/app_request_give_unlock"),
                    Locale::getText("pop_Inbox/app_request_give_unlock_title"), "", unlock.uuids,
                    [pending, inbox, ids = unlock.ids](const std::any&) {
                        // Clears the unlock answers before the life dialog takes over the
                        // callback.
                        answered(ids, pending->unlock, inbox);
                        askLives(pending, inbox);
                    });
}

}  // namespace

bool PopInbox::init(std::any data) {
    PopBaseClass::init(data);
    if (auto profile = DataService::refProfile()) _inbox = profile->inbox();
    // The list and the inbox stay as they were at opening while the popup is open.
    if (_inbox) _inbox->setAutoSync(false);
    buildChrome("pop_Inbox/title", "pop_Inbox/btn_send", "pop_Inbox/ch_select_all");

    if (_inbox) {
        // The group goes into the row's data, where accept uses it to tell a gift from a request.
        // accept also adds taken unlock gifts to the ignore list tested here.
        auto add = [this](const std::vector<InboxItem>& items, const char* group) {
            for (const auto& item : items)
                if (!_inbox->hasInIgnoreInInbox(item.id))
                    addRow(std::make_shared<InboxPaneItem>(
                        InboxPaneItem::Data{item.type, item.fromUserId, item.value, item.id, group}));
        };
        add(_inbox->gifts, InboxPaneItem::GIFTS);
        add(_inbox->requests, InboxPaneItem::REQUESTS);
    }
    // Decided once, at opening. For a list that had rows _btnEmpty stays null, which updateView
    // and onTouch test for.
    if (_rows.empty()) {
        const bool social = popup::socialLoggedIn();
        _btnEmpty = std::make_shared<CustomButton>(SceneTexture::get(social ? "pop/btn_4" : "pop/btn_3"));
        // The label is narrower than the button by a fixed share and has the same height, so
        // centring both on one point keeps the text inside.
        _lbEmpty = std::make_shared<platform::TextField>(_btnEmpty->width() * EMPTY_LABEL_WIDTH, _btnEmpty->height(),
                                                         Locale::getText(social ? "pop_Inbox/lb_invite" : "pop_Inbox/lb_connect"),
                                                         CustomButton::FONT_NAME, units(EMPTY_FONT_SIZE));
        _lbEmpty->setHAlign(platform::HAlign::Center);
        _lbEmpty->setVAlign(platform::VAlign::Center);
        _lbEmpty->setAutoScale(true);
        // Outside the list's layout, standing still over the empty list.
        _list->addChild(_btnEmpty);
        _list->addChild(_lbEmpty);
        listenToTouches(*_btnEmpty);
        // The label lies over the button and can take the touch in its place, so both lead to the
        // same action.
        listenToTouches(*_lbEmpty);
    }
    addToContent();
    return true;
}

void PopInbox::updateView(platform::Event& event) {
    layOut(event, {50, 50}, {50, 50});
    if (!_btnEmpty) return;
    // Read after layOut, so the size belongs to the present orientation. In a view 1000 wide a
    // button 400 wide starts at 300.
    const double x = _list->viewWidth() / 2, y = _list->viewHeight() / 2;
    _btnEmpty->setPosition(x - _btnEmpty->width() / 2, y - _btnEmpty->height() / 2);
    _lbEmpty->setPosition(x - _lbEmpty->width() / 2, y - _lbEmpty->height() / 2);
}

void PopInbox::onTouch(platform::TouchEvent& event) {
    if (!event.getTouch(this, platform::TouchPhase::Ended)) return;
    // The controls shared with the base list come first; true means the touch has been dealt with.
    if (onCommonTouch(event)) return;
    auto* target = event.currentTarget();
    if (target == _btnAction.get())
        send();
    else if (_btnEmpty && (target == _btnEmpty.get() || target == _lbEmpty.get()))
        onEmptyTouch();
}

void PopInbox::onEmptyTouch() {
    if (!NetMonitorService::getInstance().isOnline()) {
        // The notice may outlast the popup, so its callback holds a weak reference.
        ConnectFailedNotification::show([weak = weak()] {
            if (auto self = std::static_pointer_cast<PopInbox>(weak.lock())) self->closePopup();
        });
    } else if (popup::socialLoggedIn()) {
        PopupsManager::createPopup<PopInviteFriends>(PopInviteFriends::Data{PopInviteFriends::INVITE_FRIENDS}, 0, true);
        closePopup();
    } else {
        // The scene flow closes every popup when the login succeeds.
        ActionsFlow::getInstance().onGuestConnectFb();
    }
}

void PopInbox::send() {
    // A copy is walked because removeRow changes _rows. It also keeps a removed row alive until
    // the loop ends, so the reference taken from it stays valid.
    const auto rows = _rows;
    // Goes from the last row up, which decides who gets the last free life: one below the maximum
    // with three life gifts checked, the lowest is used and the other two are unchecked and kept.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        auto& row = static_cast<InboxPaneItem&>(**it);
        if (!row.checkBox()->isSelected()) continue;
        if (accept(row.data()))
            removeRow(*it);
        else
            row.checkBox()->setSelected(false);  // left for later; the select-all box follows
    }
    // Runs after the loop, so one dialog per kind covers all the rows accepted in this pass.
    flushLocalDump();
}

// Returns true when the row may go and false when it has to stay. A request is merely collected
// for its dialog and remains in the inbox until that was sent, while a life gift takes effect at
// once.
bool PopInbox::accept(const InboxPaneItem::Data& data) {
    auto profile = DataService::refProfile();
    if (data.gr == InboxPaneItem::REQUESTS) {
        // A request of any other type finds no list; its row goes and nothing is collected.
        Answers* answers = data.type == UserInbox::REQUEST_LIFE     ? &_pending->lives
                           : data.type == UserInbox::REQUEST_UNLOCK ? &_pending->unlock
                                                                    : nullptr;
        if (answers) {
            // Both lists have to grow together, as answered removes by a common index. The answer
            // goes back to the player who asked, hence fromUserId.
            answers->uuids.push_back(data.fromUserId);
            answers->ids.push_back(data.id);
        }
    } else if (data.gr == InboxPaneItem::GIFTS && data.type == UserInbox::GIFT_LIFE) {
        // At full lives the gift would be used up for nothing: it stays for later.
        if (!profile || profile->lives() >= AppConfig::MAX_LIVES) return false;
        BatchRequestService::getInstance().enableGiftsRequests({data.id}, InboxPaneItem::GIFTS);
        if (_inbox) _inbox->deleteGiftRequest(data.id, InboxPaneItem::GIFTS);
        // One gift is one life, and the limit is tested again for the next gift with the new
        // count.
        profile->setLives(profile->lives() + 1);
    } else if (data.gr == InboxPaneItem::GIFTS && data.type == UserInbox::GIFT_UNLOCK) {
        // Still counted as a friend's help by the unlock popup, no longer listed here.
        if (_inbox) _inbox->addIgnoreInInbox(data.id);
    }
    return true;
}

void PopInbox::flushLocalDump() {
    // Passes shared pointers and not the popup, since the dialogs may outlive it. With both lists
    // empty no dialog opens and just the inbox is brought up to date.
    askAnswers(_pending, _inbox);
    if (_inbox) {
        _inbox->flushLocal();
        _inbox->onUpdate();
    }
}

void PopInbox::dispose() {
    // Keeps a second call from asking again and from flushing the inbox twice.
    if (isDisposed()) return;
    // Closed by the scene flow behind a loading screen (a login drops every popup): nothing
    // is asked on the leaving player's behalf.
    const bool sceneChange = Main::getInstance() && Main::getInstance()->preloaderLayer()->numChildren() > 0;
    // Answers still pending from an earlier send are asked for once more here.
    if (!sceneChange) flushLocalDump();
    // Needed on both ways out, scene change included, because the inbox belongs to the profile and
    // would otherwise stay without auto sync. It follows the flush, so the popup's own changes are
    // written first.
    if (_inbox) _inbox->setAutoSync(true);
    PopCheckList::dispose();
}

}  // namespace tozzle
