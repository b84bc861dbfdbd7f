#include "game/com/Log.h"

#include <algorithm>
#include <cctype>

#include "platform/core/BoundedInput.h"
#include "platform/display/Event.h"
#include "platform/storage/AppendFile.h"

namespace tozzle {

namespace {

// The logger: the open stream, or none when the file cannot be opened.
struct Logger {
    std::unique_ptr<platform::AppendFile> file;
};

std::unique_ptr<Logger>& logger() {
    static std::unique_ptr<Logger> instance;
    return instance;
}

}  // namespace

void Log::init(double, double, bool) {
    auto made = std::make_unique<Logger>();
    made->file = platform::AppendFile::open("log.txt");
    logger() = std::move(made);
}

void Log::reset() { logger().reset(); }

void Log::write(const char* level, int, const std::string& message) {
    auto& l = logger();
    if (!l || !l->file) return;
    std::string line = level;
    std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    // A message may quote a whole reply or file: the entry is cut to a bounded length.
    line += platform::BoundedInput::quote(message);
    line += '\n';
    l->file->write(line);  // a failed write loses this entry only
}

void Log::writeJSON(const char* level, int channel, const nlohmann::json& value) {
    std::string text;
    try {
        text = value.dump();
    } catch (const nlohmann::json::exception& e) {
        try {
            std::string errorText = nlohmann::json{{"name", "Error"}, {"errorID", e.id}, {"message", e.what()}}.dump();
            write("error", channel, errorText);
        } catch (const nlohmann::json::exception&) {
            // the error itself cannot be written either: nothing more for this call
        }
        return;
    }
    write(level, channel, text);
}

void Log::errorCallback(const platform::Event& event) {
    nlohmann::json j{{"type", event.type()}};
    if (auto* text = event.dataAs<std::string>()) j["text"] = *text;
    errorJSON(DEFAULT, j);
}

}  // namespace tozzle
