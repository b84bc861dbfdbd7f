/*
 * Collects the rows once in the constructor, which places nothing; placing starts with the first
 * updateView, after the host has set the panel's size. layOut then gives the rows one common
 * scale, lines up their avatar frames, places the connect control and schedules a scroll to the
 * own row. A row that drops its button calls layOut again through onChanged. Touches on rows and
 * connect control meet in onTouch, which tells a tap from a drag by the point stored when the
 * touch began.
 */
#include "game/Common/Popups/leaderboard/LeaderBoardPanel.h"
#include "game/Common/Popups/utils/SocialLogin.h"

#include <algorithm>
#include <limits>

#include "game/ActionsFlow.h"
#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Popups/ConnectFailedNotification.h"
#include "game/Common/Popups/DialogText.h"
#include "game/Common/Popups/PopInviteFriends.h"
#include "game/Common/Popups/PopupsManager.h"
#include "game/Common/Preloader/SceneTexture.h"
#include "game/Common/Utils/MathUtils.h"
#include "game/Services/DataService.h"
#include "game/Services/FacebookService.h"
#include "game/Services/HighScoreService.h"
#include "game/Services/LiveService.h"
#include "game/Services/NetMonitorService.h"
#include "game/Services/facebook/IFacebook.h"
#include "game/profiles/FriendProfile.h"
#include "game/profiles/InGameFriends.h"
#include "game/profiles/LevelProgress.h"
#include "game/profiles/UserProfile.h"
#include "game/profiles/UserProgress.h"
#include "platform/display/Engine.h"
#include "platform/display/Juggler.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/ViewMode.h"
#include "platform/display/ViewModeEvent.h"

namespace tozzle {

namespace {
double du(double designUnits) { return AppConfig::resourceSize().scaleFactor() * designUnits; }
}  // namespace

void LeaderBoardPanel::rankRows(std::vector<LeaderBoardItem::Data>& rows) {
    // The sort is stable, so equal scores keep their input order, and the own row, pushed first,
    // ranks above a friend with the same score. Scores 300 (own), 500, 300 (friend), -1 become
    // 500, 300 (own), 300 (friend), -1 with positions 1 to 4.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.score > b.score; });
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].position = int(i) + 1;
}

LeaderBoardPanel::LeaderBoardPanel(int level) {
    const auto& entries = HighScoreService::getInstance().getHighScore(ActionsFlow::getInstance().mapId(), level);
    auto profile = DataService::refProfile();
    std::vector<LeaderBoardItem::Data> rows;
    if (profile && profile->progress()) {
        auto best = profile->progress()->getLevelProgress(level);
        // The position 0 is a placeholder; rankRows overwrites the positions of all rows,
        // including those copied from the cached entries.
        if (best && best->score > 0) rows.push_back({0, best->score, profile, LeaderBoardItem::TYPE_DEF});
    }
    const bool social = popup::socialLoggedIn();
    if (social) {
        for (const auto& entry : entries) {
            // The own row already comes from the local profile, so the cached entry would show the
            // player twice.
            if (profile && entry.userId == profile->uuid()) continue;
            auto found = profile && profile->inGameFriends() ? profile->inGameFriends()->findFriend(entry.userId) : nullptr;
            // Entries of users who are not among the in-game friends are dropped, since a row
            // needs the friend's name and picture.
            if (found && entry.score > 0) rows.push_back({int(entry.position), entry.score, found, LeaderBoardItem::TYPE_DEF});
        }
        rows.push_back({0, -1, nullptr, LeaderBoardItem::TYPE_INVITE});
    }
    rankRows(rows);

    auto listen = [this](platform::EventDispatcher& target) {
        listenTo(target, platform::TouchEvent::TOUCH,
                 [this](platform::Event& e) { onTouch(static_cast<platform::TouchEvent&>(e)); });
    };
    for (auto& row : rows) {
        // Compared before the move below, which empties row.user.
        const bool mine = profile && row.user == profile;
        auto item = std::make_shared<LeaderBoardItem>(std::move(row));
        // Holds a bare pointer to the panel; dispose clears it, so a row that outlives the panel
        // cannot call back into it.
        item->onChanged = [this] { layOut(); };
        if (mine) _myItem = item;
        content().addChild(item);
        listen(*item);
        _items.push_back(item);
    }
    if (!social) {
        _btnFBConnect = std::make_shared<CustomButton>(SceneTexture::get("pop/btn_3"));
        _lbFBConnect = DialogText::make("ldb_Panel/lb_connect", LeaderBoardItem::FONT_SIZE, du(300), du(100));
        _lbFBConnect->setTouchable(true);
        // Added to the panel itself and not to content(), where the rows live.
        addChild(_btnFBConnect);
        addChild(_lbFBConnect);
        listen(*_btnFBConnect);
        listen(*_lbFBConnect);
    }

    _hLayout = std::make_shared<platform::HorizontalLayout>();
    _hLayout->setVerticalAlign(platform::VAlign::Center);
    _vLayout = std::make_shared<platform::VerticalLayout>();
    _vLayout->setHorizontalAlign(platform::HAlign::Left);
    for (platform::Layout* layout : {static_cast<platform::Layout*>(_hLayout.get()), static_cast<platform::Layout*>(_vLayout.get())}) {
        layout->setPadding(du(PADDING));
        layout->setGap(du(GAP));
        layout->setUseVirtualLayout(true);
    }
}

