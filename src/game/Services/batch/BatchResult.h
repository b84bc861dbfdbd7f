#pragma once
// The server's answer to a batch post: for each entry it looked at, {id, code}. An entry is
// acknowledged by any definite answer, success or refusal; a transient one (a 5xx, a 429)
// or none at all leaves it queued for the next flush.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tozzle {

struct BatchResult {
    struct Item {
        std::string id;        // as text, whatever form the reply gave it
        nlohmann::json code;   // text or number, as the reply gave it
    };
    std::vector<Item> items;

    // nullopt when the reply's properties are not a list.
    static std::optional<BatchResult> fromProperties(const nlohmann::json& properties);
    static bool acknowledges(const nlohmann::json& code);
};

}  // namespace tozzle
