/*
 * Answers crash uploads on a loopback server with 201 and cuts the trace text out of each stored
 * request, so waiting and reading both work from the server's request log.
 */
#include "support/CrashReportCatcher.h"

#include "game/Services/CrashReporting.h"
#include "platform/runtime/Settings.h"
#include "support/GameTestEnvironment.h"

namespace tozzle::test {

CrashReportCatcher::CrashReportCatcher() {
    // Started first because the upload host below needs the port.
    server_.start();
    server_.on("POST", "/api/2/apps/.*/crashes/upload", testsupport::LoopbackServer::respond(201));
    auto& settings = platform::Settings::instance().crashReports;
    settings.uploadProtocol = "http";
    settings.uploadHost = "127.0.0.1:" + std::to_string(server_.port());
    CrashReporting::SetupCrashReporting();
}

std::vector<std::string> CrashReportCatcher::traces() const {
    std::vector<std::string> out;
    for (const auto& request : server_.requests()) {
        const auto* part = request.part("log");
        if (!part) continue;
        // The report is a head of device lines, a blank line, the trace and "\nLog: ".
        const std::string& text = part->data;
        std::size_t from = text.find("\n\n");
        std::size_t to = text.rfind("\nLog: ");
        // In "A\n\nT\nLog: " from is 1 and to is 4, giving "T"; if the markers overlap, the
        // unsigned length would wrap.
        if (from == std::string::npos || to == std::string::npos || to < from + 2) continue;
        out.push_back(text.substr(from + 2, to - from - 2));
    }
    return out;
}

bool CrashReportCatcher::waitFor(std::size_t count) const {
    return GameTestEnvironment::pumpUntil([&] { return traces().size() >= count; });
}

}  // namespace tozzle::test
