/*
 * Creates the display root on demand, stacks its layers and then starts the scene flow.
 * getInstance() returns the live root or falls through to create(), which raises a flag that the
 * constructor checks, registers the new object and only then builds and starts it. The static here
 * is a weak reference, so whoever receives the root must keep it alive; once the last owner lets
 * go, the next getInstance() makes another.
 */
#include "game/Main.h"

#include <stdexcept>

#include "game/ActionsFlow.h"
#include "game/Map/MapManager.h"
#include "game/Services/kontagent/KontagentService.h"

namespace tozzle {

namespace {
std::weak_ptr<Main>& instance() {
    static std::weak_ptr<Main> root;
    return root;
}
bool& constructing() {
    static bool flag = false;
    return flag;
}
}  // namespace

Main::Main() {
    // std::make_shared needs a public constructor, so this flag does the work of a private one: it
    // is up only while create() constructs the object.
    if (!constructing() || !instance().expired()) throw std::logic_error("Singleton class, use getInstance()!");
}

Main::~Main() = default;

std::shared_ptr<Main> Main::getInstance() {
    if (auto root = instance().lock()) return root;
    return create();
}

std::shared_ptr<Main> Main::create() {
    if (!instance().expired()) throw std::logic_error("Singleton class, use getInstance()!");
    constructing() = true;
    std::shared_ptr<Main> root;
    try {
        root = std::make_shared<Main>();
    } catch (...) {
        // Lowered on failure too, or a later direct construction would pass the constructor's
        // check.
        constructing() = false;
        throw;
    }
    constructing() = false;
    // Registered before the layers are built, so code run from them finds this root.
    instance() = root;
    root->build();
    ActionsFlow::getInstance().init();
    return root;
}

void Main::reset() { instance().reset(); }

void Main::build() {
    gamePlayLayer_ = std::make_shared<platform::Sprite>();
    uiLayer_ = std::make_shared<platform::Sprite>();
    popupNotificationlayer_ = std::make_shared<platform::Sprite>();
    splashLayer_ = std::make_shared<platform::Sprite>();
    popupLayer_ = std::make_shared<platform::Sprite>();
    preloaderLayer_ = std::make_shared<platform::Sprite>();
    kontagentVemmo = &KontagentService::getInstance();
    // The order of these calls is the stacking order: each child lies above those added before it,
    // so the preloader covers the popups.
    addChild(MapManager::getInstance());
    addChild(gamePlayLayer_);
    addChild(uiLayer_);
    addChild(popupNotificationlayer_);
    addChild(splashLayer_);
    addChild(popupLayer_);
    addChild(preloaderLayer_);
}

}  // namespace tozzle
