#pragma once
// The crash-report service on a loopback server, for tests that check what the game reports:
// points the crash-report settings at the server and sets up the reporter of the device the
// GameTestEnvironment runs (a phone profile: only those have a reporter).
#include <cstddef>
#include <string>
#include <vector>

#include "support/LoopbackServer.h"

namespace tozzle::test {

class CrashReportCatcher {
public:
    CrashReportCatcher();

    // The texts reported so far ("Warning:..." for warnings), in the order received.
    std::vector<std::string> traces() const;
    // Pumps the game thread until at least `count` reports have arrived; false on time-out.
    bool waitFor(std::size_t count) const;

private:
    testsupport::LoopbackServer server_;
};

}  // namespace tozzle::test
