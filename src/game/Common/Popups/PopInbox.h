#pragma once
// The popup of the player's inbox: every gift and request that is not hidden, one ticked
// row each. Send takes the ticked life gifts (one life each, while lives are not full),
// hides the ticked unlock gifts (they keep counting as help) and answers the ticked
// requests through the social network's request dialog, unlock help first and lives after
// it, each kind marked answered only when its own dialog was sent. Answers not sent are
// asked again when the popup closes. While it is open the inbox does not refresh itself.
// An empty inbox offers a guest the social login and a social player the invite popup.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "game/Common/Popups/utils/InboxPaneItem.h"
#include "game/Common/Popups/utils/PopCheckList.h"
#include "platform/display/TextField.h"

namespace tozzle {

class UserInbox;

class PopInbox : public PopCheckList {
public:
    static constexpr double EMPTY_FONT_SIZE = 60;  // design units
    static constexpr double EMPTY_LABEL_WIDTH = 3; // button widths

    // The answers waiting for their dialog: the senders and the request ids, one list per
    // kind. Shared with the dialogs' callbacks, which may run after the popup has gone.
    struct Answers {
        std::vector<std::string> uuids, ids;
    };
    struct Pending {
        Answers unlock, lives;
    };

    bool init(std::any data = {}) override;
    void dispose() override;

    const std::shared_ptr<Pending>& pending() const { return _pending; }
    const std::shared_ptr<CustomButton>& emptyButton() const { return _btnEmpty; }
    const platform::TextFieldPtr& emptyLabel() const { return _lbEmpty; }

protected:
    void updateView(platform::Event& event) override;
    void onTouch(platform::TouchEvent& event) override;

private:
    void send();
    // True when the row leaves the list.
    bool accept(const InboxPaneItem::Data& data);
    void flushLocalDump();
    void onEmptyTouch();

    std::shared_ptr<UserInbox> _inbox;
    std::shared_ptr<Pending> _pending = std::make_shared<Pending>();
    std::shared_ptr<CustomButton> _btnEmpty;
    platform::TextFieldPtr _lbEmpty;
};

}  // namespace tozzle
