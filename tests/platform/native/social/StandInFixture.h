#pragma once
// Fresh process-wide state for the stand-in tests: default settings, a manual clock, the
// desktop device, an empty main queue, no stand-in left over, and the platform log captured.
#include "platform/core/MainQueue.h"
#include "platform/core/PlatformLog.h"
#include "platform/native/AmazonMessagingContext.h"
#include "platform/native/GcmPush.h"
#include "platform/native/LocalNotifier.h"
#include "platform/native/RemoteNotifier.h"
#include "platform/native/SocialNetwork.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DeviceProfile.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Settings.h"
#include "platform/runtime/Timer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace platform::test {

class StandInTest : public ::testing::Test {
protected:
    StandInTest() {
        resetAll();
        PlatformLog::setSink([this](PlatformLog::Level, const std::string& text) { log += text + "\n"; });
    }
    ~StandInTest() override {
        resetAll();
        PlatformLog::setSink({});
    }

    static void resetAll() {
        SocialNetwork::reset();
        LocalNotifier::reset();
        RemoteNotifier::reset();
        GcmPush::reset();
        AmazonMessagingContext::reset();
        MainQueue::reset();
        Settings::reset();
        Runtime::reset();
        Clock::reset();
    }

    static void useDevice(const std::string& name) {
        const auto& profile = DeviceProfile::byName(name);
        Runtime::instance().configure(profile, profile.screen);
    }

    // One frame: the clock moves on, timers fire, the main queue drains.
    static void frame(std::int64_t ms = 16) {
        Clock::instance().advance(ms);
        Timer::updateAll();
        MainQueue::instance().drain();
    }

    std::string log;
};

}  // namespace platform::test
