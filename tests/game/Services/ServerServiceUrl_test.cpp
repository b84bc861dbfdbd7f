/*
 * Checks how ServerService turns a resource name, user id, reply format and parameters into a
 * request address, and which defaults it starts from. The address table calls urlFor directly and
 * sends nothing, so it can use an invented host. The high-score cases go through get() instead,
 * pointed at the loopback server, whose request count shows whether anything was sent. The last
 * test reads the defaults that result from the fixture's set-up.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "ServicesTestKit.h"

using namespace tozzle;
using nlohmann::json;

namespace {

struct ServerServiceUrlTest : test::ServicesTest {
    ServerService& service() {
        auto& s = ServerService::getInstance();
        // The fixture drops the singleton before and after each test, so this address does not
        // leak into the next one.
        s.setServerUrl("http://h/v0.3/");
        return s;
    }
};

TEST_F(ServerServiceUrlTest, EveryResource) {
    struct Case {
        const char* method;
        std::string resource;
        std::string userId;
        std::string format;
        json params;
        std::string url;
    };
    // An empty format gives json, and an empty user id gives guest where the path names a user;
    // config, promo and register name none, so the 42 passed for promo does not show. The currency
    // object is sent base64-encoded, and a plus sign in that text has to become %2B, as a bare
    // plus in a query can be read as a space.
    const Case cases[] = {
        {"get", ServerService::GET_CONFIG, "", "", nullptr, "http://h/v0.3/config?format=json"},
        {"get", ServerService::GET_PROMO, "42", "", nullptr, "http://h/v0.3/promo?format=json"},
        {"get", ServerService::GET_USER_DATA, "", "", nullptr, "http://h/v0.3/user/guest/?format=json"},
        {"get", ServerService::GET_USER_DATA, "42", "", {{"newSession", true}},
         "http://h/v0.3/user/42/?format=json&newSession=true"},
        {"get", ServerService::GET_USER_DATA, "42", "", {{"newSession", false}},
         "http://h/v0.3/user/42/?format=json&newSession=false"},
        {"get", ServerService::GET_USER_FRIENDS, "42", "", json::array({"7", "8"}),
         "http://h/v0.3/user/42/friends?format=json"},
        {"get", ServerService::GET_USER_SCORES, "-17", "", nullptr, "http://h/v0.3/user/-17/scores?format=json"},
        {"get", ServerService::GET_INBOX, "42", "", nullptr, "http://h/v0.3/user/42/inbox?format=json"},
        {"get", ServerService::GET_HIGH_SCORES, "", "", {{"mapId", 0}, {"minLevel", 1}, {"maxLevel", 60}, {"userCount", 14}},
         "http://h/v0.3/user/guest/highscores?format=json&startLevel=1&endLevel=60&mapId=0&userCount=14"},
        {"get", ServerService::GET_PRODUCTS, "42", "", nullptr, "http://h/v0.3/user/42/products?format=json&platform=android"},
        {"get", ServerService::GET_PRODUCTS_AVAILABLE, "42", ServerService::RESULT_FORMAT_XML, {{"currency", nullptr}},
         "http://h/v0.3/user/42/availableproducts?format=xml&platform=android"},
        {"get", ServerService::GET_PRODUCTS_AVAILABLE, "42", ServerService::RESULT_FORMAT_XML,
         {{"currency", {{"a", ">>>?"}}}},
         "http://h/v0.3/user/42/availableproducts?format=xml&platform=android&currency_info=eyJhIjoiPj4%2BPyJ9"},
        {"put", ServerService::PUT_FRIENDS, "42", "", json::array(), "http://h/v0.3/user/42/friends?format=json"},
        {"put", ServerService::PUT_FRIENDS, "", "", nullptr, "http://h/v0.3/user/guest/friends?format=json"},
        {"post", ServerService::POST_GUEST_REGISTER, "", "", {{"userId", "-1"}}, "http://h/v0.3/user/register?format=json"},
        {"post", ServerService::POST_BATCH, "-17", "", nullptr, "http://h/v0.3/user/-17/batch?format=json"},
        {"post", ServerService::POST_MERGE, "42", "", nullptr, "http://h/v0.3/user/42/merge-user?format=json"},
        // Ids and values from outside stay inside their part of the address.
        {"get", ServerService::GET_USER_SCORES, "../a b?c#", "", nullptr,
         "http://h/v0.3/user/..%2Fa%20b%3Fc%23/scores?format=json"},
        {"get", ServerService::GET_HIGH_SCORES, "42", "", {{"mapId", "0&x=1"}, {"minLevel", 1.5}, {"maxLevel", "2"}, {"userCount", 14}},
         "http://h/v0.3/user/42/highscores?format=json&startLevel=1.5&endLevel=2&mapId=0%26x%3D1&userCount=14"},
    };
    auto& s = service();
    for (const auto& c : cases)
        EXPECT_EQ(s.urlFor(c.method, c.resource, c.userId, c.format, c.params), c.url) << c.method << " " << c.resource;
}

TEST_F(ServerServiceUrlTest, HighScoresWithoutTheirParametersThrowBeforeSending) {
    // The first case has no parameters at all; the others leave out minLevel, maxLevel and mapId
    // in turn. userCount is absent from all four.
    const json cases[] = {
        nullptr,
        {{"maxLevel", 2}, {"mapId", 0}},
        {{"minLevel", 1}, {"mapId", 0}},
        {{"minLevel", 1}, {"maxLevel", 2}},
    };
    auto& s = service();
    // Replaces the invented host with the live loopback server, so that a request sent in spite of
    // the exception would be counted there.
    s.setServerUrl(server.http().url("/v0.3/"));
    for (const auto& params : cases) {
        try {
            s.get(ServerService::GET_HIGH_SCORES, nullptr, nullptr, "", "", "", params);
            ADD_FAILURE() << "no throw for " << params.dump();
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Invalid input parameters");
        }
    }
    // Polls the loader for a while first, since a request that had only been queued would not yet
    // show in the count.
    settle();
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(ServerServiceUrlTest, StartsFromTheConfiguredServerAndTheGuest) {
    // Takes the instance directly, because service() would overwrite the address that is checked
    // here.
    auto& s = ServerService::getInstance();
    EXPECT_EQ(s.serverUrl(), "http://" + server.host() + "/v0.3/");
    EXPECT_EQ(s.passwordDef(), server.password());
    EXPECT_EQ(s.userIdDef(), "guest");
    EXPECT_EQ(s.accessTockenDef(), "");
    EXPECT_EQ(s.resultFormatDef(), ServerService::RESULT_FORMAT_JSON);
    EXPECT_EQ(s.contentTypeDef(), ServerService::CONTENT_TYPE_JSON);
}

}  // namespace
