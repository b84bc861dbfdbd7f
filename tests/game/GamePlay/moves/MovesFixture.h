#pragma once
// A running board with its art, driven by touches: chains are fed as a finger drawn through
// cell centres on the stage, and frames are stepped until the move is resolved and the
// board is at rest again.
#include <memory>
#include <set>
#include <vector>

#include "game/GamePlay/Actions/Destroy.h"
#include "game/GamePlay/Board/BoardFixture.h"
#include "game/GamePlay/ItemSelector.h"
#include "game/GamePlay/ItemsCons.h"
#include "game/GamePlay/RemoveManager.h"

namespace movestest {

class MovesTest : public boardtest::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        loadBoardArt();
    }

    // Starts a level of these rows (a running one is disposed first) and brings it to rest.
    std::shared_ptr<tozzle::Grid> startRows(const std::vector<std::string>& rows, const std::string& attrs = "",
                                            std::uint64_t seed = 7) {
        if (auto running = tozzle::Grid::currentInstance()) running->dispose();
        if (holder) holder->removeFromParent(true);
        auto g = start(boardtest::levelXml(rows, attrs), seed);
        EXPECT_TRUE(settle());
        return g;
    }

    platform::Point centreOnStage(int index) const {
        const double h = grid->gridCeilSize / 2;
        return grid->localToGlobal({cell(index)->_xTexture + h, cell(index)->_yTexture + h});
    }
    platform::Point centreOnBoard(int index) const {
        const double h = grid->gridCeilSize / 2;
        return {cell(index)->_xTexture + h, cell(index)->_yTexture + h};
    }

    // A finger down on the first cell, through the others, and up, a frame after each.
    void drag(const std::vector<int>& cells, bool release = true) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const auto p = centreOnStage(cells[i]);
            harness->touch(0, i == 0 ? platform::TouchPhase::Began : platform::TouchPhase::Moved, p.x, p.y);
            frames();
        }
        if (!release) return;
        const auto p = centreOnStage(cells.back());
        harness->touch(0, platform::TouchPhase::Ended, p.x, p.y);
        frames();
    }

    // Drawing steps straight on the board, without touches or release.
    void draw(const std::vector<int>& cells) {
        for (int index : cells) grid->beginSelect(centreOnBoard(index));
    }
    std::vector<int> chain() const {
        std::vector<int> out;
        for (auto* c : tozzle::RemoveManager::getInstance().getAll()) out.push_back(c->_id);
        return out;
    }

    // Until no effect runs, no released chain waits, nothing falls or transforms, and the
    // effects layer is empty.
    bool rest(int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (atRest()) return true;
            frames();
        }
        return atRest();
    }
    bool atRest() const {
        if (tozzle::ItemSelector::isBusy() || !still() || grid->sfxLayer->numChildren() > 0) return false;
        for (const auto& c : grid->gridCeils)
            if (c->Item() && (c->Item()->onTransform || !c->Item()->visible())) return false;
        return true;
    }

    void setBlaster(int index, const std::string& kind) {
        item(index)->blaster = kind;
        item(index)->updateItemSkin();
    }

    // The items on the board now, to learn after a move which of them went.
    std::vector<std::weak_ptr<tozzle::ItemSample>> snapshot() const {
        std::vector<std::weak_ptr<tozzle::ItemSample>> out;
        for (const auto& c : grid->gridCeils) out.push_back(c->Item());
        return out;
    }
    // The cells (by index at snapshot time) whose items are gone.
    static std::set<int> removed(const std::vector<std::weak_ptr<tozzle::ItemSample>>& before) {
        std::set<int> out;
        for (std::size_t i = 0; i < before.size(); ++i)
            if (before[i].expired()) out.insert(static_cast<int>(i));
        return out;
    }
    // Cells of the snapshot that held an item, without those that went.
    static std::set<int> present(const std::vector<std::weak_ptr<tozzle::ItemSample>>& before) {
        std::set<int> out;
        for (std::size_t i = 0; i < before.size(); ++i)
            if (!before[i].expired()) out.insert(static_cast<int>(i));
        return out;
    }

    int points() const { return grid->gridData->points(); }
    int moves() const { return grid->gridData->moves(); }
};

// A level of three colours whose star scores no move reaches.
inline const char* const kAttrs = R"(id="1" moves="20" scores="100000:200000:300000" items="1:2:3")";
// Rows of colours 2 and 3 in turn, the second shifted by a cell against the first.
inline const std::string kTop0 = "1,2 1,3 1,2 1,3 1,2 1,3 1,2 1,3";
inline const std::string kTop1 = "1,3 1,2 1,3 1,2 1,3 1,2 1,3 1,2";

// n rows of one colour code; `row` gives the codes of a row to put in place of row r.
inline std::vector<std::string> rowsOf(int n, const std::string& code) { return boardtest::plainRows(n, code); }

}  // namespace movestest
