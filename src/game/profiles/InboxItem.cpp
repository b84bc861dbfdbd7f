/*
 * Turns an inbox item into a JSON object and back under the same four keys. When reading, a
 * missing text member becomes "" and a missing value stays null.
 */
#include "game/profiles/InboxItem.h"

#include "game/profiles/JsonValues.h"

namespace tozzle {

nlohmann::json InboxItem::toJson() const {
    return {{"type", type}, {"fromUserId", fromUserId}, {"value", value}, {"id", id}};
}

InboxItem InboxItem::fromJson(const nlohmann::json& object) {
    InboxItem item;
    item.type = JsonValues::text(object, "type").value_or("");
    item.fromUserId = JsonValues::text(object, "fromUserId").value_or("");
    if (const nlohmann::json* v = JsonValues::member(object, "value")) item.value = *v;
    item.id = JsonValues::text(object, "id").value_or("");
    return item;
}

}  // namespace tozzle
