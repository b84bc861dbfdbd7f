#pragma once
// The world map's viewport at the bottom of the root: holds at most one map page and owns
// where it stands on the screen. One finger drags, two fingers pinch, a double tap zooms;
// every frame the page eases towards where the gestures asked it to be and is clamped so it
// always covers the stage, drawn from one cached batch while it moves. A tap on an open
// level button reaches the scene flow as TOUCH_ON_LEVEL. The map's own clock, on which the
// avatar groups animate, hangs on the engine's clock from the map manager's creation.
#include <memory>
#include <optional>

#include "game/Map/MapViewport.h"
#include "platform/display/Sprite.h"

namespace platform {
class Juggler;
class TouchEvent;
}  // namespace platform

namespace tozzle {

class MapPage;

class MapManager : public platform::Sprite {
public:
    // Data: the level id (int); not bubbling.
    static constexpr const char* TOUCH_ON_LEVEL = "touch_on_level";

    // The single map manager, made on first use.
    static std::shared_ptr<MapManager> getInstance();
    static void reset();  // tests: unhooks the clock and forgets the map manager
    // Fails with "Singleton class, use getInstance()!" when one exists.
    MapManager();
    ~MapManager() override;

    // The map clock (the map manager is made when there is none yet).
    static const std::shared_ptr<platform::Juggler>& juggler();
    // The page on show, or none.
    static std::shared_ptr<MapPage> page();

    // Builds the page when none is held (and asks for its levels' leaderboards); nothing
    // at all while one is held.
    void loadMapPage(int mapId, int pageIndex);
    // Centres the page on a level's button, as far as the margin clamp allows.
    void moveToLevel(int levelId);
    // A tap on an open level button: raises TOUCH_ON_LEVEL.
    void touchOnObelisk(int levelId);
    // Drops the page: removed, disposed, none held.
    void disposeCurrentPage();

    const MapViewport& viewport() const { return _view; }

private:
    void onTouch(platform::TouchEvent& event);
    void onEnterFrame();
    void clampPage();
    double stageWidth() const;
    double stageHeight() const;
    void showHighlight(bool visible);

    std::shared_ptr<MapPage> _page;
    MapViewport _view;
    std::optional<platform::Point> _dragPressPoint;
    std::shared_ptr<platform::Juggler> _mapJuggler;
};

}  // namespace tozzle
