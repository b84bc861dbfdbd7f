#pragma once
// The popup layer of the root. Full-screen popups open on it at once, or later from a queue
// kept sorted by priority (lower first), then by arrival; it counts what lies on the layer
// and closes it. Everything on the layer counts as open: the popups (also while they fade
// out), the no-connection notice and the confirmation dialog. Every way off the layer
// removes and disposes an item once; a delayed removal that outlives its item does nothing.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "game/Common/Popups/PopBaseClass.h"

namespace tozzle {

// A popup class as the queue holds it: which class it is (to find its entries and its
// instances on the layer) and how one is made (only for popups of the base).
struct PopupClass {
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<PopBaseClass>()> make;
    std::function<bool(const platform::DisplayObject&)> isInstance;

    template <class T>
    static PopupClass of() {
        PopupClass c{typeid(T), {}, [](const platform::DisplayObject& o) { return dynamic_cast<const T*>(&o) != nullptr; }};
        if constexpr (std::is_base_of_v<PopBaseClass, T> && std::is_default_constructible_v<T>)
            c.make = [] { return std::make_shared<T>(); };
        return c;
    }
    bool operator==(const PopupClass& other) const { return type == other.type; }
};

class PopupsManager {
public:
    // A pending popup: its class, the data for its init (may be empty), its priority and
    // its arrival number.
    struct QueueEntry {
        PopupClass c;
        std::any d;
        int p = 0;
        int id = 0;
    };

    PopupsManager() = delete;

    // With atOnce, makes the popup and opens it on top of the layer unless its init refuses
    // (then it is dropped); the queue and the priority play no part. Otherwise queues it.
    // Throws std::invalid_argument for a class that is no popup of the base.
    static void createPopup(const PopupClass& c, std::any d = {}, int p = 0, bool atOnce = false);
    template <class T>
    static void createPopup(std::any d = {}, int p = 0, bool atOnce = false) {
        createPopup(PopupClass::of<T>(), std::move(d), p, atOnce);
    }
    // Opens at most one queued popup: the first entry of that class, else (with goOn) the
    // head; without a class the head. An entry whose init refuses is dropped and, with goOn,
    // the next head is tried.
    static void showPopup(const std::optional<PopupClass>& c = std::nullopt, bool goOn = true);
    // Closes every item on the layer (or every instance of the class), topmost first, with no
    // fade; with a delay (seconds) each removal happens that much later on the shared clock.
    static void killPopup(const std::optional<PopupClass>& c = std::nullopt, double delay = 0);
    // Closes the topmost item at once; nothing on an empty layer.
    static void killTopPopup();
    // The number of items on the popup layer.
    static int openPopupCount();
    // The queue, in opening order.
    static const std::vector<QueueEntry>& dumpPopups() { return _dumpPopups; }

    // Takes an item off its parent and disposes it, once: an item disposed already is only
    // taken off. Every way a popup or dialog leaves goes through here.
    static void removeAndDispose(const std::shared_ptr<platform::DisplayObject>& item);

    // Drops every queued popup; the arrival numbers go on.
    static void clearQueue() { _dumpPopups.clear(); }
    // Empties the queue and restarts the arrival numbers (tests).
    static void reset();

private:
    // Makes the popup and puts it on top of the layer; false when its init refuses.
    static bool open(const PopupClass& c, const std::any& d);

    static std::vector<QueueEntry> _dumpPopups;
    static int _id;
};

}  // namespace tozzle
