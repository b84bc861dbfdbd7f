// Checks level files through the game's own board, headless:
//
//   level_check [--plays N] [--seed S] [--jobs J] [--bundle DIR] <levels.xml>...
//
// prints one table per file (parsing, fed cells, reachable goals, tutorial fit, the bot's
// win rate and star spread, stuck boards) and exits with 1 when any level is unfit. The
// levels are played in J worker processes (default: one a core).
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
        else files.push_back(a);
    }
    if (files.empty()) {
        std::cerr << "usage: level_check [--plays N] [--seed S] [--jobs J] [--bundle DIR] <levels.xml>...\n";
        return 2;
    }
    bool allOk = true;
    for (const auto& f : files) {
        std::string error;
        std::vector<levelcheck::LevelReport> reports;
        try {
            reports = levelcheck::LevelChecker::checkFile(f, options, error);
        } catch (const std::exception& e) {
            error = e.what();
        }
        std::cout << "## " << f << "\n\n" << levelcheck::LevelChecker::table(reports) << "\n";
        if (!error.empty()) {
            std::cout << "file: " << error << "\n\n";
            allOk = false;
        }
        for (const auto& r : reports) allOk = allOk && r.ok();
    }
    return allOk ? 0 : 1;
}
