/*
 * Gives a game test clean process-wide state and removes its traces afterwards. The constructor
 * makes a new folder, resets the shared services, and only then sets the storage path and the
 * device, because the resets would undo both. The destructor runs the same resets before it
 * deletes the folder. The state belongs to the process, so two environments alive at once would
 * disturb each other.
 */
#include "support/GameTestEnvironment.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "game/Common/Configs/AppConfig.h"
#include "game/Services/CrashReporting.h"
#include "game/com/Log.h"
#include "platform/core/Crypto.h"
#include "platform/core/MainQueue.h"
#include "platform/net/HttpLoader.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DeviceProfile.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Settings.h"
#include "platform/runtime/Timer.h"
#include "platform/storage/LocalStorage.h"
#include "platform/storage/StorageFolder.h"

namespace tozzle::test {

GameTestEnvironment::GameTestEnvironment(const std::string& deviceProfile) {
    // The random suffix keeps test processes running side by side out of each other's folder.
    storage_ = std::filesystem::temp_directory_path() / ("tozzle-test-" + platform::Crypto::randomHex(8));
    std::filesystem::create_directories(storage_);
    resetAll();
    platform::StorageFolder::setPath(storage_);
    useDevice(deviceProfile);
}

GameTestEnvironment::~GameTestEnvironment() {
    resetAll();
    platform::StorageFolder::reset();
    // With an error code, remove_all reports a failure instead of throwing out of the destructor;
    // a folder that cannot be deleted stays behind.
    std::error_code ec;
    std::filesystem::remove_all(storage_, ec);
}

void GameTestEnvironment::resetAll() {
    CrashReporting::reset();
    Log::reset();
    platform::HttpLoader::resetShared();
    platform::LocalStorage::reset();
    platform::MainQueue::reset();
    platform::Settings::reset();
    // No test asks the real network for a picture: its picture host is a loopback port
    // where nothing listens, unless a test serves pictures itself.
    platform::Settings::instance().social.graphHost = "127.0.0.1:9";
    platform::Runtime::reset();
    platform::Clock::reset();
    AppConfig::reset();
}

void GameTestEnvironment::useDevice(const std::string& deviceProfile) {
    const auto& profile = platform::DeviceProfile::byName(deviceProfile);
    platform::Runtime::instance().configure(profile, profile.screen);
    // Drops what was worked out for the previous device, so that identification starts from the
    // runtime just configured.
    AppConfig::reset();
    AppConfig::deviceIdentification();
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string GameTestEnvironment::readStorageFile(const std::string& name) const { return readFile(storage_ / name); }

bool GameTestEnvironment::pumpUntil(const std::function<bool()>& done) {
    // Only a guard against a hanging test, generous for a loaded machine.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        // Checked after the condition, so a condition that already holds returns true without any
        // polling.
        if (std::chrono::steady_clock::now() > deadline) return false;
        platform::HttpLoader::shared().poll();
        platform::MainQueue::instance().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace tozzle::test
