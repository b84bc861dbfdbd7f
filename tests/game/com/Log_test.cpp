/*
 * Checks the exact text that log calls leave in log.txt. The fixture starts the log in a new
 * environment; each test then writes entries and reads the file back through file(). A line is the
 * level word followed directly by the values, with no separator between them. The last test does
 * without the fixture, because it needs a log on which init() was not called.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/com/Log.h"
#include "platform/core/BoundedInput.h"
#include "support/GameTestEnvironment.h"

using namespace tozzle;

namespace {

// Its toString() supplies the text of an element; a vector of two is written as "GROUP,GROUP".
struct Named {
    std::string toString() const { return "GROUP"; }
};

struct LogTest : ::testing::Test {
    test::GameTestEnvironment env;
    void SetUp() override { Log::init(1024, 768); }
    std::string file() const { return env.readStorageFile("log.txt"); }
};

TEST_F(LogTest, ExactLinesForValuesOfEveryKind) {
    Log::info(Log::DEFAULT);
    Log::info(Log::DEFAULT, "a", 1, "b");
    Log::warning(Log::DEFAULT, "x", 2.5, true);
    Log::error(Log::DEFAULT, "Invalid channel group:", "music");
    Log::debug(Log::DEFAULT, "Loading assets:", std::vector<Named>{{}, {}});
    // The JSON calls encode the value first, so a string gains its quotes and escapes.
    Log::infoJSON(Log::DEFAULT, "quote\"d");
    Log::infoJSON(Log::DEFAULT, nlohmann::json{{"a", 1}});
    EXPECT_EQ(file(),
              "INFO\n"
              "INFOa1b\n"
              "WARNINGx2.5true\n"
              "ERRORInvalid channel group:music\n"
              "DEBUGLoading assets:GROUP,GROUP\n"
              "INFO\"quote\\\"d\"\n"
              "INFO{\"a\":1}\n");
}

TEST_F(LogTest, ChannelChangesNothingAndLineFeedsSpreadOverLines) {
    Log::info(Log::DEFAULT, "same");
    Log::info(Log::PERFORMANCE, "same");
    Log::info(Log::DEFAULT, "two\nlines");
    EXPECT_EQ(file(), "INFOsame\nINFOsame\nINFOtwo\nlines\n");
}

TEST_F(LogTest, UnencodableJsonWritesOneErrorLineInstead) {
    // The byte FF cannot occur in UTF-8, so the text cannot be encoded as JSON.
    Log::warningJSON(Log::DEFAULT, std::string("bad \xff utf-8"));
    std::string text = file();
    EXPECT_EQ(text.rfind("ERROR{", 0), 0u) << text;
    EXPECT_EQ(text.find("WARNING"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

TEST_F(LogTest, AnEntryQuotingALongTextIsCutToABoundedLength) {
    const std::string reply(1 << 20, 'x');
    Log::warning(Log::DEFAULT, "Scores entry without a valid level: ", reply);
    Log::warningJSON(Log::DEFAULT, nlohmann::json{{"entry", reply}});
    const std::string text = file();
    std::size_t lines = 0;
    for (std::size_t at = 0; at < text.size(); ++lines) {
        const std::size_t end = text.find('\n', at);
        // Also keeps the loop finite: npos + 1 wraps to 0 and would start the walk again.
        ASSERT_NE(end, std::string::npos);
        // The extra 100 leaves room for the level word, the message and the note on the cut.
        EXPECT_LE(end - at, platform::BoundedInput::kMaxQuoted + 100);
        EXPECT_NE(text.substr(at, end - at).find(" bytes)"), std::string::npos) << lines;
        at = end + 1;
    }
    EXPECT_EQ(lines, 2u);
}

TEST_F(LogTest, EachStartAppendsToTheRunsBefore) {
    Log::info(Log::DEFAULT, "Start App");
    Log::info(Log::DEFAULT, "first run");
    // reset() and init() on the same storage act as a second start of the application.
    Log::reset();
    Log::init(1024, 768);
    Log::info(Log::DEFAULT, "Start App");
    EXPECT_EQ(file(), "INFOStart App\nINFOfirst run\nINFOStart App\n");
}

TEST(LogWithoutInit, CallsWriteNothingAndReturn) {
    test::GameTestEnvironment env;
    Log::info(Log::DEFAULT, "nobody listens");
    EXPECT_EQ(env.readStorageFile("log.txt"), "");
}

}  // namespace
