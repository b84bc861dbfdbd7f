/*
 * Checks levels in two stages: inspect() looks for contradictions in a level's data without
 * playing it, then checkLevel() has a BoardRunner play it under successive seeds and adds the
 * outcomes to the same report. checkFiles() puts the levels of all files in one list and shares
 * them out to forked workers, or plays them in this process when there is one job, other threads
 * are running or the hand-over fails. Workers inherit the parsed levels through the fork and send
 * back JSON lines, which the parent matches to the levels by index.
 */
#include "LevelChecker.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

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
    // Positions off the board count as holes, so callers can probe neighbours without checking the
    // edges. The column test matters for that: column 8 of row 0 would otherwise read cell 8, the
    // first of row 1.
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
    // A blaster code is "b" and one digit from 1 to 9, so "b3" passes while "b0" and "b12" do not.
    return m.empty() || m == "i" || m == "k" || m == "t" || (m.size() == 2 && m[0] == 'b' && m[1] >= '1' && m[1] <= '9');
}

// Which cells the refill can ever reach, holes being the only lasting obstacle: the top
// row makes items, a cell takes from the cell above, and a cell under a hole from above-right
// or above-left.
std::vector<bool> fedCells(const Board& b) {
    std::vector<bool> fed(b.type.size(), false);
    // A cell depends only on the row above it, so one pass from the top down is enough.
    for (int r = 0; r < b.rows; ++r)
        for (int c = 0; c < 8; ++c) {
            if (!b.playable(c, r)) continue;
            const int i = r * 8 + c;
            if (r == 0) {
                fed[i] = true;
            } else if (b.playable(c, r - 1)) {
                // A playable cell above decides alone: if it is not fed, its neighbours to the
                // left and right do not help.
                fed[i] = fed[i - 8];
            } else {
                // With a hole above cell 9 (column 1, row 1), the sources are cell 9 - 7 = 2 and
                // cell 9 - 9 = 0.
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
        // Two diagonal paths can meet in one cell; it is followed only once.
        if (!seen.insert(i).second) continue;
        const int c = i % 8, r = i / 8;
        if (r == lastRow) return true;
        if (b.playable(c, r + 1)) {
            todo.push_back(i + 8);
        } else {
            // With a hole below cell 10 (column 2, row 1), the key may go on to cell 17 or cell
            // 19.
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
    // The node gets a document of its own so that save() writes this level and not the rest of its
    // file.
    pugi::xml_document copy;
    copy.append_copy(level);
    std::ostringstream out;
    copy.save(out, "", pugi::format_raw);
    return out.str();
}

// ---- worker processes ------------------------------------------------------------------------
// The game keeps its state in singletons, so one process runs one board engine; the levels
// of a file are shared out to worker processes that send their reports back as JSON.

nlohmann::json toJson(const LevelReport& r) {
    // The keys must match those in fromJson(). A field entered in neither would be filled when
    // levels are played in this process but stay at its default when they come from a worker.
    return {{"id", r.id}, {"parses", r.parses}, {"problems", r.problems}, {"unfedCells", r.unfedCells},
            {"goalIssues", r.goalIssues}, {"tutorialIssues", r.tutorialIssues}, {"rows", r.rows},
            {"moves", r.moves}, {"thresholds", r.thresholds}, {"goal", r.goal}, {"settles", r.settles},
            {"plays", r.plays}, {"wins", r.wins}, {"stars", r.stars}, {"stuck", r.stuck},
            {"meanPoints", r.meanPoints}, {"movesLeftOnWin", r.movesLeftOnWin}};
}

// at() throws on a missing key, so an incomplete report becomes an error of its level in
// checkInWorkers() and is not taken with default values.
LevelReport fromJson(const nlohmann::json& j) {
    LevelReport r;
    j.at("id").get_to(r.id);
    j.at("parses").get_to(r.parses);
    j.at("problems").get_to(r.problems);
    j.at("unfedCells").get_to(r.unfedCells);
    j.at("goalIssues").get_to(r.goalIssues);
    j.at("tutorialIssues").get_to(r.tutorialIssues);
    j.at("rows").get_to(r.rows);
    j.at("moves").get_to(r.moves);
    j.at("thresholds").get_to(r.thresholds);
    j.at("goal").get_to(r.goal);
    j.at("settles").get_to(r.settles);
    j.at("plays").get_to(r.plays);
    j.at("wins").get_to(r.wins);
    j.at("stars").get_to(r.stars);
    j.at("stuck").get_to(r.stuck);
    j.at("meanPoints").get_to(r.meanPoints);
    j.at("movesLeftOnWin").get_to(r.movesLeftOnWin);
    return r;
}

// A child forked from a process with other threads may inherit their locks, held for ever.
bool singleThreaded() {
    // Linux lists one directory entry per thread here. If the listing fails the answer is false,
    // and the levels are then played in this process.
    std::error_code ec;
    int threads = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/task", ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        ++threads;
    return !ec && threads == 1;
}

// A write may take only part of the bytes, hence the loop. Errors other than an interruption give
// false, and that includes a full pipe in non-blocking mode, which handOver() relies on.
bool writeAll(int fd, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A pid of -1 means that no process was started; an fd of -1 means that there is nothing, or
// nothing more, to read.
struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string output;  // its report lines, as they come
};

// One level index from the shared task pipe; false once it is empty. Every index is written
// before the workers start, four bytes at a time, so each read takes a whole one.
bool nextTask(int fd, std::uint32_t& index) {
    for (;;) {
        const ssize_t n = ::read(fd, &index, sizeof index);
        if (n < 0 && errno == EINTR) continue;
        // A read of 0 bytes means the pipe is empty and its write end closed, which is how a
        // worker learns that the work is done.
        return n == static_cast<ssize_t>(sizeof index);
    }
}

// A worker process: a board runner of its own, then levels from the task pipe until it is
// empty, each report sent as one line once it is done.
[[noreturn]] void runWorker(const std::vector<pugi::xml_node>& levels, const CheckOptions& options, int tasks, int out) {
    auto send = [out](const nlohmann::json& line) {
        // A worker that cannot report has no use, so it stops with status 1, which the parent
        // turns into a failure text.
        if (!writeAll(out, line.dump() + "\n")) ::_exit(1);
    };
    std::unique_ptr<BoardRunner> runner;
    try {
        runner = std::make_unique<BoardRunner>(options.bundleDir, options.frameSeconds);
    } catch (const std::exception& e) {
        // This line carries no level index, so the parent files it as a general failure. The
        // worker has taken no task yet, and the levels stay in the pipe for the others.
        send({{"error", e.what()}});
        ::_exit(0);
    }
    std::uint32_t i = 0;
    while (nextTask(tasks, i)) {
        if (i >= levels.size()) continue;
        send({{"start", i}});  // should this worker die, the level it died on is known
        try {
            send({{"level", i}, {"report", toJson(LevelChecker::checkLevel(levels[i], options, *runner))}});
        } catch (const std::exception& e) {
            // An exception costs only this level; the worker goes on with the next task.
            send({{"level", i}, {"error", e.what()}});
        }
    }
    // _exit() runs no destructors and flushes no stdio buffers, so both are done by hand first.
    runner.reset();
    std::fflush(nullptr);
    ::_exit(0);
}

// The level indexes, in the order given, in a pipe for the workers to read; -1 when the
// pipe cannot take them all at once (it is filled before any worker reads, so a write that
// would wait is refused instead).
int handOver(const std::vector<std::uint32_t>& order) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    // Non-blocking mode turns a full pipe into a failed write, where a blocking one would wait for
    // ever with no reader started. The usual Linux pipe of 64 KiB holds 16384 indexes of four
    // bytes.
    const bool written = ::fcntl(fds[1], F_SETFL, O_NONBLOCK) == 0 &&
                         writeAll(fds[1], std::string(reinterpret_cast<const char*>(order.data()), order.size() * sizeof(std::uint32_t)));
    ::close(fds[1]);  // the workers see the pipe's end once it is empty
    // The caller owns this read end and has to close it.
    if (written) return fds[0];
    ::close(fds[0]);
    return -1;
}

// Checks the levels in `jobs` worker processes. The levels wait in one pipe, those whose
// games take longest first (moves times rows), and a worker takes the next one whenever it
// is free, so no core idles while another plays out a long level. As a worker sends each
// report when it is done, one that dies loses only the level it was playing, which is
// marked with how it died. Nothing when the levels cannot be handed over.
std::optional<std::vector<LevelReport>> checkInWorkers(const std::vector<pugi::xml_node>& levels, const CheckOptions& options,
                                                       int jobs) {
    std::vector<std::uint32_t> order(levels.size());
    std::vector<long> cost(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        order[i] = static_cast<std::uint32_t>(i);
        GridData d;
        d.init(levels[i]);
        // A level of 30 moves on 9 rows costs 270 and goes before one of 20 moves on 12 rows with
        // 240. Negative moves count as 0 and a missing row count as 1, so malformed levels get a
        // usable cost too.
        cost[i] = static_cast<long>(std::max(0, d.totalMoves())) * std::max(1, d.rowCount());
    }
    // The sort is stable, so levels of equal cost keep their order in the list.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return cost[a] > cost[b]; });
    const int tasks = handOver(order);
    if (tasks < 0) return std::nullopt;

    std::vector<std::string> failures;  // why levels went without a report
    std::vector<std::optional<LevelReport>> reports(levels.size());
    std::vector<std::string> levelErrors(levels.size());
    std::vector<Worker> workers(static_cast<std::size_t>(jobs));
    std::fflush(nullptr);  // nothing buffered is written twice
    for (auto& w : workers) {
        int fds[2];
        // A worker without a pipe keeps pid -1 and is reported as not started; the others take
        // over its share of the tasks.
        if (::pipe(fds) != 0) continue;
        w.pid = ::fork();
        // The child never leaves runWorker(), so it does not fork workers of its own. The parent
        // closes its copy of the write end before the next fork, so no later worker holds it open
        // and the pipe ends when its own worker does.
        if (w.pid == 0) {
            ::close(fds[0]);
            runWorker(levels, options, tasks, fds[1]);
        }
        ::close(fds[1]);
        if (w.pid < 0) {
            ::close(fds[0]);
            continue;
        }
        w.fd = fds[0];
    }
    ::close(tasks);
    // Every pipe is read as it fills, so no worker waits on a full pipe.
    for (;;) {
        // The list is rebuilt each round, as finished pipes drop out of it. The loop ends when
        // none is left.
        std::vector<pollfd> open;
        for (const auto& w : workers)
            if (w.fd >= 0) open.push_back({w.fd, POLLIN, 0});
        if (open.empty()) break;
        if (::poll(open.data(), open.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (const auto& p : open) {
            // A hang-up also sets revents. The read then returns what is still buffered, and 0
            // once that is used up.
            if (!p.revents) continue;
            auto& w = *std::find_if(workers.begin(), workers.end(), [&](const Worker& x) { return x.fd == p.fd; });
            char buf[65536];
            const ssize_t n = ::read(w.fd, buf, sizeof buf);
            if (n > 0) {
                // Reads can split a line anywhere, so the text is only collected here and cut into
                // lines after the worker has ended.
                w.output.append(buf, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(w.fd);
                // End of file or a real error closes the pipe; an interrupted read leaves it open
                // for the next round.
                w.fd = -1;
            }
        }
    }
    for (auto& w : workers) {
        // A pipe is still open here only if poll() failed and ended the loop early.
        if (w.fd >= 0) ::close(w.fd);
        int status = 0;
        std::string death;
        if (w.pid < 0) death = "no worker process could be started";
        else if (::waitpid(w.pid, &status, 0) != w.pid) death = "its worker process was lost";
        else if (WIFSIGNALED(status)) death = std::string("its worker process died of ") + strsignal(WTERMSIG(status));
        else if (WEXITSTATUS(status) != 0) death = "its worker process failed with status " + std::to_string(WEXITSTATUS(status));
        if (!death.empty()) failures.push_back(death);
        // Set by a "start" line and cleared by the next "level" line. With "start 4", "level 4",
        // "start 9" and then the end, level 9 is the one that gets the cause of death.
        std::optional<std::size_t> playing;  // the level it started last and did not report
        std::istringstream lines(w.output);
        for (std::string text; std::getline(lines, text);) {
            // With exceptions off, text that does not parse gives a discarded value, which is no
            // object.
            const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
            if (!line.is_object()) continue;  // the unfinished last line of a worker that died
            if (line.contains("start")) {
                // The fallback is one past the last index, so a line without a usable number fails
                // the range checks below.
                playing = line.value("start", std::size_t(levels.size()));
                continue;
            }
            if (!line.contains("level")) {
                // An error without a level comes from a worker whose board runner could not be
                // built.
                if (line.contains("error") && line["error"].is_string()) failures.push_back(line["error"].get<std::string>());
                continue;
            }
            playing.reset();
            const auto i = line.value("level", std::size_t(levels.size()));
            if (i >= levels.size()) continue;
            try {
                if (line.contains("report")) reports[i] = fromJson(line["report"]);
                else levelErrors[i] = line.value("error", std::string("no report"));
            } catch (const nlohmann::json::exception& e) {
                levelErrors[i] = std::string("its worker process sent an unreadable report: ") + e.what();
            }
        }
        if (playing && *playing < levels.size() && !death.empty()) levelErrors[*playing] = death;
    }
    std::vector<LevelReport> out(levels.size());
    // The parent has no board to ask, so it loads the steps itself for inspecting levels that came
    // back without a report.
    const TutorialSteps steps = TutorialSteps::fromBundle(options.bundleDir);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (reports[i]) {
            out[i] = std::move(*reports[i]);
            continue;
        }
        // A level that could not be played still gets its id and the findings from its data, plus
        // the reason below.
        out[i] = LevelChecker::inspect(levels[i], steps);
        // The level's own error comes first, then the first failure of any worker.
        const std::string why = !levelErrors[i].empty() ? levelErrors[i]
                                : !failures.empty()     ? failures.front()
                                                        : "its worker process sent no report";
        out[i].problems.push_back("checker: " + why);
    }
    return out;
}

}  // namespace

// Works on the level data alone and needs no engine. The checks after the format stage index the
// cells as rows of 8, so a malformed level returns before them.
LevelReport LevelChecker::inspect(const pugi::xml_node& level, const TutorialSteps& steps) {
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
    // A board of 9 rows, for example, needs exactly 72 cell codes.
    bool formatOk = r.rows > 0 && d.cellsData.size() == static_cast<std::size_t>(r.rows * 8);
    if (!formatOk) r.problems.push_back("the cell list is not whole rows of 8");
    for (std::size_t i = 0; i < d.cellsData.size(); ++i) {
        const std::string& code = d.cellsData[i];
        const auto comma = code.find(',');
        const std::string typeText = code.substr(0, comma);
        const int type = GridData::toInt(typeText);
        auto [part, mod] = d.getItemTypeInCell(static_cast<int>(i));
        // The type is compared as text and not by its number, so a code that starts with "01" is
        // refused.
        if (comma == std::string::npos || (typeText != "0" && typeText != "1" && typeText != "2") || !validItem(part) ||
            !validModification(mod.value_or(""))) {
            r.problems.push_back("cell " + std::to_string(i) + " has the code \"" + code + "\"");
            formatOk = false;
        }
        // Faulty cells are stored as well, which keeps the index equal to the cell number and lets
        // the loop list all bad cells.
        b.type.push_back(type);
        b.item.push_back(part);
        b.mod.push_back(mod.value_or(""));
    }
    std::set<int> colours;
    for (const auto& c : d.itemInGame) {
        const int v = GridData::toInt(c);
        // insert() reports a repeated colour, so "1:2:2" fails at its third entry. The message
        // names the whole list, hence one is enough.
        if (v < 1 || v > 6 || !colours.insert(v).second) {
            r.problems.push_back("the colours \"" + join(d.itemInGame, ":") + "\" are not distinct colours 1 to 6");
            formatOk = false;
            break;
        }
    }
    // This is listed as a problem but leaves formatOk alone, so such a level is still played.
    if (colours.size() < 3) r.problems.push_back("fewer than three colours");
    // The count is tested first, as the comparisons read three entries. Equal neighbours such as
    // 100, 100, 200 fail too.
    if (d.scores.size() != 3 || !(GridData::toNumber(d.scores[0]) > 0 && GridData::toNumber(d.scores[0]) < GridData::toNumber(d.scores[1]) &&
                                  GridData::toNumber(d.scores[1]) < GridData::toNumber(d.scores[2]))) {
        r.problems.push_back("the star thresholds do not rise");
        formatOk = false;
    }
    if (d.totalMoves() <= 0) {
        r.problems.push_back("no moves");
        formatOk = false;
    }
    // checkLevel() plays a level only if this is true.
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
    // The rows of the first and last playable cells. Rows made up of holes at the bottom are left
    // out, so lastRow is the row a key has to reach.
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
        // With a goal of 3 keys and 1 placed, 2 more have to appear, so each playable cell of the
        // top row must have a way down.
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
            // All eight surrounding cells count, diagonals included; one that is no hole is
            // enough.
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
            // Without a fixed colour a can or tree cannot be paired, so it is reported and left
            // out of the counts.
            if (b.item[i] == "*") {
                r.goalIssues.push_back("the " + std::string(b.mod[i] == "k" ? "can" : "tree") + " in cell " + std::to_string(i) + " has no fixed colour");
                continue;
            }
            (b.mod[i] == "k" ? cans : trees)[GridData::toInt(b.item[i])]++;
        }
        // Trees without a can are no issue; only more cans than trees of a colour are. Looking up
        // a colour without trees adds it with 0, which gives the count for the message.
        for (const auto& [colour, n] : cans)
            if (trees[colour] < n)
                r.goalIssues.push_back(std::to_string(n) + " cans of colour " + std::to_string(colour) + " but " + std::to_string(trees[colour]) + " trees");
        for (std::size_t i = 0; i < b.mod.size(); ++i) {
            if (b.type[i] == 0 || b.mod[i] != "k" || b.item[i] == "*") continue;
            const std::string colour = b.item[i];
            // A search outwards from the can over neighbouring cells, diagonals included, until a
            // tree of its colour turns up.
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
                        // A cell with a modification and another colour blocks the way. A cell
                        // without one lets the search through whatever colour it starts with, and
                        // trees are never crossed.
                        const bool fixedOther = !b.mod[n].empty() && b.item[n] != colour;
                        if (b.mod[n] == "t" && b.item[n] == colour) found = true;
                        else if (!fixedOther && b.mod[n] != "t") todo.push_back(n);
                    }
            }
            if (!found) r.goalIssues.push_back("the can in cell " + std::to_string(i) + " cannot be joined to a tree of its colour");
        }
    }
    r.goal = goals.empty() ? "points" : join(goals, ", ");
    // The issues go into both lists, as table() takes the goals column from one and the verdict
    // from the other.
    for (const auto& g : r.goalIssues) r.problems.push_back("goal: " + g);

    // ---- tutorial cells ---------------------------------------------------------------------
    for (const auto& id : d.tutorialId) {
        if (id.empty()) continue;
        const auto step = steps.find(GridData::toInt(id));
        if (!step) {
            r.tutorialIssues.push_back("step " + id + " does not exist");
            continue;
        }
        // The cells of the drawn path and the unlocked cells must all exist on this board.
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
    // The runner lives for this one call; to check several levels, pass one runner to the other
    // overload.
    BoardRunner runner(options.bundleDir, options.frameSeconds);
    return checkLevel(level, options, runner);
}

