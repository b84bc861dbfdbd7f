/*
 * Runs the analytics event service against a recorded native extension and checks which calls come
 * out, in what order and with what arguments. A test picks the device and the keys, starts the
 * service, sends events and then reads back what the extension was given. The device decides
 * whether a session opens, the event name and the current player decide the payload. The last test
 * turns to the constructors and base methods that must throw.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../Services/store/StoreTestKit.h"
#include "game/Common/Configs/AppConfig.h"
#include "game/Common/analytics/KontagentEventConstants.h"
#include "game/Services/kontagent/KontagentModuleBase.h"
#include "game/Services/kontagent/KontagentModuleMobile.h"
#include "game/ane/AirKontagent.h"
#include "game/com/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Settings.h"

namespace tozzle {
namespace {

using nlohmann::json;
using E = KontagentEventConstants;

// The two keys differ, so a session opened with the other platform's key fails the comparison in
// the device test.
const std::string ANDROID_KEY = "0123456789abcdef0123456789abcdef";
const std::string IOS_KEY = "fedcba9876543210fedcba9876543210";

class KontagentServiceTest : public test::StoreTest {
protected:
    // Device and keys are set before the service is first asked for, so whatever it reads while
    // starting is already in place. Call it once per fresh service; the device loop resets the
    // services before each call.
    void startOn(const std::string& device) {
        env.useDevice(device);
        platform::Settings::instance().eventAnalytics.androidApiKey = ANDROID_KEY;
        platform::Settings::instance().eventAnalytics.iosApiKey = IOS_KEY;
        KontagentService::getInstance();
    }
    // The fields that come with every payload checked here. They are read from the same sources as
    // the running code, so a new build number or date needs no change in the tests; expected
    // payloads merge them in with update.
    static json buildFields() {
        return {{"build_number", platform::Runtime::applicationVersion()},
                {"build_date", KontagentModuleMobile::BUILD_DATE}};
    }
};

// The common player fields: zeros before a login, the current player's afterwards.
TEST_F(KontagentServiceTest, TheCommonPayloadFollowsTheCurrentPlayer) {
    startOn("android");
    // Sent before any login, so this event must show the zeros; the same event sent again after
    // the login shows the player's values.
    KontagentService::sendEvent2(E::EVT_NAME_LEVEL_START, {{"st1", "3"}});

    auto profile = login("-guest-1", 120, 33, 1);
    profile->setPaidUser(1);
    profile->setSessionCount(4);
    // The tag is a letter here but is expected as the number 1 in ab_tag; without a player the
    // field is 0.
    profile->setAudienceTag("b");
    KontagentService::sendEvent2(E::EVT_NAME_LEVEL_START, {{"st1", "3"}});

    auto events = analyticsEvents();
    ASSERT_EQ(events.size(), 2u);
    json before{{"fb_id", 0},        {"gameID", 0},       {"is_payer", 0}, {"session_count", 0},
                {"app_version", AppConfig::appVersion()}, {"current_gold", 0}, {"ab_tag", 0}};
    before.update(buildFields());
    // Argument 6 is the JSON payload. The whole object is compared, so a surplus field fails as
    // well as a missing one.
    EXPECT_EQ(events[0][6], before);
    // fb_id changes its type with the login, from the number 0 to the player's id as text.
    json after{{"fb_id", "-guest-1"}, {"gameID", 0},          {"is_payer", 1}, {"session_count", 4},
               {"app_version", AppConfig::appVersion()},     {"current_gold", 33}, {"ab_tag", 1}};
    after.update(buildFields());
    // The JSON library treats 33 and 33.0 as equal, so this comparison cannot tell them apart; the
    // raw text is searched below for that reason.
    EXPECT_EQ(events[1][6], after);
    // Whole numbers go out as such, not as 33.0.
    EXPECT_NE(platform::KontagentExtension::instance()->argsOf("customEvent")[1][6].get<std::string>().find(
                  "\"current_gold\":33,"),
              std::string::npos);
}

TEST_F(KontagentServiceTest, EventsWithoutPlayerFieldsCarryOnlyTheBuild) {
    startOn("android");
    // With a player logged in, missing player fields can only come from the choice of event, not
    // from a missing login.
    login("p1", 0, 50);
    KontagentService::sendEvent2(E::EVT_NAME_LOGIN, {{"st1", "FB-Connect"}});
    KontagentService::sendEvent2(E::EVT_INVITE_FRIENDS);
    auto events = analyticsEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0][6], buildFields());
    EXPECT_EQ(events[1][6], buildFields());
    // The event name decides: null means no common player fields for that event, an object means
    // they are supplied.
    EXPECT_TRUE(KontagentService::getJeisonData(E::EVT_NAME_LOGIN).is_null());
    EXPECT_TRUE(KontagentService::getJeisonData(E::EVT_NAME_TUTORIAL).is_object());
}

TEST_F(KontagentServiceTest, FiveTextsAndAPayloadOfTheCaller) {
    startOn("android");
    // The keys land at fixed positions after the event name: st1, st2, st3, l, v, then data.
    // Values of other types become text on the way, so 1 arrives as "1", true as "true" and 0.5 as
    // "0.5".
    KontagentService::sendEvent2(E::EVT_NAME_LEVEL_END, {{"st1", "win"},
                                                         {"st2", 1},
                                                         {"st3", true},
                                                         {"v", 0.5},
                                                         {"data", {{"score", 1200}}}});
    auto events = analyticsEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0][0], "LevelEnd");
    EXPECT_EQ(events[0][1], "win");
    EXPECT_EQ(events[0][2], "1");
    EXPECT_EQ(events[0][3], "true");
    EXPECT_EQ(events[0][4], "");  // no l
    EXPECT_EQ(events[0][5], "0.5");
    json payload{{"score", 1200}};
    payload.update(buildFields());
    // The caller's data goes out with the build fields only; no player fields are mixed in.
    EXPECT_EQ(events[0][6], payload);
}

TEST_F(KontagentServiceTest, OnlyAndroidAndIOSOpenASessionAndSendEvents) {
    struct Case {
        const char* device;
        std::string key;  // "" when no session opens
    };
    for (const Case& c : {Case{"android", ANDROID_KEY}, Case{"ios", IOS_KEY}, Case{"kindle", ""},
                          Case{"desktop", ""}}) {
        // The expected list holds a single createContext, so each device has to start with a new
        // service and an empty call record.
        test::resetStoreServices();
        startOn(c.device);
        KontagentService::sendEvent2(E::EVT_NAME_TUTORIAL, {{"st1", "step_1"}});
        auto ext = platform::KontagentExtension::instance();
        std::vector<std::string> operations;
        for (const auto& call : ext->calls()) operations.push_back(call.operation);
        if (c.key.empty()) {
            // Other devices still create the context, but neither a session nor the event follows.
            EXPECT_EQ(operations, std::vector<std::string>{"createContext"}) << c.device;
        } else {
            EXPECT_EQ(operations, (std::vector<std::string>{"createContext", "createSession", "startSession",
                                                            "customEvent"}))
                << c.device;
            EXPECT_EQ(ext->argsOf("createSession")[0], json::array({c.key, "production"})) << c.device;
        }
    }
}

TEST_F(KontagentServiceTest, WithoutAContextNothingReachesTheExtension) {
    env.useDevice("android");
    // Scripted before the service starts, so that its one createContext call meets the failure.
    platform::KontagentExtension::instance()->script("createContext", platform::NativeOutcome::Failure);
    KontagentService::getInstance();
    KontagentService::sendEvent2(E::EVT_NAME_FLASH_LOAD_START);
    EXPECT_EQ(platform::KontagentExtension::instance()->calls().size(), 1u);  // the failed context only
}

TEST_F(KontagentServiceTest, NoKeyReachesTheLogOrTheStorageFolder) {
    Log::init();
    startOn("android");
    KontagentService::sendEvent2(E::EVT_NAME_FLASH_LOAD_END);
    Log::warning(Log::DEFAULT, "marker");  // the log is in use
    // Keeps the test from passing on nothing: the key's absence counts only if a file holding the
    // marker was really read.
    bool sawLog = false;
    for (const auto& entry : std::filesystem::directory_iterator(env.storageFolder())) {
        if (!entry.is_regular_file()) continue;
        const std::string text = test::readFile(entry.path());
        sawLog = sawLog || text.find("marker") != std::string::npos;
        EXPECT_EQ(text.find(ANDROID_KEY), std::string::npos) << entry.path().filename();
    }
    EXPECT_TRUE(sawLog);
}

// ---- singletons and the module base ------------------------------------------------------

class UnfinishedModule : public KontagentModuleBase {
public:
    // Overrides nothing, so calls reach the base class's own methods. Without the token the base
    // receives nullptr and its constructor throws.
    explicit UnfinishedModule(bool withToken) : KontagentModuleBase(withToken ? accessToken() : nullptr) {}
};

TEST_F(KontagentServiceTest, GuardsOfTheServiceAndTheModuleBase) {
    KontagentService::getInstance();
    // FAIL returns from the test if the constructor does not throw. The catch is written out
    // because the message is compared too, not just the exception type.
    try {
        KontagentService again;
        FAIL() << "a second service";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Singleton class, use getInstance()!");
    }
    try {
        AirKontagent again;
        FAIL() << "a second wrapper";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), AirKontagent::SINGLETON_ERROR);
    }
    try {
        UnfinishedModule module(false);
        FAIL() << "constructed without the token";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "This is abstract class and cannot be instantiated directly.");
    }
    // The token gets the object built, yet both event methods of the base still throw.
    UnfinishedModule module(true);
    try {
        module.customEvent("Login", "", "", "", "", "", nullptr);
        FAIL() << "the base forwarded an event";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "This is abstract method! You must override it in subclass");
    }
    EXPECT_THROW(module.revenueTracking(1, "USD"), std::logic_error);
}

}  // namespace
}  // namespace tozzle
