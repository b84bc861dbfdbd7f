/*
 * Pins down how HttpHeaders treats field names: letter case is ignored, repeated fields keep their
 * order, and set() leaves a single field of the name.
 */
#include "platform/net/HttpHeaders.h"

#include <gtest/gtest.h>

using platform::HttpHeaders;

TEST(HttpHeaders, LooksUpNamesWithoutRegardToCaseAndKeepsRepeats) {
    HttpHeaders h{{"WWW-Authenticate", "Digest realm=\"a\""}, {"Content-Type", "text/plain"}, {"www-authenticate", "Basic"}};
    EXPECT_EQ(h.get("content-type"), "text/plain");
    // With repeats, get() gives the first field added, whichever spelling is asked for.
    EXPECT_EQ(h.get("Www-Authenticate"), "Digest realm=\"a\"");
    EXPECT_EQ(h.getAll("WWW-AUTHENTICATE"), (std::vector<std::string>{"Digest realm=\"a\"", "Basic"}));
    EXPECT_FALSE(h.get("Content-Length").has_value());
    EXPECT_TRUE(h.has("CONTENT-TYPE"));
}

// The three fields become two, as both spellings of the token collapse into one and X-Other stays;
// removing X-Other then leaves one.
TEST(HttpHeaders, SetReplacesEveryFieldOfTheNameAndRemoveDropsThem) {
    HttpHeaders h{{"AccessToken", "old"}, {"X-Other", "1"}, {"accesstoken", "older"}};
    h.set("ACCESSTOKEN", "new");
    EXPECT_EQ(h.getAll("AccessToken"), std::vector<std::string>{"new"});
    EXPECT_EQ(h.size(), 2u);
    h.remove("x-other");
    EXPECT_FALSE(h.has("X-Other"));
    EXPECT_EQ(h.size(), 1u);
}

TEST(HttpHeaders, NamesOfDifferentLengthOrLettersDiffer) {
    EXPECT_TRUE(HttpHeaders::sameName("Content-Type", "content-TYPE"));
    EXPECT_FALSE(HttpHeaders::sameName("Content-Type", "Content-Typ"));
    EXPECT_FALSE(HttpHeaders::sameName("Content-Type", "Content_Type"));
}
