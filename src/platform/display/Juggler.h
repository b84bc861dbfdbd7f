#pragma once
// A clock: advances every object added to it, in the order added, by the time it is given.
// Tweens and delayed calls leave it by themselves when they end (a completed tween's next
// tween joins it then). Jugglers nest: a juggler added to another runs on the outer one's
// time, so a screen that owns a juggler stops all its animations by purging it.
//
// Changing the juggler while it advances is safe, also from the callbacks of what it runs:
// - an object added during an advance gets no time from that advance; it starts with the next;
// - an object removed during an advance is not advanced again, from that moment on; slots
//   are emptied during the advance and compacted after it;
// - purge() during an advance drops everything, so nothing else of that advance runs;
// - a juggler whose last owner lets it go during its own advance lives until the advance
//   ends, when it is held by std::shared_ptr.
//
// A tween or delayed call belongs to one juggler at a time: adding it to another moves it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/DelayedCall.h"
#include "platform/display/IAnimatable.h"
#include "platform/display/Tween.h"

namespace platform {

class Juggler : public IAnimatable, public std::enable_shared_from_this<Juggler> {
public:
    Juggler() = default;
    Juggler(const Juggler&) = delete;
    Juggler& operator=(const Juggler&) = delete;
    ~Juggler() override;

    void add(std::shared_ptr<IAnimatable> object);  // null, itself, or already here: ignored
    void remove(const std::shared_ptr<IAnimatable>& object);
    // True while the object is here and still has something to do.
    bool contains(const std::shared_ptr<IAnimatable>& object) const;

    // Makes a tween of the target and adds it; configure it before the next advance.
    template <class T>
    std::shared_ptr<Tween> tween(const std::shared_ptr<T>& target, double time,
                                 Transition transition = &Transitions::linear) {
        auto t = std::make_shared<Tween>(target, time, std::move(transition));
        add(t);
        return t;
    }
    // Removes the tweens of a target (a shared or weak pointer to it, or its weak_from_this()).
    void removeTweens(const std::weak_ptr<const void>& target);
    // True when a tween of the target here is still running.
    bool containsTweens(const std::weak_ptr<const void>& target) const;

    // Calls `call` after `delay` seconds, `repeatCount` times in all (0 = for ever).
    DelayedCallHandle delayCall(std::function<void()> call, double delay, int repeatCount = 1);
    // Removes the delayed call when it is on this juggler; harmless for a stale handle.
    void removeDelayedCalls(const DelayedCallHandle& handle);

    // Removes every object.
    void purge();
    // The time this juggler has been advanced by, in all.
    double elapsedTime() const { return elapsedTime_; }

    void advanceTime(double seconds) override;
    // The shortest quiet time of everything on it.
    double quietTime() const override;

private:
    struct Entry {
        std::shared_ptr<IAnimatable> object;
        Tween* tween = nullptr;        // the object, when it is a tween
        DelayedCall* call = nullptr;   // the object, when it is a delayed call
    };

    static Juggler* clockOf(const Entry& entry);  // the clock a tween or delayed call is on
    std::ptrdiff_t indexOf(const std::shared_ptr<IAnimatable>& object) const;  // -1 when absent
    void removeAt(std::size_t index);
    void detach(Entry& entry);
    void retire(std::size_t index, const Entry& entry, std::uint64_t purgesBefore);
    static bool finished(const Entry& entry);

    std::vector<Entry> entries_;
    double elapsedTime_ = 0;
    int advancing_ = 0;            // nesting depth of advanceTime on this juggler
    std::uint64_t purges_ = 0;     // counts purges, so an advance can tell it was purged
};

}  // namespace platform
