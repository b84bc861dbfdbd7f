// The board's heaviest frames and the level file's parsing.
//
// - BM_BoardFrameEveryCellRefilling: a 12-row board whose every movable item was taken off,
//   measured at the frame of its refill in which the most items fall at once: the fall
//   tweens, the refill pass over the cells still empty, the stone shadows and the drawing.
//   Measured with and without drawing (the software rasteriser dominates the drawn frame).
// - BM_BoardFirstFrameAfterClearing: the frame right after every item left the board: every
//   cell empty, the refill pass visits all of them and the top row makes new items.
// - BM_ParseLevelFile60: a 60-level file parsed into 60 level models, as the level entry popup
//   and the loading screen do for one level each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "game/Common/Resources/ResourceManager.h"
#include "game/Common/Utils/MathUtils.h"
#include "game/GamePlay/Elements/GridElement.h"
#include "game/GamePlay/Elements/ItemSample.h"
#include "game/GamePlay/Grid.h"
#include "game/GamePlay/GridData.h"
#include "platform/core/MainQueue.h"
#include "platform/display/Engine.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/render/SoftwareRenderBackend.h"
#include "platform/runtime/AppDirectory.h"

using namespace tozzle;

namespace {

constexpr int kRows = 12;

// A level of `rows` rows with walls, ice, boxes, grass and cans among random colours.
std::string levelXml(int id, int rows) {
    std::ostringstream cells;
    for (int i = 0; i < rows * 8; ++i) {
        if (i) cells << "|\n";
        const int k = (i * 37 + id * 11) % 50;
        if (k == 0 && i >= 8) cells << "1,1003";
        else if (k == 1) cells << "1,*:i";
        else if (k == 2) cells << "1,1004:b2";
        else if (k == 3) cells << "2,*";
        else if (k == 4) cells << "1,3:k";
        else if (k == 5 && id % 4 == 0 && i % 8 == 7) cells << "0,*";
        else cells << "1,*";
    }
    std::ostringstream out;
    out << "<level id=\"" << id << "\" moves=\"" << 15 + id % 20 << "\" scores=\"1000:2000:3000\" items=\"1:2:3:4:5\""
        << " coins=\"100:200:300:122\" tutorial=\"\" keys=\"" << (id % 7 == 0 ? 2 : 0) << "\" ceil_2=\"3\""
        << " bst=\"bst_crossblaster:bst_colorbomb:bst_5moves\">" << cells.str() << "</level>";
    return out.str();
}

std::string levelFile60() {
    std::string file = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<levels>\n";
    for (int id = 1; id <= 60; ++id) file += levelXml(id, id % 5 ? 9 : 12) + "\n";
    return file + "</levels>\n";
}

// The shipped board art, when a bundle folder is found beside the program or its build folder.
bool loadBoardArt() {
    const auto base = platform::AppDirectory::path();
    for (const auto& bundle : {base / "bundle", base.parent_path() / "bundle", std::filesystem::path("bundle")}) {
        const auto dir = bundle / "assets" / "game_play";
        if (!std::filesystem::exists(dir / "group_0_SD.png")) continue;
        auto& am = ResourceManager::am();
        for (std::string name : {"game_play_0", "group_0", "group_1", "group_2"}) {
            am.enqueue(name, (dir / (name + "_SD.png")).string());
            am.enqueue(name + "XML", (dir / (name + "_SD.xml")).string());
        }
        bool done = false;
        am.loadQueue([&](double r) { done = r >= 1; });
        for (int i = 0; i < 1000 && !done; ++i) platform::MainQueue::instance().drain();
        return done && am.getTexture("item_1/item_1_1", false);
    }
    return false;
}

struct Board {
    std::shared_ptr<platform::SoftwareRenderBackend> backend;
    std::unique_ptr<platform::Engine> engine;
    pugi::xml_document doc;
    std::shared_ptr<Grid> grid;
    bool art = false;
    int peakFrame = 1;

    Board() {
        backend = platform::SoftwareRenderBackend::createHeadless(1024, 768);
        backend->makeCurrent();
        engine = std::make_unique<platform::Engine>(nullptr, backend.get(), platform::Rectangle{0, 0, 1024, 768});
        engine->start();
        engine->nextFrame(0);
        art = loadBoardArt();
        MathUtils::setSeed(5);
        doc.load_string(levelXml(5, kRows).c_str());
        grid = Grid::getInstance();
        grid->initGrid(doc.document_element());
        auto holder = std::make_shared<platform::Sprite>();
        holder->addChild(grid);
        engine->stage().addChild(holder);
        rest();
        // The frame of a full refill in which the most items fall.
        clearAll();
        int most = 0;
        for (int f = 1; f <= 120; ++f) {
            engine->advanceTime(1.0 / 60);
            if (falling() > most) {
                most = falling();
                peakFrame = f;
            }
        }
        rest();
    }
    void rest() {
        for (int i = 0; i < 600; ++i) engine->advanceTime(1.0 / 60);  // scrolled, refilled, still
    }
    ~Board() {
        grid->dispose();
        ResourceManager::reset();
        engine.reset();
    }
    void clearAll() {
        for (auto& cell : grid->gridCeils) {
            auto item = cell->Item();
            if (!item || !item->itemModification.empty()) continue;  // fixed items stay, as in play
            cell->setItem(nullptr);
            item->removeFromParent(true);
        }
    }
    int falling() const {
        int n = 0;
        for (auto& cell : grid->gridCeils) n += cell->Item() && cell->Item()->onTweenDown;
        return n;
    }
};

Board& board() {
    static Board b;
    return b;
}

void BM_BoardFrameEveryCellRefilling(benchmark::State& state) {
    Board& b = board();
    const bool draw = state.range(0) != 0;
    int fallingSeen = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.rest();
        b.clearAll();
        for (int f = 1; f < b.peakFrame; ++f) b.engine->advanceTime(1.0 / 60);
        state.ResumeTiming();
        if (draw) b.engine->nextFrame(1.0 / 60);
        else b.engine->advanceTime(1.0 / 60);
        state.PauseTiming();
        fallingSeen = b.falling();
        state.ResumeTiming();
    }
    state.counters["falling_items"] = fallingSeen;
    state.counters["frame"] = b.peakFrame;
    state.counters["art"] = b.art;
    state.SetLabel(draw ? "with drawing" : "logic only");
}
BENCHMARK(BM_BoardFrameEveryCellRefilling)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BoardFirstFrameAfterClearing(benchmark::State& state) {
    Board& b = board();
    for (auto _ : state) {
        state.PauseTiming();
        b.rest();
        b.clearAll();
        state.ResumeTiming();
        b.engine->advanceTime(1.0 / 60);
    }
}
BENCHMARK(BM_BoardFirstFrameAfterClearing)->Unit(benchmark::kMicrosecond);

void BM_ParseLevelFile60(benchmark::State& state) {
    const std::string file = levelFile60();
    std::size_t cells = 0;
    for (auto _ : state) {
        pugi::xml_document doc;
        doc.load_buffer(file.data(), file.size());
        cells = 0;
        for (pugi::xml_node level : doc.document_element().children("level")) {
            GridData data;
            data.init(level);
            cells += data.cellsData.size();
        }
        benchmark::DoNotOptimize(cells);
    }
    state.counters["cells"] = static_cast<double>(cells);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(BM_ParseLevelFile60)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