void LeaderBoardPanel::updateView(platform::Event& event) {
    const std::string mode = platform::viewModeOf(event);
    _landscape = mode.empty() ? viewWidth() > viewHeight() : mode == platform::ViewMode::LANDSCAPE;
    _laidOut = true;
    layOut();
}

void LeaderBoardPanel::layOut() {
    // Before the first updateView neither the view mode nor a size to fit is settled, so a row
    // change has nothing to lay out yet.
    if (!_laidOut || isDisposed()) return;
    const double w = viewWidth(), h = viewHeight();
    // The first pass lowers this to the scale at which the largest row fits. In landscape with w =
    // 300 the limit is 0.81 * 300 = 243; rows of 270 and 243 ask for 0.9 and 1, and both get 0.9.
    // With no rows it stays infinite but is never applied.
    double scale = std::numeric_limits<double>::infinity();
    double farthest = -std::numeric_limits<double>::infinity();  // of the frame centres
    // A frame centre measured from the row's drawn left (landscape) or top (portrait) edge.
    auto frameCentre = [this](const LeaderBoardItem& item) {
        const auto b = item.getBounds(&item);
        const auto& frame = *item.imgBorder();
        return _landscape ? frame.x() + frame.width() / 2 - b.x : frame.y() + frame.height() / 2 - b.y;
    };
    for (const auto& item : _items) {
        // Pivot and scale of the previous layout are reset first, because layoutWidth and
        // layoutHeight multiply by the current scale.
        item->setPivotX(0);
        item->setPivotY(0);
        item->setScale(1);
        double size;
        if (_landscape) {
            // Measured without its button, which only a row that shows it gets back.
            item->btn()->removeFromParent();
            size = item->layoutWidth();
            if (item->showsButton()) item->addChild(item->btn());
            scale = std::min(scale, LANDSCAPE_ROW_SHARE * w / size);
        } else {
            size = item->layoutHeight();
            scale = std::min(scale, h / size);
        }
        // Taken after the button is back, as in the second pass, so both passes see the same
        // bounds and no shift is negative.
        farthest = std::max(farthest, frameCentre(*item));
    }
    for (const auto& item : _items) {
        const auto b = item->getBounds(item.get());
        // Rows differ in how far the frame lies from their drawn edge. Centres at 80 and 100 give
        // the first row a shift of 20: its pivot moves 20 before its edge, and both centres then
        // lie 100 times the scale from the row's position.
        const double shift = farthest - frameCentre(*item);
        item->setPivotX(_landscape ? b.x - shift : b.x);
        item->setPivotY(_landscape ? b.y : b.y - shift);
        item->setScale(scale);
    }
    setLayout(_landscape ? std::static_pointer_cast<platform::Layout>(_vLayout)
                         : std::static_pointer_cast<platform::Layout>(_hLayout));
    setHorizontalScrollPolicy(_landscape ? platform::ScrollPolicy::Off : platform::ScrollPolicy::Auto);
    setVerticalScrollPolicy(_landscape ? platform::ScrollPolicy::Auto : platform::ScrollPolicy::Off);

    if (_btnFBConnect) {
        auto& btn = *_btnFBConnect;
        auto& text = *_lbFBConnect;
        // The size read below includes the scale, so it must start from 1. With w = 500 and a
        // button 400 wide the scale is 0.6 * 500 / 400 = 0.75; without the reset a second layout
        // would read 300 and set 1.
        btn.setScale(1);
        if (_landscape) {
            btn.setScale(CONNECT_SHARE * w / btn.width());
            text.setWidth(w);
            text.setHeight(btn.height());
            // The text takes the bottom of the panel and the button stands directly on top of it.
            text.setPosition(0, h - text.height());
            btn.setPosition((w - btn.width()) / 2, text.y() - btn.height());
        } else {
            btn.setScale(CONNECT_SHARE * h / btn.height());
            text.setWidth(3 * btn.width());
            text.setHeight(CONNECT_SHARE * h);
            // Button and text are centred as one group: with w = 1000 and a button 150 wide the
            // text is 450, left is 200 and the text starts at 350.
            const double left = (w - btn.width() - text.width()) / 2;
            btn.setPosition(left, (h - btn.height()) / 2);
            text.setPosition(left + btn.width(), (h - text.height()) / 2);
        }
    }
    invalidate();

    auto* engine = platform::Engine::current();
    if (!engine) return;
    // Layouts in quick succession leave a single scroll, the one belonging to the last of them.
    _pendingScroll.cancel();
    // The call may come due after the panel is gone, so it holds only a weak reference. This needs
    // the panel to be owned by a shared_ptr when layOut runs.
    std::weak_ptr<platform::DisplayObject> weakSelf = weak_from_this();
    _pendingScroll = engine->juggler().delayCall([weakSelf] {
        auto self = std::static_pointer_cast<LeaderBoardPanel>(weakSelf.lock());
        if (self && !self->isDisposed()) self->scrollToMyItem();
    }, SCROLL_DELAY);
}

