/*
 * Checks, on a device with a crash reporter, that each failed look-up of a single texture sends a
 * warning while quiet look-ups and look-ups by prefix send none; both tests catch the reports and
 * send a marker warning last before they compare.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ResourceTestSupport.h"
#include "game/Services/CrashReporting.h"
#include "support/CrashReportCatcher.h"

using namespace resourcetest;

namespace {

class CustomAssetManagerTest : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        env.useDevice("android");  // a device with a crash reporter
    }
};

TEST_F(CustomAssetManagerTest, EveryLookUpOfAMissingTextureSendsItsOwnWarning) {
    tozzle::test::CrashReportCatcher reports;
    load({ResourceGroup::COMMON});

    EXPECT_NE(am().getTexture("com_0/tex"), nullptr);
    EXPECT_EQ(am().getTexture("pop/btn_exit"), nullptr);
    EXPECT_EQ(am().getTexture("pop/btn_exit"), nullptr);
    EXPECT_EQ(am().getTexture("pop/quiet", false), nullptr);

    tozzle::CrashReporting::sendWarning("end");  // sent last, so once it is in, every other report is too
    // Two look-ups of pop/btn_exit and the marker make three reports; the texture that is found
    // and the look-up with false add none.
    ASSERT_TRUE(reports.waitFor(3));
    auto traces = reports.traces();
    // Sorted because the test is about which reports came and how often, not about the order they
    // arrived in.
    std::sort(traces.begin(), traces.end());
    EXPECT_EQ(traces, (std::vector<std::string>{"Warning:Undefined texture name:pop/btn_exit",
                                                "Warning:Undefined texture name:pop/btn_exit", "Warning:end"}));
}

TEST_F(CustomAssetManagerTest, SequencesByPrefixSendNoWarning) {
    tozzle::test::CrashReportCatcher reports;
    load({ResourceGroup::GAME_PLAY});
    EXPECT_EQ(am().getTextures("group_1/").size(), 1u);
    EXPECT_TRUE(am().getTextures("nothing/").empty());
    tozzle::CrashReporting::sendWarning("end");
    ASSERT_TRUE(reports.waitFor(1));
    EXPECT_EQ(reports.traces(), std::vector<std::string>{"Warning:end"});
}

}  // namespace
