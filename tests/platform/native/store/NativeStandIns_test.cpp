#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Crypto.h"
#include "platform/core/MainQueue.h"
#include "platform/native/AdxExtension.h"
#include "platform/native/ChartboostExtension.h"
#include "platform/native/KontagentExtension.h"
#include "platform/native/SessionAnalyticsExtension.h"
#include "platform/storage/StorageFolder.h"

namespace platform {
namespace {

using nlohmann::json;

class NativeStandInsTest : public ::testing::Test {
protected:
    // The random suffix gives each test its own folder, so journal lines from another run cannot
    // upset the line counts. The storage path is set before the extensions are reset, so an
    // instance a test obtains afterwards finds it in place.
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("tozzle-native-" + Crypto::randomHex(8));
        std::filesystem::create_directories(folder_);
        StorageFolder::setPath(folder_);
        MainQueue::reset();
        resetAll();
    }
    // The extensions and the queue go first, so no waiting event outlives the test, and the folder
    // is deleted only once the storage path no longer points at it.
    void TearDown() override {
        resetAll();
        MainQueue::reset();
        StorageFolder::reset();
        // With an error_code, a failed deletion does not throw out of TearDown; the result is
        // ignored, so a leftover folder does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    static void resetAll() {
        KontagentExtension::reset();
        AdxExtension::reset();
        SessionAnalyticsExtension::reset();
        ChartboostExtension::reset();
    }
    // Each line is parsed on its own, so a blank line or an object spread over two lines makes
    // json::parse throw and the test fail. A file that cannot be opened gives an empty vector.
    std::vector<json> journal(const std::string& file) const {
        std::ifstream in(folder_ / file);
        std::vector<json> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
        return lines;
    }
    // Returns the raw text, so a search covers the whole file and not just the fields a test
    // thinks of. A missing file gives an empty string, which holds no secret either; the test
    // therefore also looks for the "set" mark.
    std::string journalText(const std::string& file) const {
        std::ifstream in(folder_ / file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path folder_;
};

// Every argument that carries a key, an ad id or a signature reaches the native side (the
// in-memory record) but only its "set" mark reaches the journal file.
TEST_F(NativeStandInsTest, SecretsReachTheNativeSideButNotTheJournal) {
    // One call with the way to read it back. The secrets must stand in the order of the call's
    // leading arguments, because they are compared by index: for the ads set-up, the app id is
    // recorded[0][0] and the signature recorded[0][1].
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string journalFile;
        std::function<std::vector<json>()> recorded;
        std::vector<std::string> secrets;
    };
    const std::string key = "0123456789abcdef0123456789abcdef";
    const std::string appId = "5a1b2c3d4e5f60718293a4b5";
    const std::string signature = "0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c";
    const std::vector<Case> cases = {
        {"event analytics session", [&] { KontagentExtension::instance()->createSession(key, "production"); },
         KontagentExtension::JOURNAL_FILE, [] { return KontagentExtension::instance()->argsOf("createSession"); },
         {key}},
        {"session analytics iOS key", [&] { SessionAnalyticsExtension::instance()->setIOSAPIKey(key); },
         SessionAnalyticsExtension::JOURNAL_FILE,
         [] { return SessionAnalyticsExtension::instance()->argsOf("setIOSAPIKey"); }, {key}},
        {"session analytics Android key", [&] { SessionAnalyticsExtension::instance()->setAndroidAPIKey(key); },
         SessionAnalyticsExtension::JOURNAL_FILE,
         [] { return SessionAnalyticsExtension::instance()->argsOf("setAndroidAPIKey"); }, {key}},
        {"ads set-up", [&] { ChartboostExtension::instance()->init(appId, signature); },
         ChartboostExtension::JOURNAL_FILE, [] { return ChartboostExtension::instance()->argsOf("init"); },
         {appId, signature}},
    };
    for (const auto& c : cases) {
        c.call();
        auto recorded = c.recorded();
        // The two session analytics cases share an instance, yet each finds one record because
        // argsOf() is asked for a single operation. The check is fatal since recorded[0] is read
        // next.
        ASSERT_EQ(recorded.size(), 1u) << c.name;
        for (std::size_t i = 0; i < c.secrets.size(); ++i) EXPECT_EQ(recorded[0][i], c.secrets[i]) << c.name;
        const std::string text = journalText(c.journalFile);
        EXPECT_NE(text.find("(secret, set)"), std::string::npos) << c.name;
        for (const auto& secret : c.secrets) EXPECT_EQ(text.find(secret), std::string::npos) << c.name;
    }
}

// An empty key is journaled as "(secret, not set)", so a missing key can be told from a given one
// without showing either. Ordinary empty arguments stay empty strings, and the JSON text in the
// last argument stays a string instead of becoming a nested object.
TEST_F(NativeStandInsTest, JournalHoldsOneLinePerCallInOrder) {
    auto ext = KontagentExtension::instance();
    ext->createSession("", "test");
    ext->customEvent("Login", "FB-Connect", "", "", "3", "", "{\"a\":1}");
    auto lines = journal(KontagentExtension::JOURNAL_FILE);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["operation"], "createSession");
    EXPECT_EQ(lines[0]["args"], json::array({"(secret, not set)", "test"}));
    EXPECT_EQ(lines[1]["extension"], KontagentExtension::EXTENSION_ID);
    EXPECT_EQ(lines[1]["args"], json::array({"Login", "FB-Connect", "", "", "3", "", "{\"a\":1}"}));
    EXPECT_EQ(lines[1]["outcome"], "success");
}

TEST_F(NativeStandInsTest, ContextsAndSupportFollowTheirScripts) {
    struct Case {
        const char* name;
        std::function<void(NativeOutcome)> script;
        std::function<bool()> ask;
    };
    const std::vector<Case> cases = {
        {"event analytics context",
         [](NativeOutcome o) { KontagentExtension::instance()->script("createContext", o); },
         [] { return KontagentExtension::instance()->createContext(); }},
        {"attribution context", [](NativeOutcome o) { AdxExtension::instance()->script("createContext", o); },
         [] { return AdxExtension::instance()->createContext(); }},
        {"session analytics support",
         [](NativeOutcome o) { SessionAnalyticsExtension::instance()->script("isSupported", o); },
         [] { return SessionAnalyticsExtension::instance()->isSupported(); }},
        {"ads support", [](NativeOutcome o) { ChartboostExtension::instance()->script("isSupported", o); },
         [] { return ChartboostExtension::instance()->isSupported(); }},
    };
    // Each operation is asked three times: unscripted it says true, then Failure and TimeOut both
    // turn into false, since a bool cannot tell them apart.
    for (const auto& c : cases) {
        EXPECT_TRUE(c.ask()) << c.name << " (unscripted)";
        c.script(NativeOutcome::Failure);
        EXPECT_FALSE(c.ask()) << c.name;
        c.script(NativeOutcome::TimeOut);
        EXPECT_FALSE(c.ask()) << c.name;
    }
}

// A call answers on two channels. For sendEvent the return value is the scripted text "refused",
// while the later status event carries the outcome's own word, "failure", as its level.
TEST_F(NativeStandInsTest, AttributionAnswersAtOnceAndReportsItsStatusOnALaterFrame) {
    auto adx = AdxExtension::instance();
    std::vector<AdxExtension::StatusEvent> statuses;
    adx->setStatusListener([&](const AdxExtension::StatusEvent& e) { statuses.push_back(e); });
    adx->script("sendEvent", NativeOutcome::Failure, "refused");

    EXPECT_EQ(adx->initAdx(true, 2), "success");
    EXPECT_EQ(adx->sendEvent("FirstPurchase", "0.99", "USD"), "refused");
    // Both events are still queued here; a listener called from inside initAdx or sendEvent would
    // already have filled the vector.
    EXPECT_TRUE(statuses.empty());
    EXPECT_EQ(adx->argsOf("initAdx")[0], json::array({true, 2}));
    EXPECT_EQ(adx->argsOf("sendEvent")[0], json::array({"FirstPurchase", "0.99", "USD"}));

    MainQueue::instance().drain();
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses[0].code, "initAdx");
    EXPECT_EQ(statuses[0].level, "success");
    EXPECT_EQ(statuses[1].code, "sendEvent");
    EXPECT_EQ(statuses[1].level, "failure");
}

TEST_F(NativeStandInsTest, InterstitialOutcomeArrivesLaterAndNotAfterTheExtensionIsGone) {
    std::optional<NativeOutcome> outcome;
    {
        auto ads = ChartboostExtension::instance();
        ads->setInterstitialListener([&](NativeOutcome o) { outcome = o; });
        ads->script("showInterstitial", NativeOutcome::Cancel);
        ads->showInterstitial();
        EXPECT_FALSE(outcome.has_value());
        MainQueue::instance().drain();
        EXPECT_EQ(outcome, NativeOutcome::Cancel);

        // Cleared so that the last check can tell a new report from the Cancel already received.
        outcome.reset();
        // This event is left in the queue on purpose: the extension is reset before the next
        // drain, which must then not reach the listener.
        ads->showInterstitial();
    }
    ChartboostExtension::reset();
    MainQueue::instance().drain();
    EXPECT_FALSE(outcome.has_value());
}

}  // namespace
}  // namespace platform
