#include "LevelChecker.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "BoardRunner.h"
#include "TutorialSteps.h"
#include "game/GamePlay/GridData.h"
#include "game/GamePlay/ItemsCons.h"

using tozzle::GridData;
using tozzle::ItemsCons;

namespace levelcheck {

namespace {

// A board as its cell codes describe it.
struct Board {
    int rows = 0;
    std::vector<int> type;           // 0 hole, 1 plain, 2 grass
    std::vector<std::string> item;   // "*" or a number
    std::vector<std::string> mod;    // "" none
    bool playable(int col, int row) const {
        return col >= 0 && col < 8 && row >= 0 && row < rows && type[row * 8 + col] != 0;
    }
};

bool validItem(const std::string& part) {
    if (part == "*") return true;
    const int v = GridData::toInt(part);
    return (v >= 1 && v <= 6) || (v >= ItemsCons::COLOR_BOMB && v <= ItemsCons::BOX);
}

bool validModification(const std::string& m) {
    return m.empty() || m == "i" || m == "k" || m == "t" || (m.size() == 2 && m[0] == 'b' && m[1] >= '1' && m[1] <= '9');
}

// Which cells the refill can ever reach, holes being the only lasting obstacle: the top
// row makes items, a cell takes from the cell above, and a cell under a hole from above-right
// or above-left.
std::vector<bool> fedCells(const Board& b) {
    std::vector<bool> fed(b.type.size(), false);
    for (int r = 0; r < b.rows; ++r)
        for (int c = 0; c < 8; ++c) {
            if (!b.playable(c, r)) continue;
            const int i = r * 8 + c;
            if (r == 0) {
                fed[i] = true;
            } else if (b.playable(c, r - 1)) {
                fed[i] = fed[i - 8];
            } else {
                fed[i] = (b.playable(c + 1, r - 1) && fed[i - 7]) || (b.playable(c - 1, r - 1) && fed[i - 9]);
            }
        }
    return fed;
}

// A key in this cell can come down to the bottom row: straight down, or past a hole below
// it diagonally.
bool keyReachesBottom(const Board& b, int lastRow, int cell) {
    std::vector<int> todo = {cell};
    std::set<int> seen;
    while (!todo.empty()) {
        const int i = todo.back();
        todo.pop_back();
        if (!seen.insert(i).second) continue;
        const int c = i % 8, r = i / 8;
        if (r == lastRow) return true;
        if (b.playable(c, r + 1)) {
            todo.push_back(i + 8);
        } else {
            if (b.playable(c - 1, r + 1)) todo.push_back(i + 7);
            if (b.playable(c + 1, r + 1)) todo.push_back(i + 9);
        }
    }
    return false;
}

std::string join(const std::vector<std::string>& parts, const std::string& sep) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : sep) + p;
    return out;
}

std::string elementText(const pugi::xml_node& level) {
    pugi::xml_document copy;
    copy.append_copy(level);
    std::ostringstream out;
    copy.save(out, "", pugi::format_raw);
    return out.str();
}

}  // namespace

