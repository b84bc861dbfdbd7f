#pragma once
// The device the desktop stands in for. Each profile gives the texts the runtime reports
// about its system, maker and GPU driver, its native screen and frame rate, so the game's
// platform detection and device-specific paths can run on the desktop.
#include "platform/runtime/ScreenSize.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct DeviceProfile {
    std::string name;                 // "desktop", "ios", "android", "kindle"
    std::string os;                   // operating system name and version
    std::string version;              // the runtime's platform and version, e.g. "AND 20,0,0,204"
    std::string manufacturer;         // the runtime's manufacturer text
    std::string brand;                // device information: brand, manufacturer, model
    std::string deviceManufacturer;
    std::string model;
    ScreenSize screen;                // native screen in the default (portrait) orientation
    int frameRate = 60;               // native frame rate
    std::string gpuDriverInfo;        // the GPU context's driver description

    static const std::vector<DeviceProfile>& all();
    static const DeviceProfile* find(std::string_view name);   // nullptr when unknown
    static const DeviceProfile& byName(std::string_view name); // unknown names give "desktop", with a warning
};

}  // namespace platform
