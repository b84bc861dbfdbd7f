#include "platform/display/Juggler.h"

#include <algorithm>

namespace platform {

Juggler::~Juggler() {
    for (Entry& e : entries_) detach(e);
}

void Juggler::detach(Entry& entry) {
    if (entry.tween && entry.tween->juggler_ == this) entry.tween->juggler_ = nullptr;
    if (entry.call && entry.call->juggler_ == this) entry.call->juggler_ = nullptr;
}

bool Juggler::finished(const Entry& entry) {
    return (entry.tween && entry.tween->finished_) || (entry.call && entry.call->complete_);
}

Juggler* Juggler::clockOf(const Entry& entry) {
    return entry.tween ? entry.tween->juggler_ : entry.call ? entry.call->juggler_ : nullptr;
}

std::ptrdiff_t Juggler::indexOf(const std::shared_ptr<IAnimatable>& object) const {
    // From the end: what is taken off is most often what went on last.
    for (std::size_t i = entries_.size(); i-- > 0;)
        if (entries_[i].object == object) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

void Juggler::add(std::shared_ptr<IAnimatable> object) {
    if (!object || object.get() == this) return;
    Entry entry{std::move(object)};
    entry.tween = dynamic_cast<Tween*>(entry.object.get());
    if (!entry.tween) entry.call = dynamic_cast<DelayedCall*>(entry.object.get());
    // A tween or a delayed call knows its clock, so only other objects need looking for:
    // the boards add hundreds of these, and a search per add made each frame quadratic.
    Juggler* previous = clockOf(entry);
    if (previous == this || (!entry.tween && !entry.call && indexOf(entry.object) >= 0)) return;
    // One juggler at a time: leave the previous one first.
    if (previous && previous != this) previous->remove(entry.object);
    if (entry.tween) entry.tween->juggler_ = this;
    if (entry.call) entry.call->juggler_ = this;
    entries_.push_back(std::move(entry));
}

void Juggler::removeAt(std::size_t index) {
    detach(entries_[index]);
    if (advancing_ > 0) entries_[index] = Entry{};  // compacted when the advance ends
    else entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

void Juggler::remove(const std::shared_ptr<IAnimatable>& object) {
    if (!object) return;
    const std::ptrdiff_t i = indexOf(object);
    if (i >= 0) removeAt(static_cast<std::size_t>(i));
}

bool Juggler::contains(const std::shared_ptr<IAnimatable>& object) const {
    if (!object) return false;
    const std::ptrdiff_t i = indexOf(object);
    return i >= 0 && !finished(entries_[static_cast<std::size_t>(i)]);
}

void Juggler::removeTweens(const std::weak_ptr<const void>& target) {
    for (std::size_t i = entries_.size(); i-- > 0;) {
        const Entry& e = entries_[i];
        if (e.tween && e.tween->hasTarget(target)) removeAt(i);
    }
}

bool Juggler::containsTweens(const std::weak_ptr<const void>& target) const {
    for (const Entry& e : entries_)
        if (e.tween && !e.tween->finished_ && e.tween->hasTarget(target) && !e.tween->targetGone()) return true;
    return false;
}

DelayedCallHandle Juggler::delayCall(std::function<void()> call, double delay, int repeatCount) {
    auto delayed = std::make_shared<DelayedCall>(std::move(call), delay, repeatCount);
    add(delayed);
    return DelayedCallHandle(delayed);
}

void Juggler::removeDelayedCalls(const DelayedCallHandle& handle) {
    auto call = handle.lock();
    if (call && call->juggler_ == this) remove(call);
}

void Juggler::purge() {
    ++purges_;
    for (Entry& e : entries_) detach(e);
    if (advancing_ > 0) std::fill(entries_.begin(), entries_.end(), Entry{});
    else entries_.clear();
}

void Juggler::retire(std::size_t index, const Entry& entry, std::uint64_t purgesBefore) {
    Tween* tween = entry.tween;
    bool ours = !tween || tween->juggler_ == this || tween->juggler_ == nullptr;
    if (entries_[index].object == entry.object) removeAt(index);
    // A completed tween hands over to its next one, unless its completion purged this clock.
    if (tween && ours && tween->complete_ && !tween->chained_ && tween->nextTween_ && purges_ == purgesBefore) {
        tween->chained_ = true;
        add(tween->nextTween_);
    }
}

void Juggler::advanceTime(double seconds) {
    auto keepAlive = weak_from_this().lock();
    elapsedTime_ += seconds;
    ++advancing_;
    // Objects added from here on sit beyond `count` and wait for the next advance.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry entry = entries_[i];  // holds the object for the length of its step
        if (!entry.object) continue;
        std::uint64_t purgesBefore = purges_;
        entry.object->advanceTime(seconds);
        if (finished(entry)) retire(i, entry, purgesBefore);
    }
    if (--advancing_ == 0) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.object; }),
                       entries_.end());
    }
}

double Juggler::quietTime() const {
    double quiet = kForever;
    for (const Entry& e : entries_)
        if (e.object) quiet = std::min(quiet, e.object->quietTime());
    return quiet;
}

}  // namespace platform
