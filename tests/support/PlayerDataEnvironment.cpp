/*
 * Resets the process-wide services that hold player data around each test and, on request,
 * connects the game to a local server. resetServices is the shared step: the constructor, the
 * destructor and restart go through it. A test calls startServer when it needs the network. A
 * later restart drops the client's side only and leaves the server and its state as they are, the
 * way a real server outlives a killed app.
 */
#include "support/PlayerDataEnvironment.h"

#include <stdexcept>

#include "game/Common/Resources/ResourceManager.h"
#include "game/Services/BatchRequestService.h"
#include "game/Services/DataService.h"
#include "game/Services/Locale.h"
#include "game/Services/NotificationService.h"
#include "game/Services/ServerService.h"
#include "game/Services/StorageService.h"
#include "game/Services/kontagent/KontagentService.h"
#include "game/Services/utils/HTTPDigestAuth.h"
#include "platform/native/AndroidBilling.h"
#include "platform/native/IOSStore.h"
#include "platform/native/KindleStore.h"
#include "platform/native/LocalNotifier.h"
#include "platform/net/HttpLoader.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Settings.h"
#include "platform/runtime/Timer.h"
#include "platform/storage/LocalStorage.h"
#include "support/GameAssets.h"

namespace tozzle::test {

PlayerDataEnvironment::PlayerDataEnvironment() {
    resetServices();
    loadTexts();
}

PlayerDataEnvironment::~PlayerDataEnvironment() {
    resetServices();
    Locale::reset();
    ResourceManager::reset();
    // state is declared after server and is therefore destroyed first, so serving has to end here,
    // while the state that was installed into the server still exists.
    server.stop();
}

void PlayerDataEnvironment::loadTexts() {
    if (!loadBundleTexts()) throw std::runtime_error("the bundle's texts did not load");
}

void PlayerDataEnvironment::resetServices() {
    BatchRequestService::reset();
    DataService::reset();
    ServerService::reset();
    StorageService::reset();
    KontagentService::reset();
    HTTPDigestAuth::resetShared();
    NotificationService::reset();
    platform::LocalNotifier::reset();
}

void PlayerDataEnvironment::startServer() {
    // The resources go in before the server starts, so that even the first request finds them.
    state.install(server);
    server.start();
    server.useInGame();
    ServerService::reset();   // made again from the settings the server put in place
}

void PlayerDataEnvironment::restart() {
    platform::HttpLoader::resetShared();   // requests under way die with the process
    resetServices();
    platform::AndroidBilling::reset();     // so do the stores' stand-ins; their sales stay on disk
    platform::IOSStore::reset();
    platform::KindleStore::reset();
    platform::LocalStorage::reset();       // closes the database without flushing
    platform::Clock::instance().advance(1000);   // the new process starts a moment later
}

void PlayerDataEnvironment::advance(std::int64_t ms) {
    // The clock moves first, because the timers are judged by the time it shows when they are
    // updated.
    platform::Clock::instance().advance(ms);
    platform::Timer::updateAll();
}

void PlayerDataEnvironment::setRequestTimeout(int seconds) {
    platform::Settings::instance().network.requestTimeoutSeconds = seconds;
}

}  // namespace tozzle::test
