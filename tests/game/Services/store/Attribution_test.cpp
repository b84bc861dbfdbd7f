/*
 * Checks which attribution events reach the native extension and what is remembered about them
 * between runs. A test picks a device, sends events through the advertising service, then compares
 * the calls the extension recorded with the flags kept in the stored record. That record decides
 * whether a run counts as the first and whether a once-only event may still go out, so several
 * tests restart the environment halfway. The last test drives the wrapper around the extension
 * directly.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "StoreTestKit.h"
#include "game/ane/AdxInstrumentation.h"

namespace tozzle {
namespace {

using nlohmann::json;
using platform::AdxExtension;
using A = AdxAdvertising;

class AttributionTest : public test::StoreTest {
protected:
    // The process killed and started again: only what was flushed is left.
    void restart(const std::string& device) {
        // The recorded native calls start afresh here too: after a restart the tests expect just
        // the calls of the new run, not those made before it.
        env.restart();
        test::resetStoreServices();
        env.useDevice(device);
    }
    // An absent field reads as JSON null, so a comparison with an expected object fails without
    // throwing.
    static json storedAdx() {
        auto record = StorageService::getInstance().getAdxAds();
        return record->data().value(A::RECORD_FIELD, json());
    }
    static std::vector<json> sent() { return AdxExtension::instance()->argsOf("sendEvent"); }
    static std::vector<json> inits() { return AdxExtension::instance()->argsOf("initAdx"); }
};

TEST_F(AttributionTest, OnceOnlyEventsGoOutOncePerInstallationAcrossRestarts) {
    env.useDevice("android");
    A::sendEvent(A::ADX_FIRST_LEVEL_START);
    // The first argument tells whether an earlier run is on record: false here, true after the
    // restart further down.
    EXPECT_EQ(inits(), std::vector<json>{json::array({false, 2})});
    EXPECT_EQ(sent(), std::vector<json>{json::array({"FirstLevelStart", "", ""})});
    // A sent once-only event leaves a flag under its own name, next to the flag for the run.
    EXPECT_EQ(storedAdx(), (json{{"run", true}, {"FirstLevelStart", true}}));

    A::sendEvent(A::ADX_FIRST_LEVEL_START);  // the level replayed
    EXPECT_EQ(sent().size(), 1u);

    restart("android");
    A::sendEvent(A::ADX_FIRST_LEVEL_START);
    EXPECT_FALSE(A::getInstance().isFirstRun());
    EXPECT_EQ(inits(), std::vector<json>{json::array({true, 2})});
    EXPECT_TRUE(sent().empty());

    // Each event is sent twice within one run and once more after the restart; the flags written
    // by the first call must stop the rest.
    for (const char* once : {A::ADX_FIFTH_LEVEL_START, A::ADX_FIRST_CHAPTER_UNLOCKED}) {
        A::sendEvent(once);
        A::sendEvent(once);
    }
    restart("android");
    A::sendEvent(A::ADX_FIFTH_LEVEL_START);
    A::sendEvent(A::ADX_FIRST_CHAPTER_UNLOCKED);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(storedAdx(),
              (json{{"run", true}, {"FirstLevelStart", true}, {"FifthLevelStart", true}, {"FirstChapterUnlocked", true}}));
}

TEST_F(AttributionTest, EveryStorePurchaseIsReported) {
    env.useDevice("android");
    A::sendEvent(A::ADX_FIRST_PURCHASE, "0.99", "USD");
    A::sendEvent(A::ADX_FIRST_PURCHASE, "3.99", "USD");
    EXPECT_EQ(sent(), (std::vector<json>{json::array({"FirstPurchase", "0.99", "USD"}),
                                         json::array({"FirstPurchase", "3.99", "USD"})}));
    // Purchases leave no flag of their own, which is why the second one is sent as well.
    EXPECT_EQ(storedAdx(), (json{{"run", true}}));
}

TEST_F(AttributionTest, OtherPlatformsSendNothingButMarkTheRun) {
    for (const char* device : {"ios", "kindle", "desktop"}) {
        restart(device);
        // Flushed data outlives restart(), so without this the run marked by the previous device
        // would make the next one look like a later run.
        StorageService::getInstance().getAdxAds()->clear();
        A::sendEvent(A::ADX_FIRST_LEVEL_START);
        A::sendEvent(A::ADX_FIRST_PURCHASE, "0.99", "USD");
        EXPECT_TRUE(AdxExtension::instance()->calls().empty()) << device;
        // The run is marked by now, yet isFirstRun() keeps answering true until the process starts
        // again.
        EXPECT_TRUE(A::getInstance().isFirstRun()) << device;

        restart(device);
        EXPECT_EQ(storedAdx(), (json{{"run", true}})) << device;
        EXPECT_FALSE(A::getInstance().isFirstRun()) << device;
    }
}

TEST_F(AttributionTest, ARecordThatIsNoObjectCountsAsAnEarlierRun) {
    env.useDevice("android");
    auto record = StorageService::getInstance().getAdxAds();
    // Text stands where an object is expected. It counts as an earlier run, and the next write
    // replaces it with a proper object.
    record->data()[A::RECORD_FIELD] = "broken";
    record->flush();
    A::sendEvent(A::ADX_FIRST_LEVEL_START);
    EXPECT_EQ(inits(), std::vector<json>{json::array({true, 2})});
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_EQ(storedAdx(), (json{{"run", true}, {"FirstLevelStart", true}}));
}

TEST_F(AttributionTest, TheWrapperIsOneAndWithoutAContextDoesNothing) {
    env.useDevice("android");
    AdxExtension::instance()->script("createContext", platform::NativeOutcome::Failure);
    {
        // The inner scope ends this wrapper's life: its destruction resets getInstance() to null,
        // so that another wrapper can be built below.
        AdxInstrumentation wrapper;
        EXPECT_EQ(AdxInstrumentation::getInstance(), &wrapper);
        try {
            AdxInstrumentation second;
            FAIL() << "a second wrapper";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), AdxInstrumentation::SINGLETON_ERROR);
        }
        // With no context both calls give an empty optional, and nothing is recorded by the
        // extension.
        EXPECT_FALSE(wrapper.initAdx(false, 2).has_value());
        EXPECT_FALSE(wrapper.sendEvent("FirstLevelStart", "", "").has_value());
    }
    EXPECT_EQ(AdxInstrumentation::getInstance(), nullptr);
    EXPECT_TRUE(inits().empty());
    EXPECT_TRUE(sent().empty());

    AdxExtension::instance()->clearScripts();
    AdxInstrumentation wrapper;
    EXPECT_EQ(wrapper.sendEvent("FirstLevelStart", "", ""), "success");
}

}  // namespace
}  // namespace tozzle
