#pragma once
// A console reporter that keeps each benchmark's time per iteration (the mean when
// repeated), so a benchmark program can print the ratio of two of them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !means.count(r.run_name.str())) {
                times[r.run_name.str()] = r.GetAdjustedRealTime();
            } else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "mean") {
                times[r.run_name.str()] = r.GetAdjustedRealTime();
                means.insert(r.run_name.str());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Prints "<label>: <time of top / time of bottom>" when both ran.
    void printRatio(const std::string& top, const std::string& bottom, const std::string& label) const {
        const auto a = times.find(top), b = times.find(bottom);
        if (a != times.end() && b != times.end() && b->second > 0)
            std::printf("%s: %.3f\n", label.c_str(), a->second / b->second);
    }
    std::map<std::string, double> times;
    std::set<std::string> means;
};
