#pragma once
// Set-up of the notification tests: the player-data environment (fresh storage, clock,
// runtime and services, and the "en" texts of the bundle), fresh notification service and
// stand-ins, the current-profile hook wired as the game wires it, and a stepped clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Resources/ResourceManager.h"
#include "game/Common/Utils/MathUtils.h"
#include "game/Services/BatchRequestService.h"
#include "game/Services/DataService.h"
#include "game/Services/Locale.h"
#include "game/Services/NotificationService.h"
#include "game/Services/notification/AirAmazonMessaging.h"
#include "game/com/Log.h"
#include "game/profiles/UserProfile.h"
#include "platform/core/MainQueue.h"
#include "platform/native/AmazonMessagingContext.h"
#include "platform/native/GcmPush.h"
#include "platform/native/LocalNotifier.h"
#include "platform/native/RemoteNotifier.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Settings.h"
#include "platform/runtime/Timer.h"
#include "support/PlayerDataEnvironment.h"

namespace tozzle::test {

class NotificationTest : public ::testing::Test {
protected:
    NotificationTest() {
        resetNotifications();
        Log::init();
        DataService::getInstance().setProfileHooks({{}, [] { NotificationService::getInstance().registerDeviceToken(); }});
    }
    ~NotificationTest() override {
        resetNotifications();
        Locale::reset();
        ResourceManager::reset();
    }

    static void resetNotifications() {
        NotificationService::reset();
        AirAmazonMessaging::reset();
        platform::LocalNotifier::reset();
        platform::RemoteNotifier::reset();
        platform::GcmPush::reset();
        platform::AmazonMessagingContext::reset();
    }

    // The clock moves on in steps of at most a second, timers firing and answers arriving.
    static void advance(std::int64_t ms) {
        while (ms > 0) {
            const std::int64_t step = std::min<std::int64_t>(ms, 1000);
            platform::Clock::instance().advance(step);
            platform::Timer::updateAll();
            platform::MainQueue::instance().drain();
            ms -= step;
        }
    }

    // The clock moves on at once, every timer due firing.
    static void jump(std::int64_t ms) {
        platform::Clock::instance().advance(ms);
        platform::Timer::updateAll();
        platform::MainQueue::instance().drain();
    }

    static platform::LocalNotifier& notifier() { return platform::LocalNotifier::instance(); }

    std::shared_ptr<UserProfile> becomeCurrent(const std::string& uuid) {
        auto profile = UserProfile::create(uuid, nullptr, false);
        DataService::getInstance().setCurrentProfile(profile);
        return profile;
    }

    // The device registrations queued for a player.
    static std::vector<QueuedRequest> registrations(const std::string& uuid) {
        std::vector<QueuedRequest> out;
        for (const auto& q : BatchRequestService::getInstance().queue(uuid))
            if (q.uri.size() >= 8 && q.uri.compare(q.uri.size() - 8, 8, "/devices") == 0) out.push_back(q);
        return out;
    }

    void clearLog() {
        Log::reset();
        std::filesystem::remove(env.storageFolder() / "log.txt");
        Log::init();
    }

    std::string logFile() {
        Log::reset();
        std::string text = env.readStorageFile("log.txt");
        Log::init();
        return text;
    }

    PlayerDataEnvironment env;
};

}  // namespace tozzle::test
