/*
 * Keeps a table of targets by name, filled by static Register objects, and prepares the
 * process-wide state the game's parsers expect. An asset goes from bytes to a file in the
 * process's own folder and then through the asset manager's queue, whose callbacks are drained by
 * hand here. Writing a file runs the setup itself, so a target that only writes files need not
 * call it first.
 */
#include "FuzzEnvironment.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Resources/ResourceManager.h"
#include "platform/core/MainQueue.h"
#include "platform/core/PlatformLog.h"
#include "platform/runtime/DeviceProfile.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/StorageFolder.h"

namespace tozzle::fuzz {

namespace {

std::map<std::string, Target, std::less<>>& targets() {
    static std::map<std::string, Target, std::less<>> all;
    return all;
}

std::filesystem::path& folder() {
    static std::filesystem::path path;
    return path;
}

}  // namespace

Register::Register(const char* name, Target target) { targets().emplace(name, target); }

Target find(std::string_view name) {
    const auto it = targets().find(name);
    return it == targets().end() ? nullptr : it->second;
}

void setUp() {
    // The folder path doubles as the done flag; the process id in its name keeps parallel runs
    // apart.
    if (!folder().empty()) return;
    folder() = std::filesystem::temp_directory_path() / ("tozzle-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder());
    platform::StorageFolder::setPath(folder());
    const auto& profile = platform::DeviceProfile::byName("android");
    platform::Runtime::instance().configure(profile, profile.screen);
    AppConfig::deviceIdentification();
    // Millions of refused inputs would each print their warning.
    platform::PlatformLog::setSink([](platform::PlatformLog::Level, const std::string&) {});
}

std::string writeFile(const std::string& name, std::string_view bytes) {
    setUp();
    const std::filesystem::path path = folder() / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

bool loadAsset(const std::string& name, const std::string& extension, std::string_view bytes) {
    auto& am = ResourceManager::am();
    // What the previous input left under this name goes first, or a refused file would pass the
    // final check.
    am.removeXml(name);
    am.removeByteArray(name);
    am.enqueue(name, writeFile(name + "." + extension, bytes));
    bool done = false;
    am.loadQueue([&](double ratio) { done = ratio >= 1; });
    // At most 100 drains, so a load that never reports ratio 1 ends as false instead of hanging.
    for (int i = 0; i < 100 && !done; ++i) platform::MainQueue::instance().drain();
    return done && (am.getXml(name) || am.getByteArray(name));
}

}  // namespace tozzle::fuzz
