#pragma once
// The application storage folder: the platform's per-user data location
// (SDL_GetPrefPath, on Linux $XDG_DATA_HOME/tozzlemoor). Tests point it elsewhere.
#include <filesystem>

namespace platform {

class StorageFolder {
public:
    static std::filesystem::path path();                   // the override, else the user-data location
    static void setPath(const std::filesystem::path& dir);
    static void reset();                                   // forget the override
    static bool ensureExists();                            // creates the folder; false (logged) when it cannot
};

}  // namespace platform
