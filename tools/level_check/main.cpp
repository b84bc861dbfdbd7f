// Checks level files through the game's own board, headless:
//
//   level_check [--plays N] [--seed S] [--jobs J] [--bundle DIR] [--frame-by-frame] <levels.xml>...
//
// prints one table per file (parsing, fed cells, reachable goals, tutorial fit, the bot's
// win rate and star spread, stuck boards) and exits with 1 when any level is unfit. The
// levels are played in J worker processes (default: one a core). Stretches in which the
// board only waits for its clocks are passed in one step each; --frame-by-frame steps
// through them, for a check that both play the same games.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "LevelChecker.h"

int main(int argc, char** argv) {
    levelcheck::CheckOptions options;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--plays" && i + 1 < argc) options.plays = std::atoi(argv[++i]);
        else if (a == "--seed" && i + 1 < argc) options.seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--jobs" && i + 1 < argc) options.jobs = std::atoi(argv[++i]);
        else if (a == "--bundle" && i + 1 < argc) options.bundleDir = argv[++i];
        else if (a == "--frame-by-frame") options.fastForward = false;
        else files.push_back(a);
    }
    if (files.empty()) {
        std::cerr << "usage: level_check [--plays N] [--seed S] [--jobs J] [--bundle DIR] [--frame-by-frame] <levels.xml>...\n";
        return 2;
    }
    bool allOk = true;
    std::vector<levelcheck::FileReport> checked;
    try {
        checked = levelcheck::LevelChecker::checkFiles(files, options);
    } catch (const std::exception& e) {
        std::cout << "check: " << e.what() << "\n";
        return 1;
    }
    for (const auto& file : checked) {
        std::cout << "## " << file.path << "\n\n" << levelcheck::LevelChecker::table(file.reports) << "\n";
        if (!file.error.empty()) {
            std::cout << "file: " << file.error << "\n\n";
            allOk = false;
        }
        for (const auto& r : file.reports) allOk = allOk && r.ok();
    }
    return allOk ? 0 : 1;
}