LevelReport LevelChecker::inspect(const pugi::xml_node& level) {
    LevelReport r;
    GridData d;
    d.init(level);
    r.id = d.levelId();
    r.rows = d.rowCount();
    r.moves = d.totalMoves();
    r.thresholds = join(d.scores, ":");

    // ---- the format -------------------------------------------------------------------------
    Board b;
    b.rows = d.rowCount();
    bool formatOk = r.rows > 0 && d.cellsData.size() == static_cast<std::size_t>(r.rows * 8);
    if (!formatOk) r.problems.push_back("the cell list is not whole rows of 8");
    for (std::size_t i = 0; i < d.cellsData.size(); ++i) {
        const std::string& code = d.cellsData[i];
        const auto comma = code.find(',');
        const std::string typeText = code.substr(0, comma);
        const int type = GridData::toInt(typeText);
        auto [part, mod] = d.getItemTypeInCell(static_cast<int>(i));
        if (comma == std::string::npos || (typeText != "0" && typeText != "1" && typeText != "2") || !validItem(part) ||
            !validModification(mod.value_or(""))) {
            r.problems.push_back("cell " + std::to_string(i) + " has the code \"" + code + "\"");
            formatOk = false;
        }
        b.type.push_back(type);
        b.item.push_back(part);
        b.mod.push_back(mod.value_or(""));
    }
    std::set<int> colours;
    for (const auto& c : d.itemInGame) {
        const int v = GridData::toInt(c);
        if (v < 1 || v > 6 || !colours.insert(v).second) {
            r.problems.push_back("the colours \"" + join(d.itemInGame, ":") + "\" are not distinct colours 1 to 6");
            formatOk = false;
            break;
        }
    }
    if (colours.size() < 3) r.problems.push_back("fewer than three colours");
    if (d.scores.size() != 3 || !(GridData::toNumber(d.scores[0]) > 0 && GridData::toNumber(d.scores[0]) < GridData::toNumber(d.scores[1]) &&
                                  GridData::toNumber(d.scores[1]) < GridData::toNumber(d.scores[2]))) {
        r.problems.push_back("the star thresholds do not rise");
        formatOk = false;
    }
    if (d.totalMoves() <= 0) {
        r.problems.push_back("no moves");
        formatOk = false;
    }
    r.parses = formatOk;
    if (!formatOk) return r;

    // ---- feeding ----------------------------------------------------------------------------
    const auto fed = fedCells(b);
    for (std::size_t i = 0; i < fed.size(); ++i)
        if (b.type[i] != 0 && !fed[i]) r.unfedCells.push_back(static_cast<int>(i));
    if (!r.unfedCells.empty()) {
        std::vector<std::string> ids;
        for (int i : r.unfedCells) ids.push_back(std::to_string(i));
        r.problems.push_back("cells never fed: " + join(ids, " "));
    }

    // ---- goals ------------------------------------------------------------------------------
    std::vector<std::string> goals;
    int lastRow = -1, firstRow = -1;
    for (int row = 0; row < b.rows; ++row)
        for (int c = 0; c < 8; ++c)
            if (b.playable(c, row)) {
                lastRow = row;
                if (firstRow < 0) firstRow = row;
            }
    if (d.goalBreakKeys() > 0) {
        goals.push_back("keys " + std::to_string(d.goalBreakKeys()));
        std::vector<int> keys;
        for (std::size_t i = 0; i < b.item.size(); ++i)
            if (b.type[i] != 0 && b.item[i] == std::to_string(ItemsCons::KEY)) keys.push_back(static_cast<int>(i));
        if (keys.empty()) r.goalIssues.push_back("a keys goal without a key on the board: no key ever appears");
        for (int k : keys)
            if (!keyReachesBottom(b, lastRow, k)) r.goalIssues.push_back("the key in cell " + std::to_string(k) + " cannot come down");
        if (d.goalBreakKeys() > static_cast<int>(keys.size())) {
            // Further keys appear in the top row, anywhere in it.
            if (firstRow != 0) r.goalIssues.push_back("more keys to collect than placed, and no top row for new ones");
            for (int c = 0; c < 8; ++c)
                if (b.playable(c, 0) && !keyReachesBottom(b, lastRow, c))
                    r.goalIssues.push_back("a key new in cell " + std::to_string(c) + " cannot come down");
        }
    }
    if (d.goalBreakGrass() > 0) {
        goals.push_back("grass " + std::to_string(d.goalBreakGrass()));
        const int grass = static_cast<int>(std::count(b.type.begin(), b.type.end(), 2));
        if (d.goalBreakGrass() > grass)
            r.goalIssues.push_back("grass goal " + std::to_string(d.goalBreakGrass()) + " above the " + std::to_string(grass) + " grass cells");
    }
    if (d.goalBreakWall() > 0) {
        goals.push_back("walls " + std::to_string(d.goalBreakWall()));
        for (std::size_t i = 0; i < b.item.size(); ++i) {
            if (b.type[i] == 0 || b.item[i] != std::to_string(ItemsCons::STONE_WALL)) continue;
            const int c = static_cast<int>(i) % 8, row = static_cast<int>(i) / 8;
            bool beside = false;
            for (int dc = -1; dc <= 1; ++dc)
                for (int dr = -1; dr <= 1; ++dr)
                    if ((dc || dr) && b.playable(c + dc, row + dr)) beside = true;
            if (!beside) r.goalIssues.push_back("the wall in cell " + std::to_string(i) + " has no neighbour to break it");
        }
    }
    if (d.goalWateringTrees() > 0) {
        goals.push_back("trees " + std::to_string(d.goalWateringTrees()));
        // Each can waters one tree of its colour drawn into the same chain: the can needs a
        // tree of its colour it can be joined to through cells a chain may cross.
        std::map<int, int> cans, trees;
        for (std::size_t i = 0; i < b.mod.size(); ++i) {
            if (b.type[i] == 0 || (b.mod[i] != "k" && b.mod[i] != "t")) continue;
            if (b.item[i] == "*") {
                r.goalIssues.push_back("the " + std::string(b.mod[i] == "k" ? "can" : "tree") + " in cell " + std::to_string(i) + " has no fixed colour");
                continue;
            }
            (b.mod[i] == "k" ? cans : trees)[GridData::toInt(b.item[i])]++;
        }
        for (const auto& [colour, n] : cans)
            if (trees[colour] < n)
                r.goalIssues.push_back(std::to_string(n) + " cans of colour " + std::to_string(colour) + " but " + std::to_string(trees[colour]) + " trees");
        for (std::size_t i = 0; i < b.mod.size(); ++i) {
            if (b.type[i] == 0 || b.mod[i] != "k" || b.item[i] == "*") continue;
            const std::string colour = b.item[i];
            std::vector<int> todo = {static_cast<int>(i)};
            std::set<int> seen;
            bool found = false;
            while (!todo.empty() && !found) {
                const int at = todo.back();
                todo.pop_back();
                if (!seen.insert(at).second) continue;
                for (int dc = -1; dc <= 1; ++dc)
                    for (int dr = -1; dr <= 1; ++dr) {
                        const int c = at % 8 + dc, row = at / 8 + dr;
                        if ((!dc && !dr) || !b.playable(c, row)) continue;
                        const int n = row * 8 + c;
                        const bool fixedOther = !b.mod[n].empty() && b.item[n] != colour;
                        if (b.mod[n] == "t" && b.item[n] == colour) found = true;
                        else if (!fixedOther && b.mod[n] != "t") todo.push_back(n);
                    }
            }
            if (!found) r.goalIssues.push_back("the can in cell " + std::to_string(i) + " cannot be joined to a tree of its colour");
        }
    }
    r.goal = goals.empty() ? "points" : join(goals, ", ");
    for (const auto& g : r.goalIssues) r.problems.push_back("goal: " + g);

    // ---- tutorial cells ---------------------------------------------------------------------
    for (const auto& id : d.tutorialId) {
        if (id.empty()) continue;
        const auto step = TutorialSteps::find(GridData::toInt(id));
        if (!step) {
            r.tutorialIssues.push_back("step " + id + " does not exist");
            continue;
        }
        std::vector<int> cells = step->path;
        cells.insert(cells.end(), step->unlocked.begin(), step->unlocked.end());
        for (int cell : cells)
            if (cell / 8 >= b.rows || b.type[cell] == 0)
                r.tutorialIssues.push_back("step " + id + ": cell " + std::to_string(cell % 8) + ":" + std::to_string(cell / 8) + " is no board cell");
    }
    for (const auto& t : r.tutorialIssues) r.problems.push_back("tutorial: " + t);
    return r;
}

