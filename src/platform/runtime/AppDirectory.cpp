/*
 * Resolves the application folder afresh on each call, preferring a process-wide override that
 * setPath fills and reset empties.
 */
#include "platform/runtime/AppDirectory.h"

#include <SDL.h>

#include <optional>

namespace platform {

namespace {
std::optional<std::filesystem::path>& override() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}
}  // namespace

std::filesystem::path AppDirectory::path() {
    if (override()) return *override();
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path dir(base);
        // SDL allocates this string, so it is freed once dir holds its own copy.
        SDL_free(base);
        return dir;
    }
    return std::filesystem::path(".");
}

void AppDirectory::setPath(const std::filesystem::path& dir) { override() = dir; }

void AppDirectory::reset() { override().reset(); }

}  // namespace platform
