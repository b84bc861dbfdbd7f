/*
 * Builds one map page from its configuration and keeps the buttons, locks, avatar groups and
 * highlight in step with the profile. The constructor fills the key store and the button layer,
 * then attaches the listeners and asks for progress; after that onProgress, updateAvatars and
 * updateBridge decide what stands on which layer. onProgress opens the cached button layer, moves
 * controls, has avatars and locks brought up to date, and caches the layer again. Taps on buttons
 * and locks meet in onTap. dispose cuts the listeners first, since their callbacks hold a bare
 * pointer to the page.
 */
#include "game/Map/MapPage.h"

#include <cmath>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Popups/PopUnlockLocation.h"
#include "game/Common/Popups/PopupsManager.h"
#include "game/Common/Popups/info/UnlockLocationData.h"
#include "game/Common/Resources/ResourceManager.h"
#include "game/Map/AvGroupControl.h"
#include "game/Map/BridgeControl.h"
#include "game/Map/MapArt.h"
#include "game/Map/MapManager.h"
#include "game/Map/ObeliskControl.h"
#include "game/Services/DataService.h"
#include "game/com/Log.h"
#include "game/profiles/FriendProfile.h"
#include "game/profiles/InGameFriends.h"
#include "game/profiles/UserInbox.h"
#include "game/profiles/UserProfile.h"
#include "game/profiles/UserProgress.h"
#include "platform/display/Engine.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"

