#pragma once
// One page of the world map: the page image, a button per level of the page configuration
// ("map_config_XML"), the locks between locations, the friends' avatar groups and the
// animated highlight under the open level not yet won. It follows the current profile's
// progress, in-game friends and inbox, turns taps on buttons and locks into the level-touch
// event and the unlock-location popup, and walks the player's avatar on after a win.
//
// Layers: the button layer (the image's tiles and every button, drawn from one cached batch except
// while it changes), then the avatar layer (the highlight, the open unplayed level's button,
// the avatar groups and the locks on show).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/Map/MapViewport.h"
#include "platform/display/Sprite.h"

namespace platform {
class MovieClip;
class TouchEvent;
}  // namespace platform

namespace tozzle {

class BridgeControl;
class ObeliskControl;

class MapPage : public platform::Sprite {
public:
    static constexpr const char* DUPLICATE_ERROR = "Duplicate of obelisk was detected";
    static constexpr const char* PAGE_PICTURE = "map/map_page";
    static constexpr const char* HIGHLIGHT = "map/obelisk/avatar_hint_00";
    static constexpr double HIGHLIGHT_FPS = 24;
    static constexpr double HIGHLIGHT_SCALE = 2;
    static constexpr double HIGHLIGHT_SHIFT = 2;   // full-resolution units left and down
    static constexpr double TAP_DISTANCE = 50;     // full-resolution units
    static constexpr int LOCKS_PER_PAGE = 4;
    static constexpr int LEVELS_PER_PAGE = 60;

    explicit MapPage(int pageIndex);
    ~MapPage() override;

    int pageIndex() const { return _pageIndex; }
    // Where the level's button stands on the page, or none.
    std::optional<platform::Point> getLevelLocation(int levelId) const;
    void ShowHughlight(bool visible);
    // The lock update (also on "update_inbox").
    void updateBridge();
    // After a win: walks the player's avatar to the newly opened level, the stage taking no
    // touches meanwhile; `done` runs when it arrives, at once when there is no walk.
    void goIconNextLevel(std::function<void()> done = {});

    // Where the page stands, for the viewport.
    PageFrame frame() const;
    void setFrame(const PageFrame& frame);

    // The key store's controls ("lv_" + level id, "br_" + the lock's global number).
    std::shared_ptr<ObeliskControl> button(int levelId) const;
    std::shared_ptr<BridgeControl> lock(int globalNumber) const;
    const std::shared_ptr<platform::Sprite>& buttonLayer() const { return _buttonLayer; }
    const std::shared_ptr<platform::Sprite>& avatarLayer() const { return _avatarLayer; }
    const std::shared_ptr<platform::MovieClip>& highlight() const { return _highlight; }

    void dispose() override;

private:
    void onTap(platform::TouchEvent& event, platform::DisplayObject& control);
    void onProgress(const platform::Event& event);
    void updateAvatars();
    void openUnlockLocation(int locationId);
    void placeHighlight(const ObeliskControl& button);
    void removeHighlight();
    void listenToProfile();

    int _pageIndex = 0;
    std::unordered_map<std::string, std::shared_ptr<platform::DisplayObject>> _keys;
    std::vector<std::shared_ptr<ObeliskControl>> _buttons;   // in file order
    std::vector<std::shared_ptr<BridgeControl>> _locks;      // by id order of the file
    PageFrame _frame;
    std::shared_ptr<platform::Sprite> _buttonLayer;
    std::shared_ptr<platform::Sprite> _avatarLayer;
    std::shared_ptr<platform::MovieClip> _highlight;
    platform::Point _lastPress{0, 0};
    bool _walking = false;
    platform::ListenerHandle _friendsListener, _inboxListener, _progressListener;
};

}  // namespace tozzle
