#pragma once
// A level screen on a headless engine whose root is the game's Main, as on the device: the
// board in a sprite of its own on the gameplay layer, its HUD layers around it, the level
// screen's art loaded from the shipped bundle, the random source seeded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "game/ActionsFlow.h"
#include "game/GamePlay/Board/BoardFixture.h"
#include "game/Common/Resources/ResourceManager.h"
#include "game/Common/Utils/MathUtils.h"
#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Elements/ItemSample.h"
#include "game/GamePlay/Grid.h"
#include "game/GamePlay/GridData.h"
#include "game/Main.h"
#include "game/Services/SoundService.h"
#include "game/Map/MapManager.h"
#include "platform/display/Juggler.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/ViewMode.h"
#include "support/GameTestEnvironment.h"
#include "support/HeadlessHarness.h"

namespace screentest {

class ScreenTest : public ::testing::Test {
protected:
    void TearDown() override { resetWorld(); }

    void resetWorld() {
        leave();
        harness.reset();
        tozzle::Main::reset();
        tozzle::MapManager::reset();
        tozzle::ActionsFlow::reset();
        tozzle::SoundService::reset();
        tozzle::ResourceManager::reset();
    }

    // A stage of w x h whose root is Main; the view mode follows the stage's shape.
    void makeStage(int w, int h) {
        // Textures belong to the renderer they were made on: a new stage starts from nothing.
        resetWorld();
        harness = std::make_unique<platform::test::HeadlessHarness>(
            w, h, [] { return std::static_pointer_cast<platform::DisplayObject>(tozzle::Main::create()); });
        harness->stage().setViewMode(h > w ? platform::ViewMode::PORTRAIT : platform::ViewMode::LANDSCAPE);
        harness->step();  // the engine makes its context and the root on its first frame
        root = tozzle::Main::getInstance();
        ASSERT_NE(root->gamePlayLayer(), nullptr);
    }

    // Loads the board's and the level screen's atlases from the shipped bundle.
    void loadArt() {
        boardtest::enqueueBoardArt();
        for (const char* name : {"gm_0", "gm_1", "com_0", "pop_1", "pop_2"}) tozzle::test::enqueueBundleAtlas(name);
        ASSERT_TRUE(tozzle::test::loadQueuedAssets());
        auto& am = tozzle::ResourceManager::am();
        ASSERT_NE(am.getTexture("gm/star_empty", false), nullptr);
        ASSERT_NE(am.getTexture("item_1/item_1_1", false), nullptr);
    }

    // Starts a level as the scene flow does: the board is built (its HUD joins the root's
    // layers), then put in a fresh sprite on the gameplay layer.
    std::shared_ptr<tozzle::Grid> start(const std::string& xml, std::uint64_t seed = 7) {
        tozzle::MathUtils::setSeed(seed);
        doc.reset();
        EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
        grid = tozzle::Grid::getInstance();
        grid->initGrid(doc.document_element(), "map");
        holder = std::make_shared<platform::Sprite>();
        holder->addChild(grid);
        root->gamePlayLayer()->addChild(holder);
        return grid;
    }

    // Leaves the level as the scene flow does: the board is disposed, its sprite removed.
    void leave() {
        if (auto g = tozzle::Grid::currentInstance()) g->dispose();
        if (holder) holder->removeFromParent(true);
        holder.reset();
        grid.reset();
    }

    // Frames of clocks and enter-frame without drawing: only the screenshots need pixels.
    void frames(int n = 1, double seconds = 1.0 / 60) {
        for (int i = 0; i < n; ++i) harness->advance(seconds);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    tozzle::test::GameTestEnvironment env;
    std::unique_ptr<platform::test::HeadlessHarness> harness;
    std::shared_ptr<tozzle::Main> root;
    platform::SpritePtr holder;
    pugi::xml_document doc;
    std::shared_ptr<tozzle::Grid> grid;
};

}  // namespace screentest
