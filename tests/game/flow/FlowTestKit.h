#pragma once
// The whole application started from its entry on a headless display, talking to the
// loopback game server, with a frame loop the test drives the way the desktop device does:
// the application clock stands still unless a test moves it, so a step that waits for its
// time-out only moves on when the test says so.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/ActionsFlow.h"
#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Popups/ConnectFailedNotification.h"
#include "game/Common/Popups/PopupsManager.h"
#include "game/Common/Resources/ResourceManager.h"
#include "game/Common/analytics/TozzleAnalytics.h"
#include "game/Main.h"
#include "game/Map/MapManager.h"
#include "game/MobileStarter.h"
#include "game/Services/ConfigService.h"
#include "game/Services/FacebookService.h"
#include "game/Services/Locale.h"
#include "game/Services/NetMonitorService.h"
#include "game/Services/PictureService.h"
#include "game/Services/SoundService.h"
#include "game/Services/UpdateService.h"
#include "game/Services/kontagent/KontagentService.h"
#include "game/Ui/map/SideBarControl.h"
#include "game/Ui/map/SplashMenu.h"
#include "platform/core/MainQueue.h"
#include "platform/display/Engine.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchProcessor.h"
#include "platform/native/KontagentExtension.h"
#include "platform/native/SessionAnalyticsExtension.h"
#include "platform/native/SocialNetwork.h"
#include "platform/net/HttpLoader.h"
#include "platform/render/Screenshot.h"
#include "platform/render/SoftwareRenderBackend.h"
#include "platform/runtime/AppDirectory.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DeviceProfile.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Settings.h"
#include "platform/runtime/Timer.h"
#include "support/LoopbackServer.h"
#include "support/PlayerDataEnvironment.h"

namespace tozzle::test {

inline nlohmann::json forcedPromo(const std::string& platformName, const std::string& version) {
    return {{"class", {"promo"}},
            {"properties", {{"title", "AppUpdate"}, {"update", "forced"}, {"platform", platformName}, {"version", version}}}};
}

class FlowTest : public ::testing::Test {
protected:
    static constexpr int WIDTH = 1024, HEIGHT = 768;
    static constexpr const char* OFFLINE_PROBE = "http://127.0.0.1:9/";  // nothing listens there
    static constexpr const char* STORE_PAGE = "https://apps.example.com/tozzlemoor";

    FlowTest() {
        resetFlow();
        platform::AppDirectory::setPath(std::filesystem::path(TOZZLE_BUNDLE_DIR).parent_path());
        auto& settings = platform::Settings::instance();
        settings.eventAnalytics.iosApiKey = "0123456789abcdef0123456789abcdef";
        settings.sessionAnalytics.iosKey = "IOSKEY0000AAAA111122";
        settings.store.iosUrl = STORE_PAGE;
        env.useDevice("ios");
        platform::Runtime::instance().configure(platform::DeviceProfile::byName("ios"), {WIDTH, HEIGHT});
    }
    ~FlowTest() override {
        starter.reset();
        probe.stop();
        resetFlow();
        platform::AppDirectory::reset();
    }

    static void resetFlow() {
        Main::reset();
        MapManager::reset();
        ActionsFlow::reset();
        ConnectFailedNotification::reset();
        PopupsManager::reset();
        PictureService::reset();
        KontagentService::reset();
        TozzleAnalytics::reset();
        NetMonitorService::reset();
        NetMonitorService::setProbeAddress("");
        ConfigService::reset();
        UpdateService::reset();
        FacebookService::reset();
        SoundService::reset();
        Locale::reset();
        ResourceManager::reset();
        platform::KontagentExtension::reset();
        platform::SessionAnalyticsExtension::reset();
        platform::SocialNetwork::reset();
    }

    // The game server up (and reachable for the network check), or down.
    // The network check's address answers while the server is up.
    void serverUp() {
        env.startServer();
        probe.on("GET", "/", [](const testsupport::ReceivedRequest&, testsupport::Reply& r) { r.status = 200; });
        probe.start();
        NetMonitorService::setProbeAddress(probe.url("/"));
    }
    void serverDown() {
        env.startServer();
        env.server.stop();
        NetMonitorService::setProbeAddress(OFFLINE_PROBE);
    }
    // Starts the application with the server up or down and runs it until the splash shows.
    void startWithServer(bool up) {
        up ? serverUp() : serverDown();
        start();
        ASSERT_TRUE(runUntil([&] { return splashUp(); }));
    }
    // Requests of a resource that passed the digest check.
    std::size_t authenticated(const std::string& method, const std::string& resource) const {
        std::size_t n = 0;
        for (const auto& r : env.server.requests(method, resource)) n += r.authenticated && !r.challenged;
        return n;
    }
    void replyPromo(const nlohmann::json& items) {
        env.server.reply("GET", "promo", testsupport::GameReply::properties(items));
    }

