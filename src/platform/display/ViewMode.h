#pragma once
// The two layouts every screen knows. The texts are fixed: files look positions up by them.
namespace platform {

struct ViewMode {
    static constexpr const char* PORTRAIT = "portrait";    // taller than wide
    static constexpr const char* LANDSCAPE = "landscape";  // wider than tall, or square
};

}  // namespace platform
