/*
 * Checks that each built-in device profile carries texts from which a game would recognise the
 * right platform. A small detector reads a profile's os, brand and manufacturer, and a table pairs
 * each profile name with the platform and version prefix expected of it. Lookup of unknown names
 * is checked through the captured log.
 */
#include "platform/runtime/DeviceProfile.h"

#include "platform/runtime/PlatformTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

using platform::DeviceProfile;
using platform::PlatformLog;
using platform::test::LogCapture;

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
// Only the text is lowered, so the word must be given in lower case.
bool has(const std::string& text, const char* word) { return lower(text).find(word) != std::string::npos; }

// The game's own reading of the runtime's texts: which platform it decides it runs on.
std::string detectedPlatform(const DeviceProfile& p) {
    const bool ios = has(p.os, "ios") || has(p.os, "iphone") || has(p.os, "ipad");
    bool android = has(p.os, "linux") || has(p.os, "android");
    bool kindle = false;
    // The manufacturer counts only when the brand is empty; a brand other than amazon settles the
    // matter.
    if (!p.brand.empty())
        kindle = has(p.brand, "amazon");
    else if (!p.deviceManufacturer.empty())
        kindle = has(p.deviceManufacturer, "amazon");
    // A kindle's os text may match android as well, so the maker overrules it. The version prefix
    // cannot tell them apart: both have "AND ".
    if (kindle) android = false;
    if (ios) return "ios";
    if (android) return "android";
    if (kindle) return "kindle";
    return "none";
}

struct ProfileCase {
    const char* name;
    const char* platform;       // what the game detects
    const char* versionPrefix;  // the runtime's platform code
};
const ProfileCase kProfiles[] = {
    {"desktop", "none", "DSK "},
    {"ios", "ios", "IOS "},
    {"android", "android", "AND "},
    {"kindle", "kindle", "AND "},
};

TEST(DeviceProfileTest, EachProfileGivesTheTextsOfItsPlatform) {
    for (const auto& c : kProfiles) {
        const DeviceProfile* p = DeviceProfile::find(c.name);
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(detectedPlatform(*p), c.platform) << c.name << ": " << p->os;
        EXPECT_EQ(p->version.rfind(c.versionPrefix, 0), 0u) << c.name << ": " << p->version;
        EXPECT_FALSE(p->manufacturer.empty()) << c.name;
        EXPECT_FALSE(p->model.empty()) << c.name;
        // A hardware driver: the game keeps the native frame rate.
        EXPECT_FALSE(has(p->gpuDriverInfo, "software")) << c.name;
        EXPECT_EQ(p->frameRate, 60) << c.name;
        // Held in its default orientation a device stands upright.
        EXPECT_GT(p->screen.width, 0) << c.name;
        EXPECT_LT(p->screen.width, p->screen.height) << c.name;
    }
    // A profile added without a row in the table fails here.
    EXPECT_EQ(DeviceProfile::all().size(), std::size(kProfiles));
}

TEST(DeviceProfileTest, UnknownNameFallsBackToTheDesktopWithAWarning) {
    LogCapture log;
    EXPECT_EQ(DeviceProfile::find("blackberry"), nullptr);
    EXPECT_EQ(DeviceProfile::byName("blackberry").name, "desktop");
    // The two lookups log one warning between them, and the known name below adds none.
    EXPECT_EQ(log.count(PlatformLog::Level::Warning), 1);
    EXPECT_EQ(DeviceProfile::byName("ios").name, "ios");
    EXPECT_EQ(log.count(PlatformLog::Level::Warning), 1);
}

}  // namespace
