#pragma once
// Shared set-up of the player-data service tests: a fresh game environment, the loopback
// game server the game points at, the services dropped before and after each test (in an
// order that lets a probe or request under way cancel on the live HTTP loader), and
// helpers to restart the application and to pump the game thread.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "game/Services/ConfigService.h"
#include "game/Services/DataService.h"
#include "game/Services/NetMonitorService.h"
#include "game/Services/ServerService.h"
#include "game/Services/StorageService.h"
#include "game/Services/UpdateService.h"
#include "game/Services/utils/HTTPDigestAuth.h"
#include "platform/net/HttpLoader.h"
#include "platform/runtime/Settings.h"
#include "platform/storage/LocalStorage.h"
#include "support/GameServer.h"
#include "support/GameTestEnvironment.h"

namespace tozzle::test {

inline void resetPlayerDataServices() {
    NetMonitorService::reset();
    UpdateService::reset();
    ConfigService::reset();
    ServerService::reset();
    DataService::reset();
    StorageService::reset();
    HTTPDigestAuth::resetShared();
}

struct ServicesTest : ::testing::Test {
    GameTestEnvironment env{"android"};
    testsupport::GameServer server;

    void SetUp() override {
        resetPlayerDataServices();
        server.start();
        server.useInGame();
        platform::Settings::instance().network.requestTimeoutSeconds = 2;
        // Never a probe of an outside address from a test.
        NetMonitorService::setProbeAddress("http://127.0.0.1:9/");
    }
    void TearDown() override { resetPlayerDataServices(); }

    // A new start of the application on the same device: storage is read afresh.
    void restart() {
        resetPlayerDataServices();
        platform::HttpLoader::resetShared();
        platform::LocalStorage::reset();
    }
    static bool pumpUntil(const std::function<bool()>& done) { return GameTestEnvironment::pumpUntil(done); }
    // Moves the loader on for a while, for checks that nothing more happens.
    static void settle(int polls = 50) {
        for (int i = 0; i < polls; ++i) {
            platform::HttpLoader::shared().poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
};

}  // namespace tozzle::test