LevelReport LevelChecker::checkLevel(const pugi::xml_node& level, const CheckOptions& options) {
    BoardRunner runner(options.bundleDir, options.frameSeconds);
    return checkLevel(level, options, runner);
}

LevelReport LevelChecker::checkLevel(const pugi::xml_node& level, const CheckOptions& options, BoardRunner& runner) {
    LevelReport r = inspect(level);
    if (!r.parses) return r;
    GridData d;
    d.init(level);
    if (d.totalMoves() > GridData::ENDLESS_MOVES) {
        r.problems.push_back("an endless level: its budget is above 2000 moves");
        return r;
    }
    const std::string xml = elementText(level);
    std::set<std::string> tutorialSeen, stuckSeen;
    double movesLeft = 0;
    for (int k = 0; k < options.plays; ++k) {
        const auto game = runner.play(xml, options.seed + static_cast<std::uint64_t>(k), options.playOut);
        if (k == 0) r.settles = game.settled;
        ++r.plays;
        r.meanPoints += game.points;
        if (game.won) {
            ++r.wins;
            movesLeft += game.movesLeft;
        }
        r.stars[game.stars]++;
        if (game.stuck) {
            ++r.stuck;
            if (stuckSeen.insert(game.stuckReason).second) r.problems.push_back("stuck: " + game.stuckReason);
        }
        for (const auto& t : game.tutorialIssues)
            if (tutorialSeen.insert(t).second) {
                r.tutorialIssues.push_back(t);
                r.problems.push_back("tutorial: " + t);
            }
        if (options.stopAtFirstWin && game.won) break;
    }
    if (!r.settles) r.problems.push_back("the board does not come to rest once built");
    if (r.plays > 0) r.meanPoints /= r.plays;
    if (r.wins > 0) r.movesLeftOnWin = movesLeft / r.wins;
    if (r.plays > 0 && r.wins == 0) r.problems.push_back("the bot won none of its games");
    return r;
}

