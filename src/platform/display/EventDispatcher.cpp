/*
 * Delivers events to listeners kept in a shared table that handles reach only through weak
 * pointers. dispatchEvent sets the target, settles who receives the event and then runs
 * invokeListeners on each receiver, which calls a copied list of matching entries. Removing a
 * listener both flags its entry and erases it, because a running snapshot may still hold the entry
 * and checks only the flag. Additions and removals are reported through listenerCountChanged, but
 * destruction is not.
 */
#include "platform/display/EventDispatcher.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {

// A list whose first N elements live in place: the dispatch chains and listener snapshots
// of nearly every event fit, so dispatching allocates nothing.
template <class T, std::size_t N>
class InlineList {
public:
    void push_back(T value) {
        if (size_ < N) small_[size_] = std::move(value);
        else more_.push_back(std::move(value));
        ++size_;
    }
    std::size_t size() const { return size_; }
    // The index must be below size(). With N = 4, index 5 reads more_[1].
    T& operator[](std::size_t i) { return i < N ? small_[i] : more_[i - N]; }

private:
    std::array<T, N> small_{};
    std::vector<T> more_;
    std::size_t size_ = 0;
};

}  // namespace

void detail::ListenerTable::remove(std::uint64_t id) {
    auto it = std::find_if(entries.begin(), entries.end(), [id](auto& e) { return e->id == id; });
    if (it == entries.end()) return;
    (*it)->removed = true;
    entries.erase(it);
    // Told after the erase, so the hook sees the table without the entry. The owner is null once
    // the dispatcher has been destroyed.
    if (owner) owner->listenerCountChanged(-1);
}

void ListenerHandle::remove() {
    if (auto table = table_.lock()) table->remove(id_);
    // Dropping the table makes a second remove() do nothing.
    table_.reset();
}

bool ListenerHandle::active() const {
    auto table = table_.lock();
    if (!table) return false;
    return std::any_of(table->entries.begin(), table->entries.end(), [this](auto& e) { return e->id == id_; });
}

void Subscriptions::removeAll() {
    // The handles are moved out first, so a call back into this object during a removal cannot
    // change the vector being walked.
    auto handles = std::move(handles_);
    handles_.clear();
    for (auto& h : handles) h.remove();
}

EventDispatcher::EventDispatcher() : table_(std::make_shared<detail::ListenerTable>()) { table_->owner = this; }

EventDispatcher::~EventDispatcher() {
    table_->owner = nullptr;  // handles may outlive the dispatcher
    // A snapshot still being run skips the remaining entries because of this flag.
    for (auto& e : table_->entries) e->removed = true;
}

ListenerHandle EventDispatcher::addEventListener(const std::string& type, Listener listener) {
    // Ids only count up, so an old handle cannot match a listener added later.
    auto id = table_->nextId++;
    table_->entries.push_back(std::make_shared<detail::ListenerEntry>(detail::ListenerEntry{id, type, std::move(listener)}));
    listenerCountChanged(1);
    return ListenerHandle(table_, id);
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    auto& entries = table_->entries;
    for (auto& e : entries)
        if (type.empty() || e->type == type) e->removed = true;
    const auto before = entries.size();
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](auto& e) { return e->removed; }), entries.end());
    // One call reports the whole removal: dropping 2 of 5 entries passes -2, and no match makes no
    // call.
    if (entries.size() != before) listenerCountChanged(-static_cast<int>(before - entries.size()));
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return std::any_of(table_->entries.begin(), table_->entries.end(), [&](auto& e) { return e->type == type; });
}

void EventDispatcher::invokeListeners(Event& event) {
    InlineList<std::shared_ptr<detail::ListenerEntry>, 4> snapshot;
    for (auto& e : table_->entries)
        if (e->type == event.type()) snapshot.push_back(e);
    if (snapshot.size() == 0) return;
    auto table = table_;  // listeners may destroy this dispatcher's table owner
    event.currentTarget_ = this;
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        const auto& entry = snapshot[i];
        if (entry->removed) continue;
        // The snapshot holds the entry, so its function outlives a listener that removes itself.
        entry->fn(event);
        if (event.stopsImmediatePropagation()) break;
    }
}

void EventDispatcher::dispatchEvent(Event& event) {
    event.target_ = this;
    // Cleared so that an event stopped in an earlier dispatch can be sent again.
    event.stopsPropagation_ = event.stopsImmediatePropagation_ = false;
    if (!event.bubbles()) {
        auto alive = keepAlive();
        invokeListeners(event);
        return;
    }
    // The chain is fixed before any listener runs, so changes to the tree during the
    // dispatch do not change who receives it.
    InlineList<EventDispatcher*, 16> chain;
    // The chain holds raw pointers, so these keep shared-owned receivers alive until the loop
    // ends. The default keepAlive() returns null and protects nothing.
    InlineList<std::shared_ptr<const void>, 16> alive;
    for (EventDispatcher* d = this; d; d = d->bubbleParent()) {
        chain.push_back(d);
        alive.push_back(d->keepAlive());
    }
    for (std::size_t i = 0; i < chain.size(); ++i) {
        chain[i]->invokeListeners(event);
        // Checked between objects, so stopPropagation() still lets the current object's other
        // listeners run. stopImmediatePropagation() sets both flags and ends both loops.
        if (event.stopsPropagation()) break;
    }
}

void EventDispatcher::dispatchEventWith(const std::string& type, bool bubbles, std::any data) {
    Event event(type, bubbles, std::move(data));
    dispatchEvent(event);
}

}  // namespace platform
