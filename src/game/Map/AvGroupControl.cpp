/*
 * Fills, fans out, folds and replaces a stack of avatar icons. While the group is folded only the
 * first icon is normally a child; the others wait in _icons, join the display on a tap and leave
 * it when their way back ends. _expanded tells the two states apart, and _expansionCounter lets
 * only the latest tap's delayed call fold the group. Animation callbacks hold the group weakly,
 * and both clean() and dispose() stop the animations before the icons are disposed.
 */
#include "game/Map/AvGroupControl.h"

#include "game/Map/AvItem.h"
#include "game/Map/MapArt.h"
#include "game/Map/MapManager.h"
#include "game/profiles/User.h"
#include "platform/display/Engine.h"
#include "platform/display/Juggler.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/Transitions.h"

namespace tozzle {

AvGroupControl::AvGroupControl() : _clock(MapManager::juggler()) {
    addEventListener(platform::TouchEvent::TOUCH, [this](platform::Event& e) { onTouch(e); });
}

void AvGroupControl::addUser(const Users& users) {
    for (const auto& user : users) {
        // Users beyond the limit are dropped: with 6 icons held and 5 users given, the first 2 are
        // added.
        if (static_cast<int>(_icons.size()) >= MAX_ICONS) break;
        auto item = std::make_shared<AvItem>(user);
        _icons.push_back(item);
        if (_icons.size() == 1) addChild(item);
        if (_icons.size() >= 2 && !_stackPicture) {
            _stackPicture = MapArt::image(STACK_PICTURE);
            if (_stackPicture) {
                _stackPicture->setTouchable(false);
                _stackPicture->setPosition(STACK_RIGHT, -MapArt::scaled(STACK_UP));
                // Index 0 puts the stack picture behind the first icon.
                addChildAt(_stackPicture, 0);
            }
        }
    }
}

// The list is captured by value, since it is used only after the fade-out, when the caller's may
// be gone. An earlier fade of the group is taken off first, so that two updates in quick
// succession don't run side by side.
void AvGroupControl::update(const Users& users) {
    auto clock = _clock.lock();
    if (!clock) return;
    std::weak_ptr<DisplayObject> weak = this->weak();
    clock->removeTweens(weak);
    clock->tween(shared_from_this(), FADE_TIME)->fadeTo(0).setOnComplete([weak, users] {
        auto self = std::static_pointer_cast<AvGroupControl>(weak.lock());
        auto clock = self ? self->_clock.lock() : nullptr;
        if (!clock) return;
        self->clean();
        self->addUser(users);
        clock->tween(self, FADE_TIME)->fadeTo(1);
    });
}

void AvGroupControl::clean() {
    // Comes first because the running tweens and delayed calls work on the icons disposed below.
    stopAnimations();
    removeChildren(0, -1, true);
    _stackPicture.reset();
    // Icons of a folded group are not children, so removing the children misses them. An icon on
    // display is disposed by both steps, so AvItem::dispose() must bear a second call.
    for (auto& icon : _icons) icon->dispose();
    _icons.clear();
    _expanded = false;
}

// Icon 2 of a "left" group goes to (-scaled(140), 0). Icon 0 would get no offset, which is why the
// fan and fold loops start at 1.
platform::Point AvGroupControl::fanOffset(int i) const {
    const double d = MapArt::scaled(FAN_STEP * i);
    if (_expand == "left") return {-d, 0};
    if (_expand == "up") return {0, -d};
    if (_expand == "down") return {0, d};
    return {d, 0};
}

void AvGroupControl::onTouch(platform::Event& event) {
    auto& touch = static_cast<platform::TouchEvent&>(event);
    if (!touch.getTouch(this, platform::TouchPhase::Ended)) return;
    // The map must not see this release: no drag end, no double tap.
    event.stopPropagation();
    // Each tap books its own fold call with its own number. After taps at 0 s and 2 s, the call at
    // 3 s carries 1 while the counter is 2 and does nothing; the call at 5 s folds the group. A
    // tap on an open group therefore only prolongs it.
    const int counter = ++_expansionCounter;
    auto clock = _clock.lock();
    if (!clock) return;
    std::weak_ptr<DisplayObject> weak = this->weak();
    _foldCalls.push_back(clock->delayCall(
        [weak, counter] {
            if (auto self = std::static_pointer_cast<AvGroupControl>(weak.lock())) self->foldBack(counter);
        },
        FOLD_DELAY));
    if (_expanded) return;
    _expanded = true;
    if (_stackPicture) _stackPicture->setVisible(false);
    for (int i = 1; i < static_cast<int>(_icons.size()); ++i) {
        auto& icon = _icons[i];
        // The icon may still be folding back; that tween has to go, or its completion would take
        // the icon off the display again.
        clock->removeTweens(icon);
        // Inserted at the bottom each time, so later icons lie under earlier ones and slide out
        // from beneath the first.
        addChildAt(icon, 0);
        const platform::Point to = fanOffset(i);
        clock->tween(icon, FAN_TIME, platform::Transitions::easeOutBack)->moveTo(to.x, to.y);
    }
}

void AvGroupControl::foldBack(int counter) {
    if (counter != _expansionCounter) return;
    // Drops the handles of calls that have already run, so the list doesn't grow with every tap.
    std::erase_if(_foldCalls, [](const platform::DelayedCallHandle& h) { return !h.active(); });
    auto clock = _clock.lock();
    if (!clock) return;
    if (_stackPicture) {
        _stackPicture->setVisible(true);
        _stackPicture->setAlpha(0);
        clock->tween(_stackPicture, STACK_TIME)->fadeTo(1).setDelay(STACK_DELAY);
    }
    for (int i = 1; i < static_cast<int>(_icons.size()); ++i) {
        std::weak_ptr<DisplayObject> icon = _icons[i];
        clock->removeTweens(icon);
        clock->tween(_icons[i], FOLD_TIME, platform::Transitions::easeInBack)
            ->moveTo(0, -i)
            .setOnComplete([icon] {
                if (auto shown = icon.lock()) shown->removeFromParent();
            });
    }
    // Cleared while the icons are still travelling, so a tap during the fold fans them out again.
    _expanded = false;
}

void AvGroupControl::moveIcon(const std::shared_ptr<User>& user, const platform::Point& start,
                              std::function<void()> done) {
    std::shared_ptr<AvItem> walker;
    std::size_t index = 0;
    for (; index < _icons.size(); ++index) {
        const auto& shown = _icons[index]->user();
        // The uuid comparison finds the icon even when the caller holds another User object for
        // the same person.
        if (shown == user || (shown && user && shown->uuid() == user->uuid())) {
            walker = _icons[index];
            break;
        }
    }
    auto* engine = platform::Engine::current();
    if (!walker || !engine) {
        if (done) done();
        return;
    }
    // The destination is read before the icon is put at `start`. An icon that is not on display
    // joins only for the walk and leaves on arrival, unless the group has been fanned out by then.
    const platform::Point place{walker->x(), walker->y()};
    const bool joins = walker->parent() != this;
    if (joins) addChild(walker);
    walker->setPosition(start.x, start.y);
    // While the first icon walks, the next one holds the group's spot.
    std::shared_ptr<AvItem> standIn = index == 0 && _icons.size() > 1 && !_expanded ? _icons[1] : nullptr;
    std::weak_ptr<DisplayObject> weak = this->weak();
    _walk = engine->juggler().tween(walker, WALK_TIME);
    _walk->moveTo(place.x, place.y)
        .setOnStart([weak, walker, standIn] {
            auto self = std::static_pointer_cast<AvGroupControl>(weak.lock());
            if (!self || !standIn) return;
            standIn->setPosition(0, 0);
            self->addChildAt(standIn, self->getChildIndex(walker.get()));
        })
        .setOnComplete([weak, walker, standIn, joins, done] {
            // Runs before the group is looked up, so the caller hears of the arrival even if the
            // group has gone. The callback may itself dispose the group, hence the isDisposed()
            // test after it.
            if (done) done();
            auto self = std::static_pointer_cast<AvGroupControl>(weak.lock());
            if (!self || self->isDisposed()) return;
            if (standIn && !self->_expanded) standIn->removeFromParent();
            if (joins && !self->_expanded) walker->removeFromParent();
            self->_walk.reset();
        });
}

void AvGroupControl::stopAnimations() {
    for (auto& call : _foldCalls) call.cancel();
    _foldCalls.clear();
    if (auto clock = _clock.lock()) {
        clock->removeTweens(weak());
        if (_stackPicture) clock->removeTweens(_stackPicture);
        for (auto& icon : _icons) clock->removeTweens(icon);
    }
    // The walk is on the engine's juggler, so the removals on the map's clock above don't reach
    // it.
    if (_walk) {
        if (auto* engine = platform::Engine::current()) engine->juggler().remove(_walk);
        _walk.reset();
    }
}

void AvGroupControl::dispose() {
    // Taps hand out numbers from 1 up, so no fold call can match -1.
    _expansionCounter = -1;
    stopAnimations();
    for (auto& icon : _icons) icon->dispose();
    _icons.clear();
    platform::Sprite::dispose();
}

}  // namespace tozzle
