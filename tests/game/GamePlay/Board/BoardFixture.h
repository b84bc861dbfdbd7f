#pragma once
// A running board on a headless engine: a level written as rows of cell codes is started
// on the stage in a sprite of its own, as the scene flow does, with the random source seeded.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "game/ActionsFlow.h"
#include "game/Common/Resources/ResourceManager.h"
#include "game/Common/Utils/MathUtils.h"
#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Elements/ItemSample.h"
#include "game/GamePlay/Grid.h"
#include "game/GamePlay/GridData.h"
#include "game/Services/SoundService.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "support/GameAssets.h"
#include "support/GameTestEnvironment.h"
#include "support/HeadlessHarness.h"

namespace boardtest {

// A level element: attributes as written, the rows joined into the cell list.
inline std::string levelXml(const std::vector<std::string>& rows, const std::string& attributes = "") {
    std::string cells;
    for (const auto& row : rows) {
        std::istringstream in(row);
        for (std::string code; in >> code;) cells += (cells.empty() ? "" : "|") + code;
    }
    const std::string attrs = attributes.empty() ? R"(id="1" moves="20" scores="100:200:300" items="1:2:3")" : attributes;
    return "<level " + attrs + ">" + cells + "</level>";
}

// The test file of sixty shipped levels.
inline const std::string kLevels60 = std::string(TOZZLE_FIXTURES_DIR) + "/gameplay/levels_60.xml";

// The level element with that id, picked as the scene flow picks it: among the root's
// level children, the one whose id reads as the level number.
inline std::string levelFromFile(const std::string& path, int id) {
    pugi::xml_document file;
    EXPECT_TRUE(file.load_file(path.c_str())) << path;
    for (pugi::xml_node level : file.document_element().children("level")) {
        if (std::string(level.attribute("id").value()) != std::to_string(id)) continue;
        pugi::xml_document copy;
        copy.append_copy(level);
        std::ostringstream out;
        copy.save(out, "", pugi::format_raw);
        return out.str();
    }
    ADD_FAILURE() << "no level " << id;
    return "";
}

// Queues the board's atlases from the shipped bundle.
inline void enqueueBoardArt() {
    for (const char* name : {"game_play_0", "group_0", "group_1", "group_2"})
        tozzle::test::enqueueBundleAtlas(std::string("game_play/") + name);
}

// n rows of plain cells with the given colour code.
inline std::vector<std::string> plainRows(int n, const std::string& code = "1,*") {
    std::string row;
    for (int i = 0; i < 8; ++i) row += (i ? " " : "") + code;
    return std::vector<std::string>(n, row);
}

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override { makeStage(1024, 768); }

    void TearDown() override {
        if (auto grid = tozzle::Grid::currentInstance()) grid->dispose();
        if (holder) holder->removeFromParent(true);
        holder.reset();
        tozzle::ActionsFlow::reset();
        tozzle::SoundService::reset();
        tozzle::ResourceManager::reset();
        harness.reset();
    }

    void makeStage(int w, int h) {
        if (auto grid = tozzle::Grid::currentInstance()) grid->dispose();
        holder.reset();
        harness = std::make_unique<platform::test::HeadlessHarness>(w, h);
    }

    // Starts a level; the board joins the stage (and is laid out) unless told otherwise.
    std::shared_ptr<tozzle::Grid> start(const std::string& xml, std::uint64_t seed = 7, bool onStage = true) {
        tozzle::MathUtils::setSeed(seed);
        doc.reset();
        EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
        grid = tozzle::Grid::getInstance();
        grid->initGrid(doc.document_element(), "map");
        holder = std::make_shared<platform::Sprite>();
        holder->addChild(grid);
        if (onStage) harness->stage().addChild(holder);
        return grid;
    }

    // Loads the board's atlases from the shipped bundle.
    void loadBoardArt() {
        enqueueBoardArt();
        ASSERT_TRUE(tozzle::test::loadQueuedAssets());
        ASSERT_NE(tozzle::ResourceManager::am().getTexture("item_1/item_1_1", false), nullptr);
    }

    tozzle::GridElement* cell(int index) const { return grid->gridCeils.at(index).get(); }
    tozzle::ItemSample* item(int index) const { return cell(index)->Item().get(); }
    int typeAt(int index) const { return item(index) ? item(index)->itemType : 0; }

    // Takes the item of a cell off the board, as a removal does.
    void clear(int index) {
        auto it = cell(index)->Item();
        if (!it) return;
        cell(index)->setItem(nullptr);
        it->removeFromParent(true);
    }

    void frames(int n = 1) { harness->step(n); }

    // Steps until every playable cell is filled, nothing falls and the board stands still.
    bool settle(int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (still()) return true;
            frames();
        }
        return still();
    }
    bool still() const {
        for (const auto& c : grid->gridCeils)
            if (c->isPlayable() && !c->Item()) return false;
        return grid->ifStageStable() && !grid->gridTween && grid->y() == grid->finalGridY;
    }

    tozzle::test::GameTestEnvironment env;
    std::unique_ptr<platform::test::HeadlessHarness> harness;
    platform::SpritePtr holder;
    pugi::xml_document doc;
    std::shared_ptr<tozzle::Grid> grid;
};

}  // namespace boardtest