LevelReport LevelChecker::checkLevel(const pugi::xml_node& level, const CheckOptions& options, BoardRunner& runner) {
    // The steps come from the runner, so the inspection uses the same tutorial data as the board
    // that plays the level.
    LevelReport r = inspect(level, runner.tutorialSteps());
    if (!r.parses) return r;
    runner.setFastForward(options.fastForward);
    GridData d;
    d.init(level);
    if (d.totalMoves() > GridData::ENDLESS_MOVES) {
        r.problems.push_back("an endless level: its budget is above 2000 moves");
        // An endless level keeps the findings from its data but is not played, so its play count
        // stays 0.
        return r;
    }
    const std::string xml = elementText(level);
    std::set<std::string> tutorialSeen, stuckSeen;
    double movesLeft = 0;
    for (int k = 0; k < options.plays; ++k) {
        // Each game has its own seed: from 100, three plays use 100, 101 and 102, so a single game
        // can be repeated by itself.
        const auto game = runner.play(xml, options.seed + static_cast<std::uint64_t>(k), options.playOut);
        // Only the first game decides whether the board settles.
        if (k == 0) r.settles = game.settled;
        ++r.plays;
        // Holds the sum of the points until the division after the loop.
        r.meanPoints += game.points;
        if (game.won) {
            ++r.wins;
            movesLeft += game.movesLeft;
        }
        r.stars[game.stars]++;
        if (game.stuck) {
            ++r.stuck;
            // Every stuck game is counted, but the same reason is listed once.
            if (stuckSeen.insert(game.stuckReason).second) r.problems.push_back("stuck: " + game.stuckReason);
        }
        for (const auto& t : game.tutorialIssues)
            if (tutorialSeen.insert(t).second) {
                r.tutorialIssues.push_back(t);
                r.problems.push_back("tutorial: " + t);
            }
        // The test comes after the counting, so the winning game is included. Fewer games than
        // asked for may have run, which is why the averages divide by r.plays.
        if (options.stopAtFirstWin && game.won) break;
    }
    if (!r.settles) r.problems.push_back("the board does not come to rest once built");
    if (r.plays > 0) r.meanPoints /= r.plays;
    // An average over won games only: wins with 4 and 7 moves left give 5.5.
    if (r.wins > 0) r.movesLeftOnWin = movesLeft / r.wins;
    if (r.plays > 0 && r.wins == 0) r.problems.push_back("the bot won none of its games");
    return r;
}

