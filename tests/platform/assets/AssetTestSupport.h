#pragma once
// Shared by the asset manager tests: a headless render backend and an open sound system
// (both needed to make textures and decode sounds), fixture paths, and frame stepping.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AssetManager.h"
#include "platform/audio/SoundSystem.h"
#include "platform/core/MainQueue.h"
#include "platform/render/SoftwareRenderBackend.h"

namespace assettest {

inline std::string fixture(const std::string& name) { return std::string(TOZZLE_FIXTURES_DIR) + "/assets/" + name; }
inline std::string soundFixture() { return std::string(TOZZLE_FIXTURES_DIR) + "/audio/tone_300ms.mp3"; }

// Every report a load made, and its errors.
struct LoadRecord {
    std::vector<double> ratios;
    std::vector<platform::AssetManager::LoadError> errors;
    bool done() const { return !ratios.empty() && ratios.back() >= 1.0; }
    void start(platform::AssetManager& assets) {
        assets.loadQueue([this](double r) { ratios.push_back(r); },
                         [this](const platform::AssetManager::LoadError& e) { errors.push_back(e); });
    }
};

class AssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        platform::MainQueue::reset();
        backend = platform::SoftwareRenderBackend::createHeadless(32, 32);
        ASSERT_NE(backend, nullptr);
        ASSERT_TRUE(platform::SoundSystem::getInstance().open());
    }
    void TearDown() override {
        assets.reset();
        platform::MainQueue::reset();
        platform::SoundSystem::getInstance().close();
        backend.reset();
    }
    // Runs frames (queue drains) until the record is done; false after a generous number.
    bool runFrames(const LoadRecord& record, int limit = 200) {
        for (int i = 0; i < limit && !record.done(); ++i) platform::MainQueue::instance().drain();
        return record.done();
    }
    // Loads what is queued to the end.
    LoadRecord loadAll() {
        LoadRecord record;
        record.start(*assets);
        EXPECT_TRUE(runFrames(record));
        return record;
    }

    std::shared_ptr<platform::SoftwareRenderBackend> backend;
    std::unique_ptr<platform::AssetManager> assets = std::make_unique<platform::AssetManager>();
};

}  // namespace assettest
