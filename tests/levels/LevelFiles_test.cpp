// The shipped level files, checked by the level checker on the game's own board: every level
// parses, every cell can be fed, every goal can be reached, every tutorial step fits its
// board, and the bot wins each level at least once. The checker itself is shown to catch
// each kind of unfit level.
//
// The checker is the level_check tool's own code, compiled into this test.
#include "../../tools/level_check/BoardRunner.cpp"
#include "../../tools/level_check/ChainBot.cpp"
#include "../../tools/level_check/LevelChecker.cpp"
#include "../../tools/level_check/TutorialSteps.cpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using levelcheck::CheckOptions;
using levelcheck::LevelChecker;
using levelcheck::LevelReport;

namespace {

CheckOptions options(int plays) {
    CheckOptions o;
    o.plays = plays;
    o.playOut = false;
    o.seed = 3;
    o.bundleDir = TOZZLE_BUNDLE_DIR;
    return o;
}

// A level element from rows of 8 cell codes separated by blanks.
std::string level(const std::vector<std::string>& rows, const std::string& attrs) {
    std::string cells;
    for (const auto& row : rows) {
        std::string code;
        for (char c : row + " ") {
            if (c != ' ') {
                code += c;
                continue;
            }
            if (!code.empty()) cells += (cells.empty() ? "" : "|") + code;
            code.clear();
        }
    }
    return "<level id=\"1\" " + attrs + ">" + cells + "</level>";
}

std::vector<std::string> plain(int n) { return std::vector<std::string>(n, "1,* 1,* 1,* 1,* 1,* 1,* 1,* 1,*"); }

LevelReport run(const std::string& xml, bool play) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
    return play ? LevelChecker::checkLevel(doc.document_element(), options(2)) : LevelChecker::inspect(doc.document_element(), levelcheck::TutorialSteps::fromBundle(TOZZLE_BUNDLE_DIR));
}

bool mentions(const LevelReport& r, const std::string& words) {
    return std::any_of(r.problems.begin(), r.problems.end(), [&](const std::string& p) { return p.find(words) != std::string::npos; });
}

const char* kPlain = R"(moves="20" scores="300:600:900" items="1:2:3:4" tutorial="" keys="0" ceil_2="0")";

