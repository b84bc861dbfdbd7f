/*
 * Keeps the current map page and moves it in answer to touches. The handlers read the page's
 * frame, let _view work on it and on its targets, and write it back; on every frame event _view
 * steps the page on towards those targets. Touch and frame handlers do nothing without a page, and
 * another page loads only after disposeCurrentPage(). The manager also owns the clock for map
 * animations, which is nested in the engine's juggler.
 */
#include "game/Map/MapManager.h"

#include <cmath>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Utils/Singleton.h"
#include "game/Map/MapPage.h"
#include "game/Services/HighScoreService.h"
#include "platform/display/Engine.h"
#include "platform/display/Juggler.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/ViewModeEvent.h"

namespace tozzle {

namespace {

double distance(const platform::Point& a, const platform::Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

MapManager::MapManager() : _mapJuggler(std::make_shared<platform::Juggler>()) {
    Singleton<MapManager>::claim();
    if (auto* engine = platform::Engine::current()) engine->juggler().add(_mapJuggler);
    addEventListener(platform::TouchEvent::TOUCH,
                     [this](platform::Event& e) { onTouch(static_cast<platform::TouchEvent&>(e)); });
    addEventListener(platform::Event::ENTER_FRAME, [this](platform::Event&) { onEnterFrame(); });
    addEventListener(platform::ViewModeEvent::VIEWMODE_CHANGE, [this](platform::Event&) { clampPage(); });
}

MapManager::~MapManager() {
    if (auto* engine = platform::Engine::current()) engine->juggler().remove(_mapJuggler);
    // juggler() shares ownership, so the clock can outlive the manager; purging leaves it with no
    // animations to run.
    _mapJuggler->purge();
}

std::shared_ptr<MapManager> MapManager::getInstance() { return Singleton<MapManager>::shared(); }

void MapManager::reset() {
    // The page is disposed while the manager still exists, and the check avoids asking for an
    // instance just to reset it.
    if (Singleton<MapManager>::exists()) getInstance()->disposeCurrentPage();
    Singleton<MapManager>::reset();
}

const std::shared_ptr<platform::Juggler>& MapManager::juggler() { return getInstance()->_mapJuggler; }

std::shared_ptr<MapPage> MapManager::page() {
    return Singleton<MapManager>::exists() ? getInstance()->_page : nullptr;
}

void MapManager::loadMapPage(int mapId, int pageIndex) {
    if (_page) return;
    // Page indexes start at 0 and level ids at 1: with n levels to a page, page 0 asks for 1 to n
    // and page 1 for n + 1 to 2n.
    HighScoreService::getInstance().requestHighScore(mapId, pageIndex * MapPage::LEVELS_PER_PAGE + 1,
                                                     (pageIndex + 1) * MapPage::LEVELS_PER_PAGE);
    _page = std::make_shared<MapPage>(pageIndex);
    addChild(_page);
}

void MapManager::moveToLevel(int levelId) {
    if (!_page) return;
    auto at = _page->getLevelLocation(levelId);
    if (!at) return;
    PageFrame frame = _page->frame();
    _view.centreOn(frame, *at, stageWidth(), stageHeight());
    _page->setFrame(frame);
}

void MapManager::touchOnObelisk(int levelId) { dispatchEventWith(TOUCH_ON_LEVEL, false, levelId); }

void MapManager::disposeCurrentPage() {
    if (!_page) return;
    // _page is emptied before the removal, so code that runs during it finds no page. The drag and
    // pinch state is cleared so that the next page doesn't inherit a gesture.
    auto page = std::move(_page);
    _dragPressPoint.reset();
    _view.pinching = false;
    removeChild(page.get(), true);
}

// Falls back to the configured size while the manager is not on a stage.
double MapManager::stageWidth() const {
    if (auto* s = stage()) return s->stageWidth();
    return AppConfig::stageWidth();
}

double MapManager::stageHeight() const {
    if (auto* s = stage()) return s->stageHeight();
    return AppConfig::stageHeight();
}

// Needs a page; onTouch() checks for one before it calls this.
void MapManager::showHighlight(bool visible) { _page->ShowHughlight(visible); }

void MapManager::onTouch(platform::TouchEvent& event) {
    if (!_page) return;
    const auto touches = event.getTouches(this);
    using platform::TouchPhase;

    // One finger drags or taps. During a pinch a lone touch skips this branch, so it can't be
    // taken for a drag.
    if (touches.size() == 1 && !_view.pinching) {
        const platform::Touch& touch = *touches[0];
        const platform::Point at = touch.getLocation(this);
        if (touch.phase == TouchPhase::Began) {
            _dragPressPoint = at;
            _view.press(_page->frame());
            showHighlight(false);
        } else if (touch.phase == TouchPhase::Moved && _dragPressPoint) {
            _view.drag(*_dragPressPoint, at);
        } else if (touch.phase == TouchPhase::Ended) {
            PageFrame frame = _page->frame();
            // Scaled from design units, so the allowed distance between two taps follows the
            // resolution set.
            const double tapDistance = AppConfig::resourceSize().scaleFactorMultiplier(MapViewport::DOUBLE_TAP_DISTANCE);
            if (_view.release(frame, touch.timestamp, at, tapDistance)) _page->setFrame(frame);
            _dragPressPoint.reset();
            showHighlight(true);
        }
        return;
    }
    // The size is tested before indexing, because fewer than two touches can arrive here.
    const auto released = [&](std::size_t i) { return touches.size() > i && touches[i]->phase == TouchPhase::Ended; };
    // Must precede the two-touch branch: the event in which a finger lifts can still hold both
    // touches and would otherwise go on pinching.
    if (_view.pinching && (released(0) || released(1))) {
        _view.pinching = false;
        showHighlight(true);
        return;
    }
    if (touches.size() == 2) {
        showHighlight(false);
        _dragPressPoint.reset();
        const platform::Point a = touches[0]->getLocation(this), b = touches[1]->getLocation(this);
        // Fingers at (100, 200) and (400, 600) are 500 apart, with the pinch centred on (250,
        // 400). d0 is the same distance at their previous positions, so the two together tell
        // whether the fingers spread or close.
        const double d = distance(a, b);
        const double d0 = distance(touches[0]->getPreviousLocation(this), touches[1]->getPreviousLocation(this));
        // Taken at each pinch, so a turn of the device is followed.
        const double divisor = (stageWidth() + stageHeight()) / 2;
        PageFrame frame = _page->frame();
        const bool wasPinching = _view.pinching;
        _view.pinch(frame, d, d0, {(a.x + b.x) / 2, (a.y + b.y) / 2}, divisor);
        // The frame is written here only by the event that starts the pinch; during the rest of it
        // the page moves through onEnterFrame().
        if (_view.pinching && !wasPinching) _page->setFrame(frame);
    }
}

void MapManager::onEnterFrame() {
    if (!_page) return;
    PageFrame frame = _page->frame();
    // An exact comparison, made before the step: it is false only when position and scale already
    // equal their targets.
    const bool moves = frame.scaleX != _view.targetScale || frame.x != _view.targetX || frame.y != _view.targetY;
    // The page stays flattened while it moves and is unflattened on the first frame in which
    // step() reports no movement.
    if (!_page->isFlattened() && moves) _page->flatten();
    const bool moved = _view.step(frame, stageWidth(), stageHeight());
    if (moved) _page->setFrame(frame);
    else if (_page->isFlattened()) _page->unflatten();
}

// A view mode change can alter the stage size, so the margins are applied again at once, without
// waiting for a touch.
void MapManager::clampPage() {
    if (!_page) return;
    PageFrame frame = _page->frame();
    _view.clampMargins(frame, stageWidth(), stageHeight());
    _page->setFrame(frame);
}

}  // namespace tozzle
