/*
 * Follows crash reports from sending through storage to a later retry, with a loopback server in
 * place of the report host. A report that cannot be delivered goes into the CrashLog record, and
 * SetupCrashReporting() starts sending what is stored there. The tests therefore prepare the
 * record, the status and the server first and call the setup afterwards. Uploads run through the
 * shared HttpLoader, so results are awaited by pumping, not read at once.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/Services/CrashReporting.h"
#include "game/reporting/HockeyAppReport.h"
#include "platform/net/HttpLoader.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Settings.h"
#include "platform/runtime/UncaughtErrorEvent.h"
#include "platform/storage/LocalStorage.h"
#include "platform/storage/StorageRecord.h"
#include "support/GameTestEnvironment.h"
#include "support/LoopbackServer.h"

using namespace tozzle;
using testsupport::LoopbackServer;

namespace {

struct CrashReportingTest : ::testing::Test {
    test::GameTestEnvironment env{"android"};
    LoopbackServer server;
    // The handler reads this through the captured fixture when a request arrives, so a test can
    // change the answer between uploads.
    int status = 200;
    std::string uploadPath;

    void SetUp() override {
        // Started before the settings are filled in, because the upload host needs the server's
        // port.
        server.start();
        uploadPath = "/api/2/apps/" + platform::Settings::instance().crashReports.androidAppId + "/crashes/upload";
        server.on("POST", uploadPath, [this](const testsupport::ReceivedRequest&, testsupport::Reply& r) { r.status = status; });
        auto& settings = platform::Settings::instance().crashReports;
        settings.uploadProtocol = "http";
        settings.uploadHost = "127.0.0.1:" + std::to_string(server.port());
    }

    // On an empty record the [] lookups create null entries, and looping over null yields nothing,
    // so an empty store gives an empty list and no error.
    std::vector<std::string> stored() {
        std::vector<std::string> out;
        auto record = platform::StorageRecord::getLocal("CrashLog");
        for (auto& t : record->data()["crashModel"]["crashLogs"]) out.push_back(t.get<std::string>());
        return out;
    }
    // Has to run before SetupCrashReporting(), which is what picks the stored reports up. The
    // flush puts them where a restart() would find them too.
    void storeReports(const std::vector<std::string>& texts) {
        auto record = platform::StorageRecord::getLocal("CrashLog");
        record->data()["crashModel"] = {{"crashLogs", texts}};
        record->flush();
    }
    // A new start of the application: the storage is read afresh.
    void restart() {
        CrashReporting::reset();
        platform::LocalStorage::reset();
        platform::Runtime::instance().reset();
        env.useDevice("android");
    }
    bool waitForRequests(std::size_t n) {
        return test::GameTestEnvironment::pumpUntil([&] { return server.requestCount() >= n; });
    }
    bool waitForExit() {
        return test::GameTestEnvironment::pumpUntil([] { return platform::Runtime::instance().exitRequested(); });
    }
};

TEST_F(CrashReportingTest, WarningUploadsOneMultipartPartAndGoesOn) {
    CrashReporting::SetupCrashReporting();
    CrashReporting::sendWarning("X");
    ASSERT_TRUE(waitForRequests(1));
    auto req = server.requests().at(0);
    EXPECT_EQ(req.path, uploadPath);
    ASSERT_EQ(req.parts.size(), 1u);
    const auto& part = req.parts[0];
    EXPECT_EQ(part.name, "log");
    EXPECT_EQ(part.fileName, "crash.log");
    EXPECT_EQ(part.contentType, "application/octet-stream");
    EXPECT_EQ(part.headers.get("Content-Transfer-Encoding").value_or(""), "binary");
    const auto& device = platform::Runtime::instance().deviceProfile();
    std::string head = "Package: com.tozzlemoor.game\nVersion: 1000000\nOS: " + device.os + " : " + device.version +
                       "\nManufacturer: " + device.manufacturer + "\nModel: ";
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(part.data.rfind(head, 0), 0u) << part.data;
    EXPECT_NE(part.data.find("\nDate: "), std::string::npos);
    EXPECT_NE(part.data.find("\n\nWarning:X\nLog: "), std::string::npos);
    // The text ends right after the label, so a warning sent without a log leaves that field
    // empty.
    EXPECT_EQ(part.data.substr(part.data.size() - 5), "Log: ");
    platform::HttpLoader::shared().poll();
    EXPECT_FALSE(platform::Runtime::instance().exitRequested());
    EXPECT_TRUE(stored().empty());
}

TEST_F(CrashReportingTest, ServerErrorKeepsTheReportAndItIsSentAtTheNextStart) {
    status = 500;
    CrashReporting::SetupCrashReporting();
    CrashReporting::sendCrash("boom");
    // The exit comes after the failed upload has been dealt with, so the record can be read
    // straight away.
    ASSERT_TRUE(waitForExit());
    auto kept = stored();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(kept[0].find("\nboom\n"), std::string::npos);

    restart();
    status = 200;
    // Forgets the first upload; otherwise waitForRequests(1) would be satisfied before the retry
    // was sent.
    server.clearLog();
    CrashReporting::SetupCrashReporting();
    ASSERT_TRUE(waitForRequests(1));
    EXPECT_EQ(server.requests()[0].parts.at(0).data, kept[0]);  // the stored text, unchanged
    // The report leaves the store after the server's answer, not when the request arrives, so this
    // needs a wait of its own.
    ASSERT_TRUE(test::GameTestEnvironment::pumpUntil([&] { return stored().empty(); }));
}

// A 404 empties the store just as a 200 does, while 500 and 503 keep the report. A report the
// server turns down is thus not sent again at each start.
TEST_F(CrashReportingTest, ClientErrorStatusCountsAsDelivered) {
    status = 404;
    storeReports({"old report"});
    CrashReporting::SetupCrashReporting();
    ASSERT_TRUE(test::GameTestEnvironment::pumpUntil([&] { return stored().empty(); }));
}

// Without any answer the report is kept as after a 500, and the application still ends instead of
// waiting for the server.
TEST_F(CrashReportingTest, RefusedConnectionStoresTheReportAndEnds) {
    server.stop();
    CrashReporting::SetupCrashReporting();
    CrashReporting::sendCrash("offline");
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(stored().size(), 1u);
}

// The store holds twenty reports. The twenty-first is dropped and the older ones stay, in their
// order; a full store must not keep the crash from ending the application.
TEST_F(CrashReportingTest, FullStoreTakesNoMoreButStillEnds) {
    std::vector<std::string> twenty;
    for (int i = 0; i < 20; ++i) twenty.push_back("report " + std::to_string(i));
    storeReports(twenty);
    server.stop();
    CrashReporting::SetupCrashReporting();
    CrashReporting::sendCrash("one too many");
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(stored(), twenty);
}

// A single start empties the whole store: one delivered report leads on to the next, so the order
// of arrival shows the order of sending.
TEST_F(CrashReportingTest, StoredReportsDrainOldestFirstOneAfterAnother) {
    storeReports({"first", "second", "third"});
    CrashReporting::SetupCrashReporting();
    ASSERT_TRUE(test::GameTestEnvironment::pumpUntil([&] { return stored().empty(); }));
    auto reqs = server.requests();
    ASSERT_EQ(reqs.size(), 3u);
    EXPECT_EQ(reqs[0].parts.at(0).data, "first");
    EXPECT_EQ(reqs[1].parts.at(0).data, "second");
    EXPECT_EQ(reqs[2].parts.at(0).data, "third");
}

TEST_F(CrashReportingTest, WithoutNetworkOnlyTheOldestIsTried) {
    storeReports({"first", "second"});
    status = 503;
    CrashReporting::SetupCrashReporting();
    ASSERT_TRUE(waitForRequests(1));
    // Leaves time for a second upload that should not come. One failure stops the sending, so
    // "second" is not tried and both reports stay in place.
    for (int i = 0; i < 20; ++i) platform::HttpLoader::shared().poll();
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(stored(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(CrashReportingTest, UncaughtErrorIsReportedAndEndsTheApplication) {
    CrashReporting::SetupCrashReporting();
    // The guard catches what the function throws and passes it to the reporter, so the test itself
    // goes on.
    platform::Runtime::instance().guard([] { throw std::runtime_error("null object reference"); });
    ASSERT_TRUE(waitForExit());
    ASSERT_EQ(server.requestCount(), 1u);
    // The message follows the blank line directly, without the "Warning:" that sendWarning() puts
    // there.
    EXPECT_NE(server.requests()[0].parts.at(0).data.find("\n\nnull object reference\n"), std::string::npos);
}

TEST_F(CrashReportingTest, SocketLayerErrorsAreIgnored) {
    CrashReporting::SetupCrashReporting();
    // These errors carry the numbers 2002 and 2029; unlike the runtime_error in the test above,
    // they cause neither an upload nor an exit.
    platform::Runtime::instance().guard([] { throw platform::RuntimeError(2002, "invalid socket"); });
    platform::Runtime::instance().guard([] { throw platform::RuntimeError(2029, "stream not open"); });
    for (int i = 0; i < 20; ++i) platform::HttpLoader::shared().poll();
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_FALSE(platform::Runtime::instance().exitRequested());
}

// On the desktop the setup leaves no reporter, so sendCrash() does nothing and does not end the
// application either. The iOS half only builds a report and sends none, which is why no server is
// needed here.
TEST(CrashReportingPlatforms, DesktopHasNoReporterAndIosReportsTheVersionNumber) {
    test::GameTestEnvironment env("desktop");
    CrashReporting::SetupCrashReporting();
    EXPECT_EQ(CrashReporting::reporter(), nullptr);
    CrashReporting::sendCrash("ignored");
    EXPECT_FALSE(platform::Runtime::instance().exitRequested());

    env.useDevice("ios");
    // The setup is run again after the change of device, as it is what chooses the reporter. Its
    // version is the dotted text, where the Android report has 1000000.
    CrashReporting::SetupCrashReporting();
    ASSERT_NE(CrashReporting::reporter(), nullptr);
    EXPECT_EQ(CrashReporting::reporter()->version(), "1.0.0");
    EXPECT_NE(CrashReporting::reporter()->buildReport("t").find("\nVersion: 1.0.0\n"), std::string::npos);
}

}  // namespace
