#pragma once
// Reads one of a player's resources from the game server and hands the reply to the
// object that asked. The object is held weakly: a reply that arrives after it is gone
// changes nothing. `done` learns whether the reply was read.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/Services/ServerService.h"

namespace tozzle {

template <class T>
void syncPlayerResource(std::weak_ptr<T> weak, const std::string& resource, const std::string& userId,
                        std::function<bool(T&, const nlohmann::json&)> apply, std::function<void(T&, bool)> done,
                        const nlohmann::json& params = nullptr) {
    ServerService::getInstance().get(
        resource,
        [weak, apply, done](const nlohmann::json& reply) {
            if (auto self = weak.lock()) done(*self, apply(*self, reply));
        },
        [weak, done] {
            if (auto self = weak.lock()) done(*self, false);
        },
        userId, "", "", params);
}

}  // namespace tozzle
