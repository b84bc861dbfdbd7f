/*
 * Answers questions about touches: where one is in a given object's space, and which touches of an
 * event belong to an object or its descendants. The event queries filter by phase and id, then
 * rely on isTouching.
 */
#include "platform/display/Touch.h"

#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TouchEvent.h"

namespace platform {

Point Touch::getLocation(const DisplayObject* space) const {
    return space ? space->globalToLocal({globalX, globalY}) : Point{globalX, globalY};
}

Point Touch::getPreviousLocation(const DisplayObject* space) const {
    return space ? space->globalToLocal({previousGlobalX, previousGlobalY}) : Point{previousGlobalX, previousGlobalY};
}

Point Touch::getMovement(const DisplayObject* space) const {
    // Both points go through the object's present transform, so the difference follows its scale
    // and rotation.
    Point now = getLocation(space), before = getPreviousLocation(space);
    return {now.x - before.x, now.y - before.y};
}

bool Touch::isTouching(const DisplayObject* object) const {
    // Parents are followed as they are now; an expired target gives false.
    for (const DisplayObject* o = target(); o; o = o->parent())
        if (o == object) return true;
    return false;
}

const Touch* TouchEvent::getTouch(const DisplayObject* target, std::optional<TouchPhase> phase, int id) const {
    for (auto& t : touches_) {
        if (phase && t.phase != *phase) continue;
        // A negative id matches any touch.
        if (id >= 0 && t.id != id) continue;
        // The pointer refers into the event's own list and must not outlive the event.
        if (t.isTouching(target)) return &t;
    }
    return nullptr;
}

std::vector<const Touch*> TouchEvent::getTouches(const DisplayObject* target, std::optional<TouchPhase> phase) const {
    std::vector<const Touch*> out;
    for (auto& t : touches_)
        if ((!phase || t.phase == *phase) && t.isTouching(target)) out.push_back(&t);
    return out;
}

}  // namespace platform
