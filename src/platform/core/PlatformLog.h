#pragma once
// Diagnostics of the platform layer. The game installs a sink that writes its own log;
// until then messages go to standard error. Never pass secrets here.
#include <functional>
#include <string>

namespace platform {

class PlatformLog {
public:
    enum class Level { Debug, Info, Warning, Error };
    using Sink = std::function<void(Level, const std::string&)>;

    static void setSink(Sink sink);  // an empty sink restores standard error
    static void debug(const std::string& text) { write(Level::Debug, text); }
    static void info(const std::string& text) { write(Level::Info, text); }
    static void warning(const std::string& text) { write(Level::Warning, text); }
    static void error(const std::string& text) { write(Level::Error, text); }
    static void write(Level level, const std::string& text);
};

}  // namespace platform