namespace tozzle {

namespace {

std::string buttonKey(int levelId) { return "lv_" + std::to_string(levelId); }
std::string lockKey(int globalNumber) { return "br_" + std::to_string(globalNumber); }

// The highlight runs on the engine's clock, not on the map manager's. Null when no engine is
// running, so callers test it.
platform::Juggler* globalClock() {
    auto* engine = platform::Engine::current();
    return engine ? &engine->juggler() : nullptr;
}

// The stage of the running engine, which takes no touches while the player's avatar walks.
void stageTakesTouches(bool on) {
    if (auto* engine = platform::Engine::current()) engine->stage().setTouchable(on);
}

}  // namespace

MapPage::MapPage(int pageIndex)
    : _pageIndex(pageIndex),
      _buttonLayer(std::make_shared<platform::Sprite>()),
      _avatarLayer(std::make_shared<platform::Sprite>()) {
    auto& am = ResourceManager::am();
    // Without the texture the frame keeps an image size of 0, for which the viewport's cover scale
    // is 0 and the plain zoom limits apply.
    if (auto texture = am.getTexture(PAGE_PICTURE)) {
        _frame = PageFrame::ofImage(texture->width(), texture->height());
        _buttonLayer->addChild(std::make_shared<platform::Image>(texture));
    }
    if (auto frames = am.getTextures(HIGHLIGHT); !frames.empty()) {
        _highlight = std::make_shared<platform::MovieClip>(frames, HIGHLIGHT_FPS);
        _highlight->setPivotX(_highlight->width() / 2);
        _highlight->setPivotY(_highlight->height() / 2);
        _highlight->setScale(HIGHLIGHT_SCALE);
    }

    const auto config = am.getXml("map_config_XML");
    // With no configuration the root is an empty node, so both loops below run zero times.
    const pugi::xml_node root = config ? config->child("config") : pugi::xml_node();
    if (!config) Log::error(Log::DEFAULT, "Map page configuration not loaded");
    for (const pugi::xml_node& br : root.child("bridges").children("br")) {
        auto lock = std::make_shared<BridgeControl>(br);
        // A lock stays off the layers and takes no touches until updateBridge decides about it.
        lock->setTouchable(false);
        // The callback captures a bare pointer: a shared one, held by the lock's own listener,
        // could keep the lock from being freed.
        lock->addEventListener(platform::TouchEvent::TOUCH, [this, lock = lock.get()](platform::Event& e) {
            onTap(static_cast<platform::TouchEvent&>(e), *lock);
        });
        // Filed under its number across pages: id 2 on page index 1 is 1 * 4 + 2 = 6, key "br_6".
        _keys[lockKey(_pageIndex * LOCKS_PER_PAGE + lock->id())] = lock;
        _locks.push_back(lock);
    }
    for (const pugi::xml_node& ob : root.child("obelisc").children("ob")) {
        const std::string key = buttonKey(ob.attribute("lv").as_int());
        if (_keys.contains(key)) {
            // A broken file still gives a map: the first button of a level stands.
            Log::error(Log::DEFAULT, DUPLICATE_ERROR, ": ", key);
            continue;
        }
        auto button = std::make_shared<ObeliskControl>(ob);
        button->addEventListener(platform::TouchEvent::TOUCH, [this, button = button.get()](platform::Event& e) {
            onTap(static_cast<platform::TouchEvent&>(e), *button);
        });
        _keys[key] = button;
        _buttons.push_back(button);
        _buttonLayer->addChild(button);
    }

    _buttonLayer->flatten();
    addChild(_buttonLayer);
    addChild(_avatarLayer);

    // Listening comes before the refresh, so an update raised inside that call is not missed.
    listenToProfile();
    if (auto profile = DataService::refProfile(); profile && profile->progress()) profile->progress()->refreshAllProgress();
}

MapPage::~MapPage() = default;

// A source that is missing at this point gets no listener, and nothing attaches one later. The
// handles are kept so that dispose can cut them.
void MapPage::listenToProfile() {
    auto profile = DataService::refProfile();
    if (!profile) return;
    if (const auto& friends = profile->inGameFriends())
        _friendsListener = friends->addEventListener(InGameFriends::UPDATE_FRIENDS, [this](platform::Event&) { updateAvatars(); });
    if (const auto& inbox = profile->inbox())
        _inboxListener = inbox->addEventListener(UserInbox::UPDATE_INBOX, [this](platform::Event&) { updateBridge(); });
    if (const auto& progress = profile->progress())
        _progressListener =
            progress->addEventListener(UserProgress::UPDATE_PROGRESS, [this](platform::Event& e) { onProgress(e); });
}

std::shared_ptr<ObeliskControl> MapPage::button(int levelId) const {
    auto it = _keys.find(buttonKey(levelId));
    return it == _keys.end() ? nullptr : std::dynamic_pointer_cast<ObeliskControl>(it->second);
}

std::shared_ptr<BridgeControl> MapPage::lock(int globalNumber) const {
    auto it = _keys.find(lockKey(globalNumber));
    return it == _keys.end() ? nullptr : std::dynamic_pointer_cast<BridgeControl>(it->second);
}

// The button's own coordinates serve as page coordinates on either layer, since this class gives
// neither layer a position.
std::optional<platform::Point> MapPage::getLevelLocation(int levelId) const {
    auto b = button(levelId);
    if (!b) return std::nullopt;
    return platform::Point{b->x(), b->y()};
}

// Position, pivot and scale are read from the sprite itself, while the image size and the last set
// width and height come from _frame.
PageFrame MapPage::frame() const {
    PageFrame f = _frame;
    f.x = x();
    f.y = y();
    f.pivotX = pivotX();
    f.pivotY = pivotY();
    f.scaleX = scaleX();
    f.scaleY = scaleY();
    return f;
}

void MapPage::setFrame(const PageFrame& f) {
    _frame = f;
    setPosition(f.x, f.y);
    setPivotX(f.pivotX);
    setPivotY(f.pivotY);
    setScaleX(f.scaleX);
    setScaleY(f.scaleY);
}

void MapPage::ShowHughlight(bool visible) {
    if (_highlight) _highlight->setVisible(visible);
}

// Press and release can come in separate events, so the press point is kept in _lastPress. A
// release closer to it than the scaled TAP_DISTANCE is a tap; a longer way is taken for a drag and
// ignored here.
void MapPage::onTap(platform::TouchEvent& event, platform::DisplayObject& control) {
    if (const platform::Touch* press = event.getTouch(&control, platform::TouchPhase::Began))
        _lastPress = {press->globalX, press->globalY};
    const platform::Touch* release = event.getTouch(&control, platform::TouchPhase::Ended);
    if (!release) return;
    const double moved = std::hypot(release->globalX - _lastPress.x, release->globalY - _lastPress.y);
    if (moved >= MapArt::scaled(TAP_DISTANCE)) return;
    if (auto* button = dynamic_cast<ObeliskControl*>(&control)) {
        if (!button->isOpen()) return;
        // The viewport must not see this release.
        event.stopPropagation();
        MapManager::getInstance()->touchOnObelisk(button->levelId());
    } else if (auto* lock = dynamic_cast<BridgeControl*>(&control)) {
        // Lock n stands between locations n + 1 and n + 2 and offers the later one: id 2 on page
        // index 1 is lock 6 and opens location 8.
        openUnlockLocation(_pageIndex * LOCKS_PER_PAGE + lock->id() + 2);
    }
}

void MapPage::openUnlockLocation(int locationId) {
    PopupsManager::createPopup<PopUnlockLocation>(UnlockLocationData{locationId}, 0, true);
}

void MapPage::removeHighlight() {
    if (!_highlight) return;
    _highlight->removeFromParent();
    if (auto* clock = globalClock()) clock->remove(_highlight);
}

// Index 0 puts the highlight beneath the button that onProgress has just put at the bottom of the
// same layer. Adding it to the clock here is undone in removeHighlight.
void MapPage::placeHighlight(const ObeliskControl& button) {
    if (!_highlight) return;
    const double shift = MapArt::scaled(HIGHLIGHT_SHIFT);
    _highlight->setPosition(button.x() - shift, button.y() + shift);
    _avatarLayer->addChildAt(_highlight, 0);
    if (auto* clock = globalClock()) clock->add(_highlight);
}

// Null records leave the buttons alone, but avatars and locks are still brought up to date.
void MapPage::onProgress(const platform::Event& event) {
    const auto* records = event.dataAs<UserProgress::Records>();
    _buttonLayer->unflatten();
    removeHighlight();
    if (records) {
        for (const auto& record : *records) {
            auto b = record ? button(static_cast<int>(record->levelId)) : nullptr;
            if (!b) continue;
            b->update(*record);
            const bool inButtons = b->parent() == _buttonLayer.get();
            // A button without keys leaves the cached layer so that the animated highlight can run
            // between it and the page image. Once it has keys it goes back among the cached
            // buttons.
            if (b->keys() == 0 && inButtons) {
                _avatarLayer->addChildAt(b, 0);
                placeHighlight(*b);
            } else if (b->keys() != 0 && !inButtons) {
                _buttonLayer->addChild(b);
            }
        }
    }
    auto profile = DataService::refProfile();
    // With a friends list the avatars are left to its update event; without one nothing would
    // raise that event, so they are done directly.
    if (profile && profile->inGameFriends()) profile->inGameFriends()->refreshAllFriends();
    else updateAvatars();
    // The button layer is still open here, so updateBridge leaves it open and the flatten below
    // closes it.
    updateBridge();
    _buttonLayer->flatten();
}

void MapPage::updateAvatars() {
    auto profile = DataService::refProfile();
    // The reference below may bind to this empty list, so it has to live as long.
    const InGameFriends::List none;
    const auto& friends = profile && profile->inGameFriends() ? profile->inGameFriends()->data : none;
    for (const auto& b : _buttons) {
        AvGroupControl::Users users;
        for (auto& f : User::filterByLevel(friends, b->levelId(), "==")) users.push_back(f);
        // The player stands at the front of the group, ahead of the friends on the same level.
        if (profile && profile->level() == b->levelId()) users.insert(users.begin(), profile);
        const auto& group = b->avControl();
        if (users.empty()) {
            group->removeFromParent();
            group->clean();
        } else if (group->parent() != _avatarLayer.get()) {
            group->update(users);
            _avatarLayer->addChild(group);
        }
    }
}

// Takes down the locks already passed, and those whose location ends at or beyond the last level;
// the others are shown. With 3 locations open on page index 0, locks 0 and 1 go, lock 2 may become
// active and lock 3 stands inactive. With no profile the count is 0 and no lock is active.
void MapPage::updateBridge() {
    const bool cached = _buttonLayer->isFlattened();
    if (cached) _buttonLayer->unflatten();
    auto profile = DataService::refProfile();
    const int open = profile ? profile->unlockedLocations() : 0;
    const auto last = profile && profile->progress() ? profile->progress()->getLastLevelProgress() : nullptr;
    // The last level must close a location and have a key: if locations had 15 levels, level 30
    // with 1 key would count and level 29 would not.
    const bool wonLocationEnd = last && static_cast<int>(last->levelId) % AppConfig::LOCATION_LEVELS_COUNT == 0 && last->keys > 0;
    for (int k = 0; k < LOCKS_PER_PAGE; ++k) {
        const int b = _pageIndex * LOCKS_PER_PAGE + k;
        auto l = lock(b);
        if (!l) continue;
        if (b + 1 < open || (b + 1) * AppConfig::LOCATION_LEVELS_COUNT >= AppConfig::MAX_LEVEL_ID) {
            l->removeFromParent();
            continue;
        }
        if (l->parent() != _avatarLayer.get()) _avatarLayer->addChild(l);
        const bool active = wonLocationEnd && b + 1 == open;
        l->setTouchable(active);
        if (active) l->showFriends();
        else l->hideFriends();
    }
    if (cached) _buttonLayer->flatten();
}

void MapPage::goIconNextLevel(std::function<void()> done) {
    auto profile = DataService::refProfile();
    const auto& progress = profile ? profile->progress() : nullptr;
    const int x0 = progress ? progress->iconLevel() : 0;
    const int x1 = progress ? progress->getLastOpenLevel() : 0;
    auto from = button(x0), to = button(x1);
    // The icon walks a single level: from 7 with 8 open it goes, from 7 with 9 open or from 8 with
    // 8 open it does not. Missing progress reads as 0 and 0, which also returns here, so progress
    // is not null below.
    if (x0 + 1 != x1) {
        if (done) done();
        return;
    }
    stageTakesTouches(false);
    _walking = true;
    // Recorded before the walk, and also when a button is missing, so it does not depend on the
    // icon arriving.
    progress->setIconLevel(x1);
    // done runs first and may drop the page, so the weak pointer is tried only after it and
    // _walking is written only on a page still in use. The stage gets its touches back either way.
    auto finish = [this, weak = weak(), done = std::move(done)] {
        if (done) done();
        if (auto self = weak.lock(); self && !self->isDisposed()) _walking = false;
        stageTakesTouches(true);
    };
    if (!from || !to) {
        finish();
        return;
    }
    const auto& source = from->avControl();
    const auto& target = to->avControl();
    // The source group's position is in avatar layer coordinates, but the walk starts in the
    // target group's own, hence the way through global coordinates.
    const platform::Point start = target->globalToLocal(_avatarLayer->localToGlobal({source->x(), source->y()}));
    target->moveIcon(profile, start, finish);
}

void MapPage::dispose() {
    _friendsListener.remove();
    _inboxListener.remove();
    _progressListener.remove();
    removeHighlight();
    if (_highlight) _highlight->dispose();
    // A walk cut short gives the stage its touches back.
    if (_walking) stageTakesTouches(true);
    _walking = false;
    // Disposed from the list, because updateBridge may have taken some locks off the layer, where
    // the sprite's own disposal would not find them.
    for (auto& l : _locks) l->dispose();
    _locks.clear();
    _buttons.clear();
    // From here on button() and lock() find nothing.
    _keys.clear();
    platform::Sprite::dispose();
}

}  // namespace tozzle