    // The device's screen, before start().
    static void useScreen(int width, int height) {
        platform::Runtime::instance().configure(platform::DeviceProfile::byName("ios"), {width, height});
    }
    // A memory surface the size of the screen, on which textures are made.
    static std::shared_ptr<platform::SoftwareRenderBackend> headless() {
        auto made = platform::SoftwareRenderBackend::createHeadless(WIDTH, HEIGHT);
        if (made) made->makeCurrent();
        return made;
    }
    // Starts the application; it draws its frames into the surface only when `draws` is set
    // (the software renderer cannot draw a turned display into the unturned surface).
    void start() {
        if (!backend) backend = headless();
        ASSERT_TRUE(backend);
        backend->makeCurrent();
        starter = std::make_unique<MobileStarter>(draws ? backend.get() : nullptr);
        starter->start();
    }

    // One frame of the desktop loop; `drainQueue` false: loads and native answers stay put.
    void frame(bool drainQueue = true) {
        if (drainQueue) platform::MainQueue::instance().drain();
        platform::Timer::updateAll();
        platform::HttpLoader::shared().poll();
        starter->engine().nextFrame(1.0 / 60);
        if (onFrame) onFrame();
    }
    // Frames until `done` holds; false when 30 s of real time pass first. The limit only
    // keeps a broken test from hanging, so it is generous for a loaded machine.
    bool runUntil(const std::function<bool()>& done, bool drainQueue = true) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frame(drainQueue);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // The application clock moves on by the settings' network time-out.
    void passTimeOut() {
        platform::Clock::instance().advance(std::int64_t(platform::Settings::instance().network.requestTimeoutSeconds) * 1000);
    }

    bool splashUp() { return ActionsFlow::getInstance().splashMenu() != nullptr; }
    bool loadingScreenUp() { return Main::getInstance()->preloaderLayer()->numChildren() > 0; }

    void tap(double x, double y) {
        auto& touches = starter->engine().touchProcessor();
        touches.enqueue(0, platform::TouchPhase::Began, x, y);
        frame();
        touches.enqueue(0, platform::TouchPhase::Ended, x, y);
        frame();
    }
    // A tap at the centre of a display object.
    void tapOn(const platform::DisplayObject& object) {
        auto at = centreOf(object);
        tap(at.x, at.y);
    }
    // The centre of a display object in stage coordinates.
    static platform::Point centreOf(const platform::DisplayObject& object) {
        auto b = object.getBounds(nullptr);
        return {b.x + b.width / 2, b.y + b.height / 2};
    }

    // The analytics events sent: name and st1.
    static std::vector<std::pair<std::string, std::string>> analyticsEvents() {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& args : platform::KontagentExtension::instance()->argsOf("customEvent"))
            out.emplace_back(args[0].get<std::string>(), args[1].get<std::string>());
        return out;
    }
    static std::vector<std::string> sessionCalls() {
        std::vector<std::string> out;
        for (const auto& call : platform::SessionAnalyticsExtension::instance()->calls()) out.push_back(call.operation);
        return out;
    }
    // The log lines written so far.
    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        std::string text = env.readStorageFile("log.txt"), line;
        for (char c : text) {
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        return lines;
    }
    bool logHas(const std::string& line) const {
        for (const auto& l : logLines())
            if (l == line) return true;
        return false;
    }

    // Saves what the display shows when TOZZLE_SCREENSHOT_DIR names a folder.
    void saveScreenshot(const std::string& name) {
        const char* dir = std::getenv("TOZZLE_SCREENSHOT_DIR");
        if (!dir || !*dir) return;
        ASSERT_TRUE(draws);
        starter->engine().render();
        EXPECT_TRUE(platform::Screenshot::save(*backend, (std::filesystem::path(dir) / name).string()));
    }

    PlayerDataEnvironment env;
    testsupport::LoopbackServer probe;
    std::shared_ptr<platform::SoftwareRenderBackend> backend;
    std::unique_ptr<MobileStarter> starter;
    std::function<void()> onFrame;
    bool draws = false;
};

}  // namespace tozzle::test
