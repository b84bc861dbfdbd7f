/*
 * Hands each message to the installed sink, or prints it to standard error with its level when
 * there is none.
 */
#include "platform/core/PlatformLog.h"

#include <cstdio>

namespace platform {

namespace {
PlatformLog::Sink& sink() {
    // Built on first use, so logging works even during static initialization elsewhere.
    static PlatformLog::Sink s;
    return s;
}
const char* levelName(PlatformLog::Level level) {
    switch (level) {
        case PlatformLog::Level::Debug: return "debug";
        case PlatformLog::Level::Info: return "info";
        case PlatformLog::Level::Warning: return "warning";
        case PlatformLog::Level::Error: return "error";
    }
    return "";
}
}  // namespace

void PlatformLog::setSink(Sink s) { sink() = std::move(s); }

void PlatformLog::write(Level level, const std::string& text) {
    if (sink()) {
        sink()(level, text);
        return;
    }
    // Without a sink, debug messages are dropped.
    if (level == Level::Debug) return;
    std::fprintf(stderr, "[%s] %s\n", levelName(level), text.c_str());
}

}  // namespace platform
