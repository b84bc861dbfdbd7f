#pragma once
// The application directory: the folder holding the executable, where the shipped files
// and settings.json sit. Tests point it elsewhere.
#include <filesystem>

namespace platform {

class AppDirectory {
public:
    static std::filesystem::path path();                  // the override, else the executable's folder, else "."
    static void setPath(const std::filesystem::path& dir);
    static void reset();                                  // forget the override
};

}  // namespace platform
