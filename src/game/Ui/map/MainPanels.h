#pragma once
// The heads-up layer of the world map: the top panel (lives, coins, bars) centred at the top
// of the stage and the inbox button in the bottom-right corner, both shrunk alike when the
// stage is narrower than the panel. The badge follows the current profile's inbox, with the
// message sound when a sync brought new items; the button opens the inbox popup. The scene
// flow makes one each time it builds the map and disposes it when the map is left.
#include <memory>

#include "platform/display/EventDispatcher.h"
#include "platform/display/Sprite.h"

namespace platform {
class TouchEvent;
}

namespace tozzle {

class InboxControl;
class TopPanelControl;

class MainPanels : public platform::Sprite {
public:
    void init();
    void dispose() override;

    const std::shared_ptr<TopPanelControl>& topPanel() const { return _topPanel; }
    const std::shared_ptr<InboxControl>& inbox() const { return _inbox; }

private:
    void onUpdateInbox(const platform::Event* event);
    void onInboxTouch(platform::TouchEvent& event);
    void updateView();

    std::shared_ptr<TopPanelControl> _topPanel;
    std::shared_ptr<InboxControl> _inbox;
    platform::Subscriptions _inboxListener;
};

}  // namespace tozzle
