// A game server reply read as the REST client reads it (XML when it begins with "<", else
// JSON) and handed to every reader of a reply: the profile, the progress scores, the owned
// products, the inbox, the batch results and a stored queue entry. The one XML reply, the
// catalogue, has its own target.
#include <pugixml.hpp>

#include "FuzzEnvironment.h"
#include "game/Services/ServerReply.h"
#include "game/Services/batch/BatchResult.h"
#include "game/Services/batch/QueuedRequest.h"
#include "game/profiles/UserInbox.h"
#include "game/profiles/UserProducts.h"
#include "game/profiles/UserProfile.h"
#include "game/profiles/UserProgress.h"
#include "platform/core/BoundedInput.h"

namespace {

int run(const std::uint8_t* data, std::size_t size) {
    using namespace tozzle;
    using platform::BoundedInput;
    fuzz::setUp();
    const std::string_view body = fuzz::text(data, size);
    if (!body.empty() && body.front() == '<') {
        auto doc = std::make_shared<pugi::xml_document>();
        if (BoundedInput::parseXml(*doc, body, pugi::parse_default))
            (void)ServerReply(std::shared_ptr<const pugi::xml_document>(doc)).properties();
        return 0;
    }
    nlohmann::json json = BoundedInput::parseJson(body);
    if (json.is_discarded()) return 0;
    const ServerReply reply(json);
    auto profile = UserProfile::create("fuzz", nullptr, false);
    (void)profile->applyUserData(reply);
    (void)UserProgress::create("fuzz", false)->applyScores(reply);
    (void)UserProducts::create("fuzz", false)->applyProducts(reply);
    (void)UserInbox::create("fuzz", false)->applyInbox(reply);
    if (const nlohmann::json* properties = reply.properties()) (void)BatchResult::fromProperties(*properties);
    (void)QueuedRequest::fromJson(json);
    return 0;
}

const tozzle::fuzz::Register target("replies", run);

}  // namespace
