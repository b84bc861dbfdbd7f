#pragma once
// The root that the running engine shows, when it is the game's Main. The level screen
// finds its layers there without making a root of its own (a board can run without one in
// tests and tools).
#include <memory>

#include "game/Main.h"
#include "platform/display/Engine.h"

namespace tozzle {

inline std::shared_ptr<Main> runningRoot() {
    auto* engine = platform::Engine::current();
    return engine ? std::dynamic_pointer_cast<Main>(engine->root()) : nullptr;
}

}  // namespace tozzle
