#include "platform/runtime/DeviceProfile.h"

#include "platform/core/PlatformLog.h"

namespace platform {

// The desktop's texts must not read as iOS, Android or a Kindle to the game: no "ios",
// "iphone", "ipad", "linux" or "android" in the system text and no "amazon" in the brand
// or maker, though it runs on Linux.
const std::vector<DeviceProfile>& DeviceProfile::all() {
    static const std::vector<DeviceProfile> profiles = {
        {"desktop", "Desktop 1.0", "DSK 1,0,0,0", "Tozzlemoor Desktop", "Tozzlemoor", "Tozzlemoor", "Desktop",
         {640, 960}, 60, "OpenGL Vendor=Tozzlemoor Renderer=SDL2 (hardware accelerated)"},
        {"ios", "iPhone OS 8.1 iPhone4,1", "IOS 20,0,0,204", "Apple iOS", "Apple", "Apple", "iPhone4,1",
         {640, 960}, 60, "OpenGL Vendor=Imagination Technologies Version=OpenGL ES 2.0 Renderer=PowerVR SGX 543"},
        {"android", "Linux 3.4.0-perf", "AND 20,0,0,204", "Android Linux", "samsung", "samsung", "GT-I9100",
         {480, 800}, 60, "OpenGL Vendor=ARM Version=OpenGL ES 2.0 Renderer=Mali-400 MP"},
        {"kindle", "Linux 3.0.21", "AND 20,0,0,204", "Android Linux", "Amazon", "Amazon", "Kindle Fire",
         {600, 1024}, 60, "OpenGL Vendor=Imagination Technologies Version=OpenGL ES 2.0 Renderer=PowerVR SGX 540"},
    };
    return profiles;
}

const DeviceProfile* DeviceProfile::find(std::string_view name) {
    for (const auto& p : all())
        if (p.name == name) return &p;
    return nullptr;
}

const DeviceProfile& DeviceProfile::byName(std::string_view name) {
    if (const DeviceProfile* p = find(name)) return *p;
    PlatformLog::warning("Unknown device profile \"" + std::string(name) + "\"; using \"desktop\"");
    return all().front();
}

}  // namespace platform
