/*
 * Checks that values from a JSON settings file reach the social, push and device parts, and that
 * bad values fall back with a logged warning. The fixture writes JSON to a temporary file and
 * loads it back, and a test either installs the result as Settings::instance() or inspects it
 * alone. Installing comes before the network is used, so that session and account follow the file.
 * The last test needs no fixture and covers generated pictures and their URLs.
 */
#include "StandInFixture.h"

#include <filesystem>
#include <fstream>

#include "platform/core/Crypto.h"

using platform::Settings;
using platform::SocialNetwork;
using platform::Bitmap;
using platform::SocialAccount;
using platform::SocialSettings;

namespace {

class DesktopSettingsTest : public platform::test::StandInTest {
protected:
    // The random part of the name keeps test processes running side by side from overwriting each
    // other's file.
    DesktopSettingsTest() : file(std::filesystem::temp_directory_path() / ("tozzle-settings-" + platform::Crypto::randomHex(6) + ".json")) {}
    ~DesktopSettingsTest() override { std::filesystem::remove(file); }

    Settings load(const nlohmann::json& content) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file. A named stream could leave the text in its buffer while loadFile reads.
        std::ofstream(file) << content.dump();
        return Settings::loadFile(file);
    }

    std::filesystem::path file;
};

TEST_F(DesktopSettingsTest, TheSettingsFileDrivesTheStandIns) {
    Settings::instance() = load({
        {"social",
         {{"appId", "5150"},
          {"desktopSession", "loggedIn"},
          {"desktopPlayerId", "31337"},
          {"desktopFirstName", "Nora"},
          {"desktopFriendsInGame", 4},
          {"desktopFriendsNotInGame", 0},
          {"desktopInvitableFriends", 1}}},
        {"push", {{"desktopTokenDelaySeconds", 7}}},
        {"device", {{"localNotifications", false}}},
    });
    EXPECT_FALSE(Settings::instance().device.localNotifications);
    EXPECT_EQ(Settings::instance().social.appId, "5150");

    auto& network = SocialNetwork::instance();
    EXPECT_TRUE(network.isAuthenticated());
    const auto me = network.meReply("id,first_name,friends.fields(id,installed),invitable_friends");
    EXPECT_EQ(me["id"], "31337");
    EXPECT_EQ(me["first_name"], "Nora");
    // 4 friends in the game plus 0 outside it.
    EXPECT_EQ(me["friends"]["data"].size(), 4u);
    EXPECT_EQ(me["invitable_friends"]["data"].size(), 1u);
    // The setting is in seconds and the delay in milliseconds: 7 * 1000.
    EXPECT_EQ(platform::GcmPush::instance().tokenDelayMs(), 7000);
}

TEST_F(DesktopSettingsTest, AWrongTypeKeepsTheDefaultWithAWarning) {
    // Both values have the wrong JSON type: a number for a bool and a string for a number.
    const Settings s = load({{"device", {{"localNotifications", 0}}}, {"push", {{"desktopTokenDelaySeconds", "2"}}}});
    // A 0 taken as a bool would give false, so true means the default was kept.
    EXPECT_TRUE(s.device.localNotifications);
    // The default is the same number as the rejected text, so it is the warning looked for below
    // that shows the string was refused.
    EXPECT_EQ(s.push.desktopTokenDelaySeconds, 2);
    EXPECT_NE(log.find("device.localNotifications"), std::string::npos) << log;
    EXPECT_NE(log.find("push.desktopTokenDelaySeconds"), std::string::npos) << log;
    EXPECT_NE(s.describe().find("device.localNotifications = true"), std::string::npos);
}

TEST_F(DesktopSettingsTest, AnUnknownAnswerNameFallsBackToSuccessWithAWarning) {
    // Matches no known answer name, so the login is answered as a success and the warning names
    // the setting.
    Settings::instance().social.desktopLogin = "maybe";
    auto& network = SocialNetwork::instance();
    std::vector<platform::SocialNetworkEvent::Kind> kinds;
    network.addEventListener([&](const platform::SocialNetworkEvent& e) { kinds.push_back(e.kind); });
    network.authenticate("public_profile");
    frame();
    EXPECT_EQ(kinds, std::vector<platform::SocialNetworkEvent::Kind>{platform::SocialNetworkEvent::Kind::LoggedIn});
    EXPECT_NE(log.find("social.desktopLogin"), std::string::npos) << log;
}

}  // namespace

TEST(StandInPictures, EachIdHasItsOwnPictureAndInvitablesPointAtTheLocalPictureHost) {
    const Bitmap a = SocialNetwork::pictureOf("100001"), again = SocialNetwork::pictureOf("100001");
    const Bitmap b = SocialNetwork::pictureOf("100002");
    ASSERT_TRUE(a.complete());
    EXPECT_EQ(a.width, SocialNetwork::PICTURE_SIZE);
    EXPECT_EQ(a.height, SocialNetwork::PICTURE_SIZE);
    EXPECT_EQ(a.rgba, again.rgba);
    EXPECT_NE(a.rgba, b.rgba);
    // pixel() points at the first byte of a pixel, so adding 4 spans its red, green, blue and
    // alpha. A picture of one flat colour would fail here.
    EXPECT_NE(std::vector<std::uint8_t>(a.pixel(0, 0), a.pixel(0, 0) + 4),
              std::vector<std::uint8_t>(a.pixel(25, 19), a.pixel(25, 19) + 4));   // a figure on a ground

    SocialSettings settings;
    settings.desktopInvitableFriends = 1;
    EXPECT_EQ(SocialAccount::fromSettings(settings).invitableFriends.at(0).pictureUrl.find("http://127."), std::string::npos);
    settings.graphHost = "http://127.0.0.1:4000";
    const auto invitable = SocialAccount::fromSettings(settings).invitableFriends.at(0);
    // The URL holds the id without its first four characters, so an id such as "abcd12" would give
    // "/12/picture". substr throws if the id is shorter than four.
    EXPECT_EQ(invitable.pictureUrl, "http://127.0.0.1:4000/" + invitable.id.substr(4) + "/picture?width=50&height=50");
}