std::vector<LevelReport> LevelChecker::checkFile(const std::string& path, const CheckOptions& options, std::string& error) {
    // One path gives exactly one file report, so front() exists even when the file could not be
    // loaded.
    auto checked = checkFiles({path}, options);
    error = checked.front().error;
    return std::move(checked.front().reports);
}

std::vector<FileReport> LevelChecker::checkFiles(const std::vector<std::string>& paths, const CheckOptions& options) {
    // The levels of every file go to one pool of workers, so no core waits for the slowest
    // level of one file while the next file's levels could be played.
    std::vector<FileReport> files(paths.size());
    // The nodes in `levels` point into these documents, so they must live until the checks are
    // done. The vector has its full size from the start and never moves them.
    std::vector<pugi::xml_document> docs(paths.size());
    std::vector<pugi::xml_node> levels;
    // Runs parallel to `levels` and tells which file each one came from.
    std::vector<std::size_t> fileOf;
    for (std::size_t f = 0; f < paths.size(); ++f) {
        files[f].path = paths[f];
        const auto result = docs[f].load_file(paths[f].c_str());
        // A file that does not load gets its error and adds no levels; the other files are still
        // checked.
        if (!result) {
            files[f].error = paths[f] + ": " + result.description();
            continue;
        }
        for (pugi::xml_node level : docs[f].document_element().children("level")) {
            levels.push_back(level);
            fileOf.push_back(f);
        }
    }
    int jobs = options.jobs > 0 ? options.jobs : static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency() may return 0, which becomes 1 here. More workers than levels would
    // find nothing to do, so 5 levels on 16 cores get 5; with no levels the upper bound stays 1.
    jobs = std::clamp(jobs, 1, std::max(1, static_cast<int>(levels.size())));
    std::vector<LevelReport> out;
    std::optional<std::vector<LevelReport>> shared;
    if (jobs > 1 && singleThreaded()) shared = checkInWorkers(levels, options, jobs);
    if (shared) {
        out = std::move(*shared);
    } else {
        // Built only once sharing is ruled out, so this function never forks with a board engine
        // of its own running.
        BoardRunner runner(options.bundleDir, options.frameSeconds);
        for (const pugi::xml_node& level : levels) out.push_back(checkLevel(level, options, runner));
    }
    // Both ways return the reports in the order of `levels`, so each file gets its own in document
    // order.
    for (std::size_t i = 0; i < out.size(); ++i) files[fileOf[i]].reports.push_back(std::move(out[i]));

    for (auto& file : files) {
        // A load error is kept, and not replaced by a message about missing levels.
        if (!file.error.empty()) continue;
        std::set<int> ids;
        for (const auto& r : file.reports) ids.insert(r.id);
        std::vector<std::string> missing;
        for (int id = 1; id <= 60; ++id)
            if (!ids.count(id)) missing.push_back(std::to_string(id));
        // A complete file has the ids 1 to 60 once each. The count is needed besides the ids: 61
        // levels with one id repeated miss none. The reports stay in place next to the error.
        if (file.reports.size() != 60 || !missing.empty())
            file.error = file.path + ": " + std::to_string(file.reports.size()) + " levels" +
                         (missing.empty() ? "" : ", missing " + join(missing, " "));
    }
    return files;
}

std::string LevelChecker::table(const std::vector<LevelReport>& reports) {
    std::string out = "| level | rows | moves | stars at | goal | fed | goals | tutorial | win rate | stars 0/1/2/3 | mean points | moves left on a win | stuck | verdict |\n";
    out += "|---:|---:|---:|---|---|---|---|---|---:|---|---:|---:|---:|---|\n";
    char buf[512];
    for (const auto& r : reports) {
        // A level that was not played shows 0%, without a division by zero; 2 wins in 3 games show
        // as 67%.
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
