#pragma once
// The friends' leaderboard of a level, beside the content of the entry, win and lose popups:
// the player's own best score and the in-game friends' best scores ranked by score, a
// send-a-life button on each friend who may get one now and an invite row at the end. A
// player who is not logged in to the social network sees only the own row and a control
// that starts the social login.
//
// A horizontal strip in portrait, a vertical column in landscape; the host sizes and places
// the panel, then calls updateView. The rows come from the leaderboard cache as it stands
// when the panel is made; a later reply fills the cache for the next panel.
#include <memory>
#include <string>
#include <vector>

#include "game/Common/Popups/leaderboard/LeaderBoardItem.h"
#include "game/Common/Utils/CustomButton.h"
#include "platform/controls/HorizontalLayout.h"
#include "platform/controls/ScrollContainer.h"
#include "platform/controls/VerticalLayout.h"
#include "platform/display/DelayedCall.h"

namespace platform {
class Event;
class TouchEvent;
}  // namespace platform

namespace tozzle {

class LeaderBoardPanel : public platform::ScrollContainer {
public:
    static constexpr double PADDING = 30;          // design units
    static constexpr double GAP = 5;
    static constexpr double TAP_DISTANCE = 60;     // design units a tap may move
    static constexpr double CONNECT_SHARE = 0.6;   // of the panel's height (portrait) or width
    static constexpr double LANDSCAPE_ROW_SHARE = 0.81;
    static constexpr double SCROLL_DELAY = 0.01;   // seconds after a layout
    static constexpr double SCROLL_TIME = 0.001;

    explicit LeaderBoardPanel(int level);

    // Lays the rows and the connect control out for the view mode of a view-mode event.
    void updateView(platform::Event& event);
    // Scrolls to the own row, as far as the list's extent allows.
    void scrollToMyItem();
    void dispose() override;

    const std::vector<std::shared_ptr<LeaderBoardItem>>& items() const { return _items; }
    const std::shared_ptr<LeaderBoardItem>& myItem() const { return _myItem; }
    const std::shared_ptr<CustomButton>& connectButton() const { return _btnFBConnect; }
    const platform::TextFieldPtr& connectText() const { return _lbFBConnect; }
    bool landscape() const { return _landscape; }

    // Sorts rows by score, descending (the invite row's -1 puts it last), and numbers them
    // from 1.
    static void rankRows(std::vector<LeaderBoardItem::Data>& rows);

private:
    void onTouch(platform::TouchEvent& event);
    void layOut();
    // Opens the invite popup at once with the type "invite_friends".
    static void openInviteFriends();

    std::vector<std::shared_ptr<LeaderBoardItem>> _items;
    std::shared_ptr<LeaderBoardItem> _myItem;
    std::shared_ptr<platform::HorizontalLayout> _hLayout;
    std::shared_ptr<platform::VerticalLayout> _vLayout;
    std::shared_ptr<CustomButton> _btnFBConnect;
    platform::TextFieldPtr _lbFBConnect;
    platform::Point _touchPoint;
    bool _landscape = false;
    bool _laidOut = false;
    platform::DelayedCallHandle _pendingScroll;
};

}  // namespace tozzle
