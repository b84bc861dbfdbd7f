/*
 * Checks how a device's push token gets into the request queue. Making a profile current fires the
 * hook wired by the fixture, which calls registerDeviceToken; that picks a push provider for the
 * device, and once the token has come a PUT to /devices is queued for the profile. The tests set
 * the device and the settings first, then the profile, then jump the clock past the token delay
 * and read the queue, the provider and the log. Provider and token are shared by the profiles of
 * one run, while registration is tracked per profile.
 */
#include "NotificationTestKit.h"

#include <stdexcept>

#include "game/Services/notification/AirAmazonMessagingEvent.h"
#include "platform/runtime/Runtime.h"

namespace tozzle {
namespace {

using test::NotificationTest;

class PushRegistrationTest : public NotificationTest {
protected:
    // The device's token as its push service hands it out.
    static std::string deviceToken(const std::string& device) {
        if (device == "ios") return platform::RemoteNotifier::instance().deviceToken();
        if (device == "android") return platform::GcmPush::instance().deviceToken();
        return platform::AmazonMessagingContext::instance().deviceToken();
    }
    static constexpr std::int64_t TOKEN_DELAY_MS = 2000;  // the default of the settings
};

TEST_F(PushRegistrationTest, EachDeviceQueuesItsTokenOncePerProfileAndRun) {
    struct Case {
        const char* device;
        const char* platform;
    };
    const Case cases[] = {{"ios", "ios"}, {"android", "android"}, {"kindle", "kindle"}};
    for (const auto& c : cases) {
        resetNotifications();
        test::PlayerDataEnvironment::resetServices();
        // The hook is set after resetServices and before becomeCurrent, which reaches
        // registerDeviceToken through it.
        DataService::getInstance().setProfileHooks({{}, [] { NotificationService::getInstance().registerDeviceToken(); }});
        env.useDevice(c.device);
        clearLog();
        // The ids differ per device, such as 10ios and -guest-ios, so requests of an earlier pass
        // cannot be counted here. The second id shows that guests register too.
        const std::string first = std::string("10") + c.device, second = std::string("-guest-") + c.device;

        auto profile = becomeCurrent(first);
        ASSERT_NE(NotificationService::getInstance().pushProvider(), nullptr) << c.device;
        EXPECT_TRUE(registrations(first).empty()) << c.device << ": queued before the token came";
        jump(TOKEN_DELAY_MS);
        const auto queued = registrations(first);
        ASSERT_EQ(queued.size(), 1u) << c.device;
        EXPECT_EQ(queued[0].method, "PUT");
        EXPECT_EQ(queued[0].data, (nlohmann::json{{"userId", first},
                                                  {"deviceId", deviceToken(c.device)},
                                                  {"platform", c.platform},
                                                  {"mac", ""}}))
            << c.device;
        EXPECT_EQ(NotificationService::getInstance().pushProvider()->token(), deviceToken(c.device));

        // The same profile again: nothing more.
        DataService::getInstance().setCurrentProfile(profile);
        // Leaves time for a second token to arrive, had the provider been asked again. The log
        // line then shows that the repeat did reach registerDeviceToken and was turned away there.
        jump(TOKEN_DELAY_MS);
        EXPECT_EQ(registrations(first).size(), 1u) << c.device;
        EXPECT_NE(logFile().find("Device has registered yet"), std::string::npos) << c.device;

        // Another profile in the same run: its own, with the same token, at once.
        becomeCurrent(second);
        // There is no jump in between: the token is already held, so the request is queued within
        // the setCurrentProfile call.
        const auto other = registrations(second);
        ASSERT_EQ(other.size(), 1u) << c.device;
        EXPECT_EQ(other[0].data["deviceId"], deviceToken(c.device));
        EXPECT_EQ(other[0].data["userId"], second);
        jump(TOKEN_DELAY_MS);
        EXPECT_EQ(registrations(second).size(), 1u) << c.device;
        EXPECT_EQ(registrations(first).size(), 1u) << c.device;
        EXPECT_EQ(logFile().find(deviceToken(c.device)), std::string::npos) << c.device << ": token logged";
    }
}

TEST_F(PushRegistrationTest, TheDesktopHasNoPushProvider) {
    env.useDevice("desktop");
    becomeCurrent("1001");
    // Ten times the delay, 20 s, rules out a provider that is merely slow.
    jump(10 * TOKEN_DELAY_MS);
    EXPECT_EQ(NotificationService::getInstance().pushProvider(), nullptr);
    EXPECT_TRUE(registrations("1001").empty());
}

TEST_F(PushRegistrationTest, NothingIsDoneWithoutACurrentProfileOrForOneWithoutId) {
    env.useDevice("android");
    NotificationService::getInstance().registerDeviceToken();
    EXPECT_EQ(NotificationService::getInstance().pushProvider(), nullptr);
    becomeCurrent("");
    EXPECT_EQ(NotificationService::getInstance().pushProvider(), nullptr);
    // The same message appears for a profile already queued and for a call turned away here, so
    // finding it in a log does not prove that a request was queued.
    EXPECT_NE(logFile().find("Device has registered yet"), std::string::npos);
}

TEST_F(PushRegistrationTest, AProviderWithoutTokenLeavesEveryProfileWaiting) {
    // With a negative delay the token does not come. The setting applies to the android device
    // here despite its name, and it is in place before the provider is made.
    platform::Settings::instance().push.desktopTokenDelaySeconds = -1;
    env.useDevice("android");
    becomeCurrent("1001");
    jump(60'000);
    becomeCurrent("1002");
    jump(60'000);
    EXPECT_TRUE(registrations("1001").empty());
    EXPECT_TRUE(registrations("1002").empty());
    EXPECT_EQ(NotificationService::getInstance().pushProvider()->token(), "");
    // Each profile found the provider waiting: it registered with the service once.
    EXPECT_EQ(platform::GcmPush::instance().argsOf("register").size(), 1u);
}

TEST_F(PushRegistrationTest, AndroidRegistersWithTheSenderIdAndIgnoresTheServicesOtherNews) {
    platform::Settings::instance().push.androidSenderId = "493827160055";
    env.useDevice("android");
    becomeCurrent("1001");
    auto& gcm = platform::GcmPush::instance();
    ASSERT_EQ(gcm.argsOf("register").size(), 1u);
    EXPECT_EQ(gcm.argsOf("register")[0]["senderId"], "493827160055");
    using Kind = platform::GcmPushEvent::Kind;
    // None of these four kinds may set the token or queue a request. The 10 ms jump delivers them
    // while staying well inside the 2000 ms token delay, so a token seen right after it could not
    // be the regular one.
    for (auto kind : {Kind::Unregistered, Kind::Message, Kind::Error, Kind::RecoverableError})
        gcm.raise({kind, "news", {{"message", "hello"}}});
    jump(10);
    EXPECT_EQ(NotificationService::getInstance().pushProvider()->token(), "");
    EXPECT_TRUE(registrations("1001").empty());
    jump(TOKEN_DELAY_MS);
    EXPECT_EQ(registrations("1001").size(), 1u);
    // Null means that this provider keeps no messages, unlike the iOS one, so the pointer has to
    // be checked before it is read.
    EXPECT_EQ(NotificationService::getInstance().pushProvider()->notifications(), nullptr);
}

TEST_F(PushRegistrationTest, OnIosReturningToTheGameAsksAgainAndQueuesNothingNew) {
    env.useDevice("ios");
    becomeCurrent("1001");
    jump(TOKEN_DELAY_MS);
    ASSERT_EQ(registrations("1001").size(), 1u);
    auto& notifier = platform::RemoteNotifier::instance();
    ASSERT_EQ(notifier.argsOf("subscribe").size(), 1u);
    EXPECT_EQ(notifier.argsOf("subscribe")[0],
              (nlohmann::json{{"notificationStyles", {"alert", "badge", "sound"}}}));
    // Emptied before the return to the game, so the message found later stems from the second
    // round.
    clearLog();

    platform::Runtime::instance().deactivate();
    platform::Runtime::instance().activate();
    ASSERT_EQ(notifier.argsOf("subscribe").size(), 2u);
    EXPECT_TRUE(notifier.argsOf("subscribe")[1].is_null());  // again, without options
    // Gives the repeated subscribe the full token delay to answer; the profile is already
    // registered, so its queue stays at one request.
    jump(TOKEN_DELAY_MS);
    EXPECT_EQ(registrations("1001").size(), 1u);
    EXPECT_NE(logFile().find("Device has registered yet"), std::string::npos);

    // Messages received while running are kept.
    notifier.raiseNotification({{"aps", {{"alert", "A friend sent you a life"}}}});
    jump(10);
    const auto* kept = NotificationService::getInstance().pushProvider()->notifications();
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->size(), 1u);
    EXPECT_EQ((*kept)[0]["aps"]["alert"], "A friend sent you a life");
}

TEST_F(PushRegistrationTest, TheKindleWrapperPassesOnlyTheRegistrationId) {
    env.useDevice("kindle");
    // The one instance is made first, so the construction tried below is a second one and has to
    // throw.
    auto& wrapper = AirAmazonMessaging::getInstance();
    try {
        AirAmazonMessaging second;
        ADD_FAILURE() << "a second wrapper was made";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "This is a singleton, use getInstance(), do not call the constructor directly.");
    }
    std::vector<std::string> ids;
    wrapper.addEventListener(AirAmazonMessagingEvent::REGISTRATION_ID_RECIVED, [&](platform::Event& e) {
        ids.push_back(dynamic_cast<AirAmazonMessagingEvent&>(e).registrationId);
    });
    auto& context = platform::AmazonMessagingContext::instance();
    context.raiseStatus("error", "ERROR_SERVICE_NOT_AVAILABLE");
    context.raiseStatus("registrationId", "amzn1.adm-registration.v3.abc");
    // This jump delivers both statuses; the error adds no entry, so the list holds just the
    // registration id.
    jump(10);
    EXPECT_EQ(ids, std::vector<std::string>{"amzn1.adm-registration.v3.abc"});
    wrapper.registerDevice();
    ASSERT_EQ(context.argsOf("registerDevice").size(), 1u);
}

}  // namespace
}  // namespace tozzle
