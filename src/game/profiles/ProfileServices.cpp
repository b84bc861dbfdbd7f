/*
 * Keeps one set of handlers for the whole process. install() replaces the entire set, so a handler
 * left empty in the new one is no longer called.
 */
#include "game/profiles/ProfileServices.h"

namespace tozzle {

namespace {
ProfileServices::Handlers& handlers() {
    static ProfileServices::Handlers h;
    return h;
}
}  // namespace

void ProfileServices::install(Handlers h) { handlers() = std::move(h); }
void ProfileServices::reset() { handlers() = {}; }

void ProfileServices::attributionEvent(const std::string& event) {
    if (handlers().attributionEvent) handlers().attributionEvent(event);
}

}  // namespace tozzle
