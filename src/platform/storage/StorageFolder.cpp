/*
 * Finds the application storage folder and creates it on demand. path() gives the override while
 * one is set, otherwise a per-user location worked out once and kept for the rest of the run.
 */
#include "platform/storage/StorageFolder.h"

#include "platform/core/PlatformLog.h"

#include <SDL.h>

#include <cstdlib>
#include <optional>

namespace platform {

namespace {
std::optional<std::filesystem::path>& override() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}

std::filesystem::path userDataFolder() {
    if (char* pref = SDL_GetPrefPath("", "tozzlemoor")) {
        std::filesystem::path dir(pref);
        SDL_free(pref);
        return dir;
    }
    // Environment variables that are set but empty count as unset. The last resort is a folder
    // relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "tozzlemoor";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tozzlemoor";
    return std::filesystem::path("tozzlemoor-data");
}
}  // namespace

std::filesystem::path StorageFolder::path() {
    if (override()) return *override();
    static const std::filesystem::path dir = userDataFolder();
    return dir;
}

void StorageFolder::setPath(const std::filesystem::path& dir) { override() = dir; }

void StorageFolder::reset() { override().reset(); }

bool StorageFolder::ensureExists() {
    std::error_code error;
    const auto dir = path();
    std::filesystem::create_directories(dir, error);
    // Decides success instead of the result of create_directories(), which is also false when the
    // folder already exists. A plain file under that path fails here.
    if (std::filesystem::is_directory(dir, error)) return true;
    PlatformLog::error("Application storage folder " + dir.string() + " cannot be created");
    return false;
}

}  // namespace platform
