/*
 * Runs the three push services, for iOS, Android and Kindle, through the same checks by wrapping
 * their differing calls in a table of functions. A test resets the shared instances, sets the
 * token delay and the device, attaches listeners, asks for a token and then moves the clock with
 * frame(). Tokens and errors land in vectors owned by the test, so listeners must not be run once
 * those vectors are gone. The remaining tests cover a zero delay, notification styles and incoming
 * messages.
 */
#include "StandInFixture.h"

#include <functional>
#include <optional>
#include <vector>

using platform::AmazonMessagingContext;
using platform::GcmPush;
using platform::GcmPushEvent;
using platform::NativeOutcome;
using platform::PushExtension;
using platform::RemoteNotifier;
using platform::Settings;

namespace {

class PushStandInsTest : public platform::test::StandInTest {};

// One push stand-in driven the same way: asked for a token, heard for it.
struct Provider {
    const char* name;
    const char* device;
    // Looks the instance up on each use, so no reference is held across resetAll().
    std::function<PushExtension&()> get;
    // The listeners keep references to both vectors, which therefore have to live until the last
    // frame that may deliver something.
    std::function<void(std::vector<std::string>& tokens, std::vector<std::string>& errors)> listen;
    std::function<void()> ask;
    // The name used for scripting and for the call record. It can differ from the method:
    // registerPush() is recorded as "register".
    const char* operation;
};

std::vector<Provider> providers() {
    return {
        {"ios", "ios", [] () -> PushExtension& { return RemoteNotifier::instance(); },
         [](auto& tokens, auto&) { RemoteNotifier::instance().onToken([&](const std::string& t) { tokens.push_back(t); }); },
         [] { RemoteNotifier::instance().subscribe({{"notificationStyles", {"alert", "badge", "sound"}}}); }, "subscribe"},
        {"android", "android", [] () -> PushExtension& { return GcmPush::instance(); },
         [](auto& tokens, auto& errors) {
             GcmPush::instance().addEventListener([&](const GcmPushEvent& e) {
                 // The event's text is the token for Registered and the message for Error, so the
                 // kind has to be checked before it is used.
                 if (e.kind == GcmPushEvent::Kind::Registered) tokens.push_back(e.text);
                 if (e.kind == GcmPushEvent::Kind::Error) errors.push_back(e.text);
             });
         },
         [] { GcmPush::instance().registerPush("123456789012"); }, "register"},
        {"kindle", "kindle", [] () -> PushExtension& { return AmazonMessagingContext::instance(); },
         [](auto& tokens, auto& errors) {
             AmazonMessagingContext::instance().addStatusListener([&](const std::string& code, const std::string& level) {
                 // The token travels in the level argument, and the code tells what the level
                 // holds.
                 if (code == AmazonMessagingContext::REGISTRATION_ID) tokens.push_back(level);
                 if (code == AmazonMessagingContext::ERROR) errors.push_back(level);
             });
         },
         [] { AmazonMessagingContext::instance().call("registerDevice"); }, "registerDevice"},
    };
}

TEST_F(PushStandInsTest, EachHandsOutTheDevicesTokenAfterTheDelay) {
    for (const auto& p : providers()) {
        // Reset comes first, then delay and device, so that both apply to the instances used
        // below. It also comes before any frame of this round, as listeners of the previous round
        // refer to vectors that no longer exist.
        resetAll();
        Settings::instance().push.desktopTokenDelaySeconds = 3;
        useDevice(p.device);
        std::vector<std::string> tokens, errors;
        p.listen(tokens, errors);
        p.ask();
        // 3 s is 3,000 ms: one millisecond short here, exactly reached by the next frame.
        frame(2'999);
        EXPECT_TRUE(tokens.empty()) << p.name;
        frame(1);
        ASSERT_EQ(tokens.size(), 1u) << p.name;
        EXPECT_EQ(tokens[0], p.get().deviceToken()) << p.name;
        EXPECT_FALSE(tokens[0].empty()) << p.name;
        // Asked again, the same device gives the same token.
        p.ask();
        frame(3'000);
        ASSERT_EQ(tokens.size(), 2u) << p.name;
        EXPECT_EQ(tokens[1], tokens[0]) << p.name;
        EXPECT_TRUE(errors.empty()) << p.name;
        // Both requests are recorded under the operation's name, not merged because the token is
        // the same.
        EXPECT_EQ(p.get().argsOf(p.operation).size(), 2u) << p.name;
        // The token is a credential, so it must not appear in the log.
        EXPECT_EQ(log.find(tokens[0]), std::string::npos) << p.name;
    }
}

TEST_F(PushStandInsTest, NoTokenWhenTheDelayIsNeverOrTheServiceFails) {
    struct Case {
        int delaySeconds;
        NativeOutcome outcome;
        bool error;  // the service reports a failure (not on iOS, where nothing is heard)
    };
    // A negative delay means that no token comes even on success. A TimeOut stays silent, and a
    // Failure is reported as an error where the service has a way to do so.
    const Case cases[] = {
        {-1, NativeOutcome::Success, false},
        {1, NativeOutcome::TimeOut, false},
        {1, NativeOutcome::Failure, true},
    };
    for (const auto& p : providers()) {
        for (const auto& c : cases) {
            resetAll();
            Settings::instance().push.desktopTokenDelaySeconds = c.delaySeconds;
            useDevice(p.device);
            std::vector<std::string> tokens, errors;
            p.listen(tokens, errors);
            // Scripted after resetAll() and before asking, since the outcome has to be in place
            // when the request is made.
            p.get().script(p.operation, c.outcome);
            p.ask();
            // Ten seconds in steps of one, well past the 1 s delay, so a late token would still be
            // caught.
            for (int i = 0; i < 10; ++i) frame(1'000);
            EXPECT_TRUE(tokens.empty()) << p.name;
            // The iOS entry ignores the error vector because its listener hears tokens alone. A
            // failure there looks the same as silence.
            EXPECT_EQ(!errors.empty(), c.error && std::string(p.name) != "ios") << p.name;
        }
    }
}

TEST_F(PushStandInsTest, ANoDelayTokenComesOnTheNextFrame) {
    Settings::instance().push.desktopTokenDelaySeconds = 0;
    useDevice("android");
    std::vector<std::string> tokens;
    GcmPush::instance().addEventListener([&](const GcmPushEvent& e) { tokens.push_back(e.text); });
    GcmPush::instance().registerPush("1");
    EXPECT_TRUE(tokens.empty());
    // Drained directly, without frame(), so no clock time is passed on: a zero delay still means
    // the next drain and not inside the call.
    platform::MainQueue::instance().drain();
    EXPECT_EQ(tokens.size(), 1u);
}

TEST_F(PushStandInsTest, OnlyTheIosDeviceOffersNotificationStyles) {
    for (const char* device : {"desktop", "android", "kindle"}) {
        useDevice(device);
        EXPECT_TRUE(RemoteNotifier::instance().supportedNotificationStyles().empty()) << device;
        std::vector<std::string> tokens;
        RemoteNotifier::instance().onToken([&](const std::string& t) { tokens.push_back(t); });
        RemoteNotifier::instance().subscribe();
        // Longer than the default delay of 2 s, so an empty list isn't just a token still on its
        // way.
        frame(5'000);
        EXPECT_TRUE(tokens.empty()) << device;
        // Drops the listener before the vector it refers to goes out of scope at the end of this
        // round.
        RemoteNotifier::reset();
    }
    useDevice("ios");
    EXPECT_EQ(RemoteNotifier::instance().supportedNotificationStyles(),
              (std::vector<std::string>{RemoteNotifier::ALERT, RemoteNotifier::BADGE, RemoteNotifier::SOUND}));
}

TEST_F(PushStandInsTest, PushMessagesReachTheirListenersOnALaterFrame) {
    useDevice("ios");
    std::vector<nlohmann::json> payloads;
    // The returned id is the handle that removeListener() needs further down.
    auto id = RemoteNotifier::instance().onNotification([&](const nlohmann::json& p) { payloads.push_back(p); });
    RemoteNotifier::instance().raiseNotification({{"aps", {{"alert", "hi"}}}});
    EXPECT_TRUE(payloads.empty());
    frame();
    ASSERT_EQ(payloads.size(), 1u);
    EXPECT_EQ(payloads[0]["aps"]["alert"], "hi");
    RemoteNotifier::instance().removeListener(id);
    RemoteNotifier::instance().raiseNotification({{"aps", {{"alert", "again"}}}});
    frame();
    // Still the one message from before: the second was raised after the listener had been
    // removed.
    EXPECT_EQ(payloads.size(), 1u);
}

}  // namespace
