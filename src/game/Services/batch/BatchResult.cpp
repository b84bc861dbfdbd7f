/*
 * Reads a batch reply into items and decides from a code whether its entry is settled.
 */
#include "game/Services/batch/BatchResult.h"

#include "game/profiles/JsonValues.h"

namespace tozzle {

std::optional<BatchResult> BatchResult::fromProperties(const nlohmann::json& properties) {
    if (!properties.is_array()) return std::nullopt;
    BatchResult result;
    for (const auto& item : properties) {
        auto id = JsonValues::text(item, "id");
        if (!id) continue;   // names no entry
        const nlohmann::json* code = JsonValues::member(item, "code");
        // A missing code is kept as null, which acknowledges() answers with false.
        result.items.push_back({*id, code ? *code : nlohmann::json()});
    }
    return result;
}

bool BatchResult::acknowledges(const nlohmann::json& code) {
    if (code.is_null()) return false;
    auto n = JsonValues::integer(code);
    // Non-empty text without an integer counts as an answer. Of the numbers, 404 does too, 503 and
    // 429 do not.
    if (!n) return code.is_string() && !code.get_ref<const std::string&>().empty();
    bool transient = (*n >= 500 && *n <= 599) || *n == 429;
    return !transient;
}

}  // namespace tozzle
