#pragma once
// Shared by the button, framed-picture and layout-aid tests: a fresh game environment, a
// headless engine, the small frame atlas of the fixtures in the resource manager, a
// metrics-only "tozzle_font" and the lines written to the debug console.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/Common/Resources/ResourceManager.h"
#include "platform/core/MainQueue.h"
#include "platform/core/PlatformLog.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "support/GameTestEnvironment.h"
#include "support/HeadlessHarness.h"

namespace utilstest {

inline std::string fixture(const std::string& name) { return std::string(TOZZLE_FIXTURES_DIR) + "/" + name; }

class UtilsTest : public ::testing::Test {
protected:
    static constexpr int kStageWidth = 128, kStageHeight = 96;

    void SetUp() override {
        harness = std::make_unique<platform::test::HeadlessHarness>(kStageWidth, kStageHeight);
        platform::PlatformLog::setSink([this](platform::PlatformLog::Level level, const std::string& text) {
            if (level == platform::PlatformLog::Level::Debug) console.push_back(text);
        });
        loadFrameAtlas();
        std::ifstream in(fixture("text/tiny.fnt"));
        const std::string descriptor((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        platform::TextField::registerBitmapFont(std::make_shared<platform::BitmapFont>(nullptr, descriptor),
                                                "tozzle_font");
    }
    void TearDown() override {
        platform::TextField::unregisterBitmapFont("tozzle_font");
        tozzle::ResourceManager::reset();
        platform::MainQueue::reset();
        platform::PlatformLog::setSink({});
        harness.reset();
    }

    platform::Stage& stage() { return harness->stage(); }
    tozzle::CustomAssetManager& am() { return tozzle::ResourceManager::am(); }
    int consoleCount(const std::string& line) const {
        int n = 0;
        for (const auto& l : console) n += l == line;
        return n;
    }

    tozzle::test::GameTestEnvironment env;
    std::unique_ptr<platform::test::HeadlessHarness> harness;
    std::vector<std::string> console;  // what the debug console got, in order

private:
    // The pieces "pop/pop_gr2", "pop/frame_path_rd", "pop/frame_path_black" and
    // "pop/frame_path_white" (see the fixture's own description).
    void loadFrameAtlas() {
        am().enqueue("frame_0", fixture("frame/frame_0.png"));
        am().enqueue("frame_0XML", fixture("frame/frame_0.xml"));
        bool done = false;
        am().loadQueue([&](double r) { done = r >= 1; });
        for (int i = 0; i < 200 && !done; ++i) platform::MainQueue::instance().drain();
        ASSERT_TRUE(done);
        ASSERT_NE(am().getTexture("pop/frame_path_rd"), nullptr);
    }
};

}  // namespace utilstest
