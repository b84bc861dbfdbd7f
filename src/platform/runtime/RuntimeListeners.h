#pragma once
// The runtime's own small listener lists (it must not depend on the display list).
// Higher priority runs first, equal priorities in order of registration. A listener
// removed during a dispatch is not called afterwards; one added during a dispatch first
// hears the next one.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

template <typename... Args>
class RuntimeListeners {
public:
    using Fn = std::function<void(Args...)>;

    void add(std::uint64_t id, Fn fn, int priority) {
        auto entry = std::make_shared<Entry>(Entry{id, priority, std::move(fn), false});
        auto at = std::find_if(entries_.begin(), entries_.end(),
                               [priority](const std::shared_ptr<Entry>& e) { return e->priority < priority; });
        entries_.insert(at, std::move(entry));
    }

    bool remove(std::uint64_t id) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [id](const std::shared_ptr<Entry>& e) { return e->id == id; });
        if (it == entries_.end()) return false;
        (*it)->removed = true;
        entries_.erase(it);
        return true;
    }

    template <typename... Call>
    void dispatch(Call&&... args) {
        const auto snapshot = entries_;  // keeps each entry (and its function) alive while it runs
        for (const auto& e : snapshot)
            if (!e->removed && e->fn) e->fn(args...);
    }

    bool empty() const { return entries_.empty(); }

private:
    struct Entry {
        std::uint64_t id;
        int priority;
        Fn fn;
        bool removed;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace platform
