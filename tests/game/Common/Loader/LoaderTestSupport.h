#pragma once
// Shared by the URL loader tests: a loopback server, the log, events recorded by type, gates
// that hold a reply until the test lets it go, and the runtime's timers stepped by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/Common/Loader/Asset.h"
#include "game/Common/Loader/AssetsLoader.h"
#include "game/com/Log.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Timer.h"
#include "support/GameTestEnvironment.h"
#include "support/LoopbackServer.h"

namespace loadertest {

using testsupport::LoopbackServer;
using testsupport::ReceivedRequest;
using testsupport::Reply;
using tozzle::Asset;
using tozzle::AssetsLoader;

// Holds the replies of a route until opened (or a generous limit passes, so a broken test
// cannot hang the server).
struct Gate {
    std::atomic<bool> open{false};
    void wait() const {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!open && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

// The event types a dispatcher sent, in order.
struct EventLog {
    std::vector<std::string> types;
    std::vector<std::any> data;
    void listen(platform::EventDispatcher& d) {
        for (const char* type : {Asset::COMPLETE, Asset::IO_ERROR, Asset::SECURITY_ERROR, Asset::PROGRESS, Asset::INIT})
            handles.push_back(d.addEventListener(type, [this](platform::Event& e) {
                types.push_back(e.type());
                data.push_back(e.data());
            }));
    }
    int count(const std::string& type) const { return static_cast<int>(std::count(types.begin(), types.end(), type)); }
    std::vector<std::string> without(const std::string& type) const {
        std::vector<std::string> out;
        for (const auto& t : types)
            if (t != type) out.push_back(t);
        return out;
    }
    std::vector<platform::ListenerHandle> handles;
};

class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        tozzle::Log::init();
        server.start();
    }
    void TearDown() override {
        AssetsLoader::reset();
        for (auto& [name, gate] : gates) gate->open = true;
        server.stop();
    }

    Gate& gate(const std::string& name) {
        auto& g = gates[name];
        if (!g) g = std::make_unique<Gate>();
        return *g;
    }
    // Replies `body` once the gate of that name opens.
    void onGated(const std::string& path, const std::string& gateName, std::string body = "ok") {
        Gate* g = &gate(gateName);
        server.on("GET", path, [g, body](const ReceivedRequest&, Reply& r) {
            g->wait();
            r.body = body;
        });
    }
    std::size_t requestsTo(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& r : server.requests()) n += r.path == path;
        return n;
    }
    std::vector<std::string> requestPaths() const {
        std::vector<std::string> paths;
        for (const auto& r : server.requests()) paths.push_back(r.path);
        return paths;
    }
    static bool pumpUntil(const std::function<bool()>& done) { return tozzle::test::GameTestEnvironment::pumpUntil(done); }
    // Moves the application clock and fires the runtime timers that fell due.
    static void step(std::int64_t ms) {
        platform::Clock::instance().advance(ms);
        platform::Timer::updateAll();
    }
    std::shared_ptr<Asset> asset(const std::string& key, const std::string& path, const char* type = Asset::TYPE_TEXT,
                                 int priority = 0, bool critical = true) {
        return std::make_shared<Asset>(key, server.url(path), type, priority, critical);
    }
    std::string log() const { return env.readStorageFile("log.txt"); }

    tozzle::test::GameTestEnvironment env;
    LoopbackServer server;
    std::map<std::string, std::unique_ptr<Gate>> gates;
};

using tozzle::test::readFile;

}  // namespace loadertest
