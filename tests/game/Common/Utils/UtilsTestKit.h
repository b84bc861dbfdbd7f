#pragma once
// Shared by the button, framed-picture and layout-aid tests: a fresh game environment, a
// headless engine, the small frame and button atlases of the fixtures in the resource
// manager, a metrics-only "tozzle_font", the lines written to the debug console and the
// sounds the buttons asked for.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/Common/Resources/ResourceManager.h"
#include "game/Common/Utils/ButtonSound.h"
#include "game/Services/SoundService.h"
#include "game/Services/utils/SoundEntry.h"
#include "platform/core/MainQueue.h"
#include "platform/core/PlatformLog.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/Touch.h"
#include "support/GameAssets.h"
#include "support/GameTestEnvironment.h"
#include "support/HeadlessHarness.h"

namespace utilstest {

inline std::string fixture(const std::string& name) { return std::string(TOZZLE_FIXTURES_DIR) + "/" + name; }

class UtilsTest : public ::testing::Test {
protected:
    static constexpr int kStageWidth = 320, kStageHeight = 240;

    void SetUp() override {
        harness = std::make_unique<platform::test::HeadlessHarness>(kStageWidth, kStageHeight);
        platform::PlatformLog::setSink([this](platform::PlatformLog::Level level, const std::string& text) {
            if (level == platform::PlatformLog::Level::Debug) console.push_back(text);
        });
        tozzle::ButtonSound::setPlayer([this](const tozzle::SoundEntry& e) { played.push_back(e); });
        loadAtlases();
        std::ifstream in(fixture("text/tiny.fnt"));
        const std::string descriptor((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        platform::TextField::registerBitmapFont(std::make_shared<platform::BitmapFont>(nullptr, descriptor),
                                                "tozzle_font");
    }
    void TearDown() override {
        tozzle::ButtonSound::setPlayer({});
        tozzle::SoundService::reset();
        platform::TextField::unregisterBitmapFont("tozzle_font");
        tozzle::ResourceManager::reset();
        platform::MainQueue::reset();
        platform::PlatformLog::setSink({});
        harness.reset();
    }

    platform::Stage& stage() { return harness->stage(); }
    // A solid texture of that size.
    static platform::TexturePtr solid(int width, int height, std::uint32_t rgb = 0x808080) {
        platform::Bitmap b;
        b.width = width;
        b.height = height;
        b.rgba.resize(static_cast<std::size_t>(width) * height * 4);
        for (std::size_t i = 0; i < b.rgba.size(); i += 4) {
            b.rgba[i] = std::uint8_t(rgb >> 16);
            b.rgba[i + 1] = std::uint8_t(rgb >> 8);
            b.rgba[i + 2] = std::uint8_t(rgb);
            b.rgba[i + 3] = 255;
        }
        return platform::Texture::fromBitmap(b);
    }
    // One touch, each phase followed by a frame.
    void touch(platform::TouchPhase phase, double x, double y, int id = 0) {
        harness->touch(id, phase, x, y);
        harness->step();
    }
    tozzle::CustomAssetManager& am() { return tozzle::ResourceManager::am(); }
    int consoleCount(const std::string& line) const {
        int n = 0;
        for (const auto& l : console) n += l == line;
        return n;
    }

    tozzle::test::GameTestEnvironment env;
    std::unique_ptr<platform::test::HeadlessHarness> harness;
    std::vector<std::string> console;        // what the debug console got, in order
    std::vector<tozzle::SoundEntry> played;  // the buttons' sounds, in order

private:
    // The pieces "pop/pop_gr2", "pop/frame_path_rd", "pop/frame_path_black" and
    // "pop/frame_path_white", and "pop/btn_2" (see the fixtures' own descriptions).
    void loadAtlases() {
        am().enqueue("frame_0", fixture("frame/frame_0.png"));
        am().enqueue("frame_0XML", fixture("frame/frame_0.xml"));
        am().enqueue("buttons_0", fixture("buttons/buttons_0.png"));
        am().enqueue("buttons_0XML", fixture("buttons/buttons_0.xml"));
        ASSERT_TRUE(tozzle::test::loadQueuedAssets());
        ASSERT_NE(am().getTexture("pop/frame_path_rd"), nullptr);
        ASSERT_NE(am().getTexture("pop/btn_2"), nullptr);
    }
};

}  // namespace utilstest
