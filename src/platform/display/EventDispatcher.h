#pragma once
// Listeners by event type. Registration returns a handle that removes the listener; a
// dispatch runs on a snapshot, so listeners may add or remove listeners (their own too)
// while it runs: a listener removed during a dispatch is not called afterwards, one added
// during it is called from the next dispatch on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Event.h"

namespace platform {

class EventDispatcher;
using Listener = std::function<void(Event&)>;

namespace detail {
struct ListenerEntry {
    std::uint64_t id;
    std::string type;
    Listener fn;
    bool removed = false;
};
struct ListenerTable {
    std::vector<std::shared_ptr<ListenerEntry>> entries;
    std::uint64_t nextId = 1;
    EventDispatcher* owner = nullptr;  // told of every listener removed through a handle
    void remove(std::uint64_t id);
};
}  // namespace detail

// Removes one listener; harmless when the listener or its dispatcher is already gone.
class ListenerHandle {
public:
    ListenerHandle() = default;
    void remove();
    bool active() const;

private:
    friend class EventDispatcher;
    ListenerHandle(std::weak_ptr<detail::ListenerTable> table, std::uint64_t id) : table_(std::move(table)), id_(id) {}
    std::weak_ptr<detail::ListenerTable> table_;
    std::uint64_t id_ = 0;
};

// Handles of listeners one owner registered on other dispatchers, removed together.
class Subscriptions {
public:
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;
    ~Subscriptions() { removeAll(); }
    void add(ListenerHandle handle) { handles_.push_back(std::move(handle)); }
    void removeAll();

private:
    std::vector<ListenerHandle> handles_;
};

class EventDispatcher {
public:
    EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher();

    ListenerHandle addEventListener(const std::string& type, Listener listener);
    void removeEventListener(ListenerHandle& handle) { handle.remove(); }
    // Removes every listener of a type, or all listeners when the type is empty.
    void removeEventListeners(const std::string& type = "");
    bool hasEventListener(const std::string& type) const;

    // Sends the event to this object's listeners and, when it bubbles, to its ancestors'.
    virtual void dispatchEvent(Event& event);
    void dispatchEventWith(const std::string& type, bool bubbles = false, std::any data = {});

protected:
    // The next object up a bubbling chain; display objects answer their parent.
    virtual EventDispatcher* bubbleParent() const { return nullptr; }
    // Keeps the dispatcher alive for the length of a dispatch when it is shared-owned.
    virtual std::shared_ptr<const void> keepAlive() const { return nullptr; }
    // Calls this object's listeners of the event's type.
    void invokeListeners(Event& event);
    // Called after listeners were added (delta > 0) or removed (delta < 0), by any path.
    virtual void listenerCountChanged(int /*delta*/) {}

private:
    friend struct detail::ListenerTable;
    std::shared_ptr<detail::ListenerTable> table_;
};

}  // namespace platform
