#pragma once
// Set-up of the social-network tests: a fresh game environment on an iOS device, fresh
// services and stand-in network, the interface made as the scene flow makes it, and a
// record of the interface's events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Common/Utils/MathUtils.h"
#include "game/Services/ConfigService.h"
#include "game/Services/DataService.h"
#include "game/Services/FacebookService.h"
#include "game/Services/StorageService.h"
#include "game/Services/facebook/FacebookEvent.h"
#include "game/com/Log.h"
#include "game/profiles/UserProfile.h"
#include "platform/core/MainQueue.h"
#include "platform/core/PlatformLog.h"
#include "platform/native/SocialNetwork.h"
#include "support/GameTestEnvironment.h"

namespace tozzle::test {

class SocialTest : public ::testing::Test {
protected:
    SocialTest() {
        resetServices();
        Log::init();
        platform::PlatformLog::setSink([this](platform::PlatformLog::Level, const std::string& t) { platformLog += t + "\n"; });
        MathUtils::setSeed(12);
    }
    ~SocialTest() override {
        platform::PlatformLog::setSink({});
        resetServices();
    }

    static void resetServices() {
        FacebookService::reset();
        platform::SocialNetwork::reset();
        DataService::reset();
        ConfigService::reset();
        StorageService::reset();
    }

    platform::SocialNetwork& network() { return platform::SocialNetwork::instance(); }

    // The interface as the scene flow makes it, with every event it sends recorded.
    IFacebook& api() {
        auto& service = FacebookService::getInstance();
        if (!service.fbApi()) {
            service.initApi();
            for (const char* type : {FacebookEvent::LOGGED_IN_EVENT, FacebookEvent::LOGGED_OUT_EVENT,
                                     FacebookEvent::LOG_IN_FAILED_EVENT})
                service.fbApi()->addEventListener(type, [this](platform::Event& e) { events.push_back(e.type()); });
        }
        return *service.fbApi();
    }

    // Lets every answer under way arrive.
    static void frames(int n = 3) {
        for (int i = 0; i < n; ++i) platform::MainQueue::instance().drain();
    }

    void becomeCurrent(const std::string& uuid) {
        auto profile = UserProfile::create(uuid, nullptr, false);
        DataService::getInstance().setCurrentProfile(profile);
    }

    GameTestEnvironment env{"ios"};
    std::vector<std::string> events;
    std::string platformLog;
};

}  // namespace tozzle::test