void LeaderBoardPanel::scrollToMyItem() {
    if (!_myItem) return;
    // The row's position is read next, so the layout that layOut invalidated has to be carried out
    // first.
    validate();
    if (_landscape)
        scrollToPosition(0, _myItem->y(), SCROLL_TIME);
    else
        scrollToPosition(_myItem->x(), 0, SCROLL_TIME);
    validate();
}

void LeaderBoardPanel::onTouch(platform::TouchEvent& event) {
    auto* target = dynamic_cast<platform::DisplayObject*>(event.currentTarget());
    if (!target) return;
    if (const auto* began = event.getTouch(target, platform::TouchPhase::Began)) {
        _touchPoint = globalToLocal({began->globalX, began->globalY});
        return;
    }
    const auto* ended = event.getTouch(target, platform::TouchPhase::Ended);
    if (!ended) return;
    // Both points are in the panel's coordinates. A finger that moved du(60) or more was scrolling
    // the list, so nothing is bought, sent or opened.
    if (MathUtils::distancePoint(_touchPoint, globalToLocal({ended->globalX, ended->globalY})) >= du(TAP_DISTANCE)) return;
    // Checked before the target is looked at, so while offline a tap on any row or on the connect
    // control brings the notice.
    if (!NetMonitorService::getInstance().isOnline()) {
        ConnectFailedNotification::show();
        return;
    }
    if (target == _btnFBConnect.get() || target == _lbFBConnect.get()) {
        ActionsFlow::getInstance().onGuestConnectFb();
        return;
    }
    for (const auto& item : _items) {
        // The listener sits on the whole row, so a tap on the avatar or name counts like one on
        // the button; a row without a button ignores it.
        if (item.get() != target || !item->showsButton()) continue;
        if (item->data().type == LeaderBoardItem::TYPE_INVITE)
            openInviteFriends();
        else if (item->data().user)
            LiveService::getInstance().sendLive(item->data().user->uuid());
        return;
    }
}

void LeaderBoardPanel::openInviteFriends() {
    PopupsManager::createPopup<PopInviteFriends>(PopInviteFriends::Data{PopInviteFriends::INVITE_FRIENDS}, 0, true);
}

void LeaderBoardPanel::dispose() {
    if (isDisposed()) return;
    _pendingScroll.cancel();
    // Cleared before the base class tears the rows down, so no row can ask a panel in disposal for
    // a layout.
    for (const auto& item : _items) item->onChanged = nullptr;
    platform::ScrollContainer::dispose();
}

}  // namespace tozzle
