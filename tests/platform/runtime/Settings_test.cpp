/*
 * Checks how Settings builds its values from built-in defaults and an optional JSON file, and how
 * it reports them. The fixture points AppDirectory at a scratch folder, so loadDefaultFile() reads
 * the settings.json that a test writes there. Problems in the file show up as warnings, which
 * LogCapture counts and searches. Several tests plant marker texts as secret values and then look
 * for them in the log and in describe().
 */
#include "platform/runtime/Settings.h"

#include "platform/runtime/AppDirectory.h"
#include "platform/runtime/PlatformTestHelpers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

using platform::AppDirectory;
using platform::PlatformLog;
using platform::Settings;
using platform::test::LogCapture;
using platform::test::ScratchDir;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { AppDirectory::setPath(dir.path()); }
    // Runs before the dir member is destroyed, so AppDirectory has let go of the scratch path by
    // the time the folder is deleted.
    void TearDown() override {
        AppDirectory::reset();
        Settings::reset();
    }
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before a test loads it. An existing file is truncated.
    void writeFile(const std::string& text) { std::ofstream(dir.path() / "settings.json") << text; }

    ScratchDir dir;
};

TEST_F(SettingsTest, DefaultsAreTheBuiltInValues) {
    const Settings s;
    EXPECT_EQ(s.server.protocol, "https");
    EXPECT_EQ(s.server.versionPath, "v0.3/");
    EXPECT_EQ(s.server.password, "");
    EXPECT_EQ(s.crashReports.kindleAppId, "1f3e5d7c9b0a2f4e6d8c0b1a3f5e7d9c");
    EXPECT_EQ(s.crashReports.androidAppId, "2e4d6c8b0a1f3e5d7c9b2a4f6e8d0c1b");
    EXPECT_EQ(s.crashReports.iosAppId, "3d5c7b9a1f0e2d4c6b8a3f5e7d9c1b0a");
    EXPECT_EQ(s.store.androidUrl, "market://details?id=com.tozzlemoor.game");
    EXPECT_EQ(s.store.kindleUrl, "");
    EXPECT_EQ(s.device.profile, "desktop");
    EXPECT_EQ(s.network.requestTimeoutSeconds, 60);
    // The default file is looked up under the current AppDirectory path, which is what lets the
    // other tests supply their own.
    EXPECT_EQ(Settings::defaultFile(), dir.path() / "settings.json");
}

TEST_F(SettingsTest, FileOverridesTheKeysItNamesAndKeepsDefaultsForTheRest) {
    writeFile(R"({
        "server": { "host": "game.test", "protocol": "http" },
        "device": { "profile": "kindle" },
        "window": { "width": 800, "height": "tall" },
        "network": { "requestTimeoutSeconds": 15, "retries": 3 },
        "colours": {}
    })");
    // Has to exist before the load, since warnings are captured only while the sink is installed.
    LogCapture log;
    const Settings s = Settings::loadDefaultFile();
    EXPECT_EQ(s.server.host, "game.test");
    EXPECT_EQ(s.server.protocol, "http");
    EXPECT_EQ(s.server.versionPath, "v0.3/");
    EXPECT_EQ(s.device.profile, "kindle");
    EXPECT_EQ(s.window.width, 800);
    EXPECT_EQ(s.window.height, 0);  // wrong type: default kept
    EXPECT_EQ(s.network.requestTimeoutSeconds, 15);
    EXPECT_EQ(log.count(PlatformLog::Level::Warning), 3) << log.all();  // "tall", "retries", "colours"
}

TEST_F(SettingsTest, MissingOrBrokenFileFallsBackToDefaultsWithAWarning) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"truncated", R"({ "server": { "password": "hunter2-in-a-broken-file)"},
        {"not an object", R"(["server", "hunter2-in-a-list"])"},
        {"group not an object", R"({ "server": "hunter2-as-a-group" })"},
    };
    for (const auto& c : cases) {
        // Clears what the previous case wrote; otherwise the result of one case could depend on
        // another.
        std::filesystem::remove(dir.path() / "settings.json");
        if (c.text) writeFile(c.text);
        LogCapture log;
        const Settings s = Settings::loadDefaultFile();
        // describe() hides the password but tells whether one is set, so a value taken from a
        // broken file would still make the texts differ.
        EXPECT_EQ(s.describe(), Settings().describe()) << c.name;
        EXPECT_EQ(log.count(PlatformLog::Level::Warning), 1) << c.name;
        // The broken inputs all contain "hunter2", so a warning that quoted the offending text
        // would be caught here.
        EXPECT_EQ(log.all().find("hunter2"), std::string::npos) << c.name << ": " << log.all();
    }
}

TEST_F(SettingsTest, SecretsAreMaskedWhenDescribedAndNeverLogged) {
    nlohmann::json file = nlohmann::json::object();
    int secrets = 0;
    for (const std::string& key : Settings::keys()) {
        if (!Settings::isSecret(key)) continue;
        // Splits a key at its first dot into group and member: "server.password" becomes
        // file["server"]["password"], and the JSON operator[] creates the group when it is not
        // there yet.
        const auto dot = key.find('.');
        file[key.substr(0, dot)][key.substr(dot + 1)] = "SECRET-" + key;
        ++secrets;
    }
    file["server"]["host"] = "visible.host.test";
    file["server"]["password"] = "SECRET-server.password";
    file["server"]["unknownKey"] = "SECRET-unknown";  // warned about by name only
    // Without at least one secret key the loop would plant nothing and the masking checks would
    // prove little.
    ASSERT_GE(secrets, 1);
    writeFile(file.dump());

    LogCapture log;
    const Settings s = Settings::loadDefaultFile();
    // Confirms that the secret was really loaded, so its absence from the texts below is due to
    // masking and not to a failed load.
    ASSERT_EQ(s.server.password, "SECRET-server.password");
    const std::string text = s.describe();
    EXPECT_NE(text.find("server.host = visible.host.test"), std::string::npos) << text;
    EXPECT_NE(text.find("server.password = (secret, set)"), std::string::npos) << text;
    EXPECT_EQ(text.find("SECRET"), std::string::npos) << text;
    EXPECT_EQ(log.all().find("SECRET"), std::string::npos) << log.all();
    // The mask still tells a missing secret from a present one.
    EXPECT_NE(Settings().describe().find("server.password = (secret, not set)"), std::string::npos);
}

// Names the keys outright because the previous test plants values only for keys that isSecret()
// already reports; a key dropped from that set would go unnoticed there.
TEST_F(SettingsTest, KnownSecretKeys) {
    for (const char* key : {"server.password", "eventAnalytics.androidApiKey", "eventAnalytics.iosApiKey",
                            "sessionAnalytics.iosKey", "sessionAnalytics.androidKey", "sessionAnalytics.kindleKey",
                            "ads.androidAppSignature", "ads.iosAppSignature"})
        EXPECT_TRUE(Settings::isSecret(key)) << key;
    EXPECT_FALSE(Settings::isSecret("server.host"));
}

}  // namespace
