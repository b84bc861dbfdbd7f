/*
 * Each helper ties a side effect to an object's lifetime: the constructor creates the folder or
 * installs the log sink, and the destructor undoes it. Copying is deleted because a copy would
 * undo the same effect a second time.
 */
#pragma once
// Helpers for the platform tests: a scratch folder removed afterwards, and a capture of
// the platform's diagnostics.
#include "platform/core/PlatformLog.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace platform::test {

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tozzle-test-XXXXXX").string();
        // mkdtemp replaces the X's inside the buffer, so pattern names the real folder only after
        // this call.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchDir() {
        // The error_code overload reports a failed removal instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class LogCapture {
public:
    LogCapture() {
        PlatformLog::setSink([this](PlatformLog::Level level, const std::string& text) {
            entries.emplace_back(level, text);
        });
    }
    // Installs an empty sink, not the previous one, so captures do not nest.
    ~LogCapture() { PlatformLog::setSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int count(PlatformLog::Level level) const {
        int n = 0;
        for (const auto& e : entries) n += e.first == level ? 1 : 0;
        return n;
    }
    std::string all() const {
        std::string out;
        for (const auto& e : entries) out += e.second + "\n";
        return out;
    }

    std::vector<std::pair<PlatformLog::Level, std::string>> entries;
};

}  // namespace platform::test