std::vector<LevelReport> LevelChecker::checkFile(const std::string& path, const CheckOptions& options, std::string& error) {
    std::vector<LevelReport> out;
    pugi::xml_document doc;
    const auto result = doc.load_file(path.c_str());
    if (!result) {
        error = path + ": " + result.description();
        return out;
    }
    std::set<int> ids;
    BoardRunner runner(options.bundleDir, options.frameSeconds);
    for (pugi::xml_node level : doc.document_element().children("level")) {
        out.push_back(checkLevel(level, options, runner));
        ids.insert(out.back().id);
    }
    std::vector<std::string> missing;
    for (int id = 1; id <= 60; ++id)
        if (!ids.count(id)) missing.push_back(std::to_string(id));
    if (out.size() != 60 || !missing.empty())
        error = path + ": " + std::to_string(out.size()) + " levels" + (missing.empty() ? "" : ", missing " + join(missing, " "));
    return out;
}

std::string LevelChecker::table(const std::vector<LevelReport>& reports) {
    std::string out = "| level | rows | moves | stars at | goal | fed | goals | tutorial | win rate | stars 0/1/2/3 | mean points | moves left on a win | stuck | verdict |\n";
    out += "|---:|---:|---:|---|---|---|---|---|---:|---|---:|---:|---:|---|\n";
    char buf[512];
    for (const auto& r : reports) {
        const double rate = r.plays ? 100.0 * r.wins / r.plays : 0;
        std::snprintf(buf, sizeof buf, "| %d | %d | %d | %s | %s | %s | %s | %s | %.0f%% | %d/%d/%d/%d | %.0f | %.1f | %d | %s |\n", r.id, r.rows,
                      r.moves, r.thresholds.c_str(), r.goal.c_str(), r.unfedCells.empty() ? "yes" : "no", r.goalIssues.empty() ? "yes" : "no",
                      r.tutorialIssues.empty() ? "fits" : "no", rate, r.stars[0], r.stars[1], r.stars[2], r.stars[3],
                      r.meanPoints, r.movesLeftOnWin, r.stuck, r.ok() ? "ok" : join(r.problems, "; ").c_str());
        out += buf;
    }
    return out;
}

}  // namespace levelcheck
