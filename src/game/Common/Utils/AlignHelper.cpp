/*
 * Turns key events on the stage into small changes of one display object and prints the result.
 * The constructor registers listeners on a shared Listening record, which holds the object weakly
 * and does all the work. With a given target that object stays fixed; without one, touches choose
 * it.
 */
#include "game/Common/Utils/AlignHelper.h"

#include <numbers>
#include <stdexcept>
#include <string>

#include "game/com/Log.h"
#include "platform/display/Engine.h"
#include "platform/display/Event.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/runtime/Runtime.h"

namespace tozzle {

namespace {
void trace(const std::string& text) { platform::Runtime::instance().trace(text); }
}  // namespace

struct AlignHelper::Listening {
    std::weak_ptr<platform::DisplayObject> _obj;
    double _step = 1;
    // Tells two empty cases apart: a given target that has vanished ends the listening, while an
    // aid with nothing touched yet only reports it and waits.
    bool givenTarget = false;
    platform::ListenerHandle keys, touches, leaving;

    void stop() {
        keys.remove();
        touches.remove();
        leaving.remove();
    }

    void onKeyDown(platform::Event& event) {
        const KeyPress* key = event.dataAs<KeyPress>();
        if (!key) return;
        auto target = _obj.lock();
        // Someone else may still hold a disposed object, so a successful lock alone does not prove
        // it usable.
        if (target && target->isDisposed()) target.reset();
        if (!target && givenTarget) {
            stop();  // the target is gone: this aid has nothing more to do
            return;
        }
        // A touch that hits no object can have the stage itself as target, which must not be moved
        // or scaled.
        if (!target || dynamic_cast<platform::Stage*>(target.get())) {
            trace("NULL target");
            return;
        }
        trace(std::to_string(key->keyCode));
        // With Ctrl held the key code is printed but nothing changes.
        if (key->ctrlKey) return;
        // Shift makes steps ten times larger: U adds 0.01 to both scales, Shift+U adds 0.1, and D
        // moves by 1 or 10.
        const double s = key->shiftKey ? 10 * _step : _step;
        platform::DisplayObject& o = *target;
        switch (key->keyCode) {
            case KEY_Y: o.setScaleX(o.scaleX() - s / 100); o.setScaleY(o.scaleY() - s / 100); break;
            case KEY_U: o.setScaleX(o.scaleX() + s / 100); o.setScaleY(o.scaleY() + s / 100); break;
            case KEY_R: o.setRotation(o.rotation() - s * std::numbers::pi / 180); break;
            case KEY_T: o.setRotation(o.rotation() + s * std::numbers::pi / 180); break;
            case KEY_W: o.setY(o.y() - s); break;
            case KEY_S: o.setY(o.y() + s); break;
            case KEY_A: o.setX(o.x() - s); break;
            case KEY_D: o.setX(o.x() + s); break;
            case KEY_HOME: o.setHeight(o.height() + s); break;
            case KEY_END: o.setHeight(o.height() - s); break;
            case KEY_PAGE_UP: o.setWidth(o.width() + s); break;
            case KEY_PAGE_DOWN: o.setWidth(o.width() - s); break;
            // Other keys change nothing but still reach the trace below, so they can be used to
            // print the geometry.
            default: break;
        }
        using logtext::of;
        // The printed x and y are twice the object's values: an x of 12.5 appears as 25. The other
        // values are printed as they are.
        trace("{ x:" + of(o.x() * 2) + ",y:" + of(o.y() * 2) + ",r:" + of(o.rotation()) + ", sx:" + of(o.scaleX()) +
              ",sy:" + of(o.scaleY()) + ", width:" + of(o.width()) + ", height:" + of(o.height()) + "}");
    }

    void onTouch(platform::Event& event) {
        auto& touchEvent = static_cast<platform::TouchEvent&>(event);
        for (const platform::Touch& touch : touchEvent.touches()) {
            if (touch.phase == platform::TouchPhase::Began) {
                // The first touch that began in the event wins; moves and releases leave the
                // choice alone.
                _obj = touch.targetRef;
                return;
            }
        }
    }
};

void AlignHelper::keyDown(platform::Stage& stage, int keyCode, bool shiftKey, bool ctrlKey) {
    stage.dispatchEventWith(KEY_DOWN, false, KeyPress{keyCode, shiftKey, ctrlKey});
}

AlignHelper::AlignHelper(const platform::DisplayObjectPtr& target) : _listening(std::make_shared<Listening>()) {
    platform::Engine* engine = platform::Engine::current();
    if (!engine) throw std::logic_error("AlignHelper: no display engine is running");
    platform::Stage& stage = engine->stage();
    // The listeners hold the aid; removing them frees it.
    auto self = _listening;
    self->_obj = target;
    self->givenTarget = target != nullptr;
    self->keys = stage.addEventListener(KEY_DOWN, [self](platform::Event& e) { self->onKeyDown(e); });
    if (target) {
        // The target's listener holds the record weakly, so once stop() removes the stage listener
        // the target does not keep the aid alive.
        std::weak_ptr<Listening> weakSelf = self;
        self->leaving = target->addEventListener(platform::Event::REMOVED_FROM_STAGE, [weakSelf](platform::Event&) {
            if (auto s = weakSelf.lock()) s->stop();
        });
    } else {
        self->touches = stage.addEventListener(platform::TouchEvent::TOUCH, [self](platform::Event& e) { self->onTouch(e); });
    }
}

}  // namespace tozzle