// One test per audience file, so CTest checks the three side by side.
class ShippedLevelFile : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedLevelFile, EveryLevelIsFit) {
    std::string error;
    // The games of docs/levels.md (seeds 1 to 10), until the first won game shows that
    // the level can be won.
    CheckOptions o = options(10);
    o.seed = 1;
    o.stopAtFirstWin = true;
    const auto reports = LevelChecker::checkFile(std::string(TOZZLE_BUNDLE_DIR) + "/xmls/" + GetParam(), o, error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(reports.size(), 60u);
    for (const auto& r : reports) {
        EXPECT_TRUE(r.parses) << "level " << r.id;
        EXPECT_TRUE(r.settles) << "level " << r.id;
        EXPECT_TRUE(r.ok()) << LevelChecker::table({r});
    }
}

INSTANTIATE_TEST_SUITE_P(LevelFiles, ShippedLevelFile, ::testing::Values("levels_def.xml", "levels_a.xml", "levels_b.xml"),
                         [](const auto& info) { return std::string(info.param).substr(7, std::string(info.param).size() - 11); });

TEST(LevelFiles, TheCheckerFindsEachKindOfUnfitLevel) {
    struct Case {
        const char* what;
        std::string xml;
        bool play;
        const char* expected;  // words of the problem it must report
    };
    const std::string tutorialBoard =
        level({"1,* 1,* 1,* 1,* 1,* 1,* 1,* 1,*", "1,* 1,* 1,* 1,* 1,* 1,* 1,* 1,*", "1,* 1,* 1,1 1,2 1,1 1,* 1,* 1,*",
               "1,* 1,* 1,* 1,* 1,* 1,* 1,* 1,*"},
              R"(moves="20" scores="300:600:900" items="1:2:3:4" tutorial="1" keys="0" ceil_2="0")");
    std::vector<std::string> starved = plain(3);
    starved[0] = "0,* 0,* 1,* 1,* 1,* 1,* 1,* 1,*";
    std::vector<std::string> keyOverHoles = plain(4);
    keyOverHoles[1] = "1,1002 1,* 1,* 1,* 1,* 1,* 1,* 1,*";
    keyOverHoles[2] = "0,* 0,* 1,* 1,* 1,* 1,* 1,* 1,*";
    keyOverHoles[3] = "0,* 0,* 1,* 1,* 1,* 1,* 1,* 1,*";
    std::vector<std::string> lonelyCan = plain(4);
    lonelyCan[2] = "1,* 1,3:k 1,* 1,* 1,* 1,* 1,4:t 1,*";
    const std::vector<Case> cases = {
        {"a cell under two holes", level(starved, kPlain), false, "cells never fed: 8"},
        {"a keys goal without keys", level(plain(5), R"(moves="20" scores="300:600:900" items="1:2:3" keys="2" ceil_2="0")"),
         false, "no key ever appears"},
        {"a key that cannot pass the holes", level(keyOverHoles, R"(moves="20" scores="300:600:900" items="1:2:3" keys="1" ceil_2="0")"),
         false, "cannot come down"},
        {"more grass to clear than grass", level(plain(5), R"(moves="20" scores="300:600:900" items="1:2:3" keys="0" ceil_2="4")"),
         false, "above the 0 grass cells"},
        {"a can without a tree of its colour", level(lonelyCan, kPlain), false, "cans of colour 3 but 0 trees"},
        {"a tutorial step outside the board", level(plain(3), R"(moves="20" scores="300:600:900" items="1:2:3" tutorial="2")"),
         false, "is no board cell"},
        {"an unknown tutorial step", level(plain(6), R"(moves="20" scores="300:600:900" items="1:2:3" tutorial="11")"), false,
         "step 11 does not exist"},
        {"a tutorial path of two colours", tutorialBoard, true, "step 1: cell 19 does not continue the chain"},
        {"a level nobody can win", level(plain(6), R"(moves="1" scores="90000:95000:99000" items="1:2:3:4")"), true,
         "the bot won none of its games"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LevelReport r = run(c.xml, c.play);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(mentions(r, c.expected)) << LevelChecker::table({r});
    }
}

// A level file of the given level elements, removed with the fixture.
class LevelFile : public ::testing::Test {
protected:
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    std::string write(const std::vector<std::string>& levels) {
        path_ = std::filesystem::temp_directory_path() / ("tozzle-levels-" + std::to_string(::getpid()) + ".xml");
        std::ofstream out(path_);
        out << "<levels>";
        for (const auto& l : levels) out << l;
        out << "</levels>";
        return path_.string();
    }
    std::filesystem::path path_;
};

TEST_F(LevelFile, WorkerProcessesReportWhatOneProcessReports) {
    auto withId = [](std::string xml, int id) { return xml.replace(xml.find("id=\"1\""), 6, "id=\"" + std::to_string(id) + "\""); };
    std::vector<std::string> grass = plain(6);
    grass[5] = "2,* 2,* 2,* 2,* 2,* 2,* 2,* 2,*";
    const std::string path = write({
        withId(level(plain(7), R"(moves="12" scores="300:600:900" items="1:2:3" keys="0" ceil_2="0")"), 1),
        withId(level(grass, R"(moves="15" scores="300:600:900" items="1:2:3:4" keys="0" ceil_2="8")"), 2),
        withId(level(plain(5), R"(moves="1" scores="90000:95000:99000" items="1:2:3:4")"), 3),
    });
    CheckOptions o = options(2);
    std::string serialError, workersError;
    o.jobs = 1;
    const auto serial = LevelChecker::checkFile(path, o, serialError);
    o.jobs = 2;  // the two workers share the three levels as each comes free
    const auto workers = LevelChecker::checkFile(path, o, workersError);
    ASSERT_EQ(serial.size(), 3u);
    EXPECT_EQ(LevelChecker::table(workers), LevelChecker::table(serial));
    EXPECT_EQ(workersError, serialError);
    EXPECT_TRUE(serial[0].ok() && serial[1].ok());
    EXPECT_FALSE(serial[2].ok());
}

TEST_F(LevelFile, AWorkerThatCannotStartMarksItsLevels) {
    const std::string path = write({level(plain(7), kPlain), level(plain(6), kPlain)});
    CheckOptions o = options(1);
    o.jobs = 2;
    o.bundleDir = "/nonexistent-bundle";
    std::string error;
    const auto reports = LevelChecker::checkFile(path, o, error);
    ASSERT_EQ(reports.size(), 2u);
    for (const auto& r : reports) {
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(mentions(r, "checker: the board's files did not load")) << LevelChecker::table({r});
    }
}

// Fast-forward passes the stretches in which the board only waits for its clocks in one
// advance each; the games must be the very games played frame by frame, to the frame.
TEST(LevelFiles, FastForwardPlaysTheGamesFrameByFramePlays) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((std::string(TOZZLE_BUNDLE_DIR) + "/xmls/levels_def.xml").c_str()));
    levelcheck::BoardRunner runner(TOZZLE_BUNDLE_DIR, CheckOptions{}.frameSeconds);
    int fastAdvances = 0, slowAdvances = 0;
    // A tutorial on a points level, keys with grass, and grass, walls and trees.
    const std::vector<std::pair<const char*, std::uint64_t>> games = {{"1", 1}, {"12", 2}, {"57", 3}};
    for (const auto& [id, seed] : games) {
        const auto level = doc.child("levels").find_child_by_attribute("level", "id", id);
        ASSERT_TRUE(level) << id;
        const std::string xml = levelcheck::elementText(level);
        runner.setFastForward(false);
        const auto slow = runner.play(xml, seed);
        runner.setFastForward(true);
        const auto fast = runner.play(xml, seed);
        SCOPED_TRACE("level " + std::string(id) + ", seed " + std::to_string(seed));
        ASSERT_TRUE(slow.settled);
        EXPECT_FALSE(slow.stuck) << slow.stuckReason;
        EXPECT_EQ(fast.stuck, slow.stuck);
        EXPECT_EQ(fast.won, slow.won);
        EXPECT_EQ(fast.stars, slow.stars);
        EXPECT_EQ(fast.points, slow.points);
        EXPECT_EQ(fast.movesLeft, slow.movesLeft);
        EXPECT_EQ(fast.board, slow.board);
        EXPECT_EQ(fast.frames, slow.frames);
        EXPECT_EQ(slow.advances, slow.frames);
        fastAdvances += fast.advances;
        slowAdvances += slow.advances;
    }
    EXPECT_LT(fastAdvances, slowAdvances);
}

TEST(LevelFiles, AFitLevelPassesAndItsGamesAreCounted) {
    const LevelReport r = run(level(plain(7), R"(moves="15" scores="300:600:900" items="1:2:3" keys="0" ceil_2="0")"), true);
    EXPECT_TRUE(r.ok()) << LevelChecker::table({r});
    EXPECT_EQ(r.plays, 2);
    EXPECT_EQ(r.wins, 2);
    EXPECT_EQ(r.stars[1] + r.stars[2] + r.stars[3], 2);
    EXPECT_EQ(r.stuck, 0);
    EXPECT_TRUE(r.unfedCells.empty());
    EXPECT_EQ(r.goal, "points");
}

}  // namespace
