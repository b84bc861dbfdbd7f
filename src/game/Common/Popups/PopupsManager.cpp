/*
 * Keeps a sorted queue of popups waiting to open and puts opened ones on the root's popup layer.
 * Immediate and queued popups both pass through open, which is where a popup may refuse. Closing
 * works on the layer alone and leaves the queue untouched, so the next queued popup appears only
 * when showPopup is called.
 */
#include "game/Common/Popups/PopupsManager.h"

#include <algorithm>
#include <stdexcept>

#include "game/Main.h"
#include "platform/display/Engine.h"
#include "platform/display/Juggler.h"

namespace tozzle {

std::vector<PopupsManager::QueueEntry> PopupsManager::_dumpPopups;
int PopupsManager::_id = 0;

void PopupsManager::createPopup(const PopupClass& c, std::any d, int p, bool atOnce) {
    if (!c.make) throw std::invalid_argument("PopupsManager::createPopup: not a popup class");
    if (atOnce) {
        open(c, d);
        return;
    }
    _dumpPopups.push_back({c, std::move(d), p, _id++});
    // Entries of priority 5, 1 and 1, arriving in that order with ids 0, 1 and 2, are held as ids
    // 1, 2, 0.
    std::stable_sort(_dumpPopups.begin(), _dumpPopups.end(),
                     [](const QueueEntry& a, const QueueEntry& b) { return a.p != b.p ? a.p < b.p : a.id < b.id; });
}

void PopupsManager::showPopup(const std::optional<PopupClass>& c, bool goOn) {
    auto it = _dumpPopups.begin();
    if (c) {
        it = std::find_if(_dumpPopups.begin(), _dumpPopups.end(), [&](const QueueEntry& e) { return e.c == *c; });
        if (it == _dumpPopups.end()) {
            if (goOn) showPopup();
            return;
        }
    } else if (_dumpPopups.empty()) {
        return;
    }
    QueueEntry entry = std::move(*it);
    // The entry leaves the queue before it is opened, because an init that queues another popup
    // would invalidate the iterator. It also means a refused entry is not tried again.
    _dumpPopups.erase(it);
    if (!open(entry.c, entry.d) && goOn) showPopup();
}

bool PopupsManager::open(const PopupClass& c, const std::any& d) {
    auto popup = c.make();
    // Init runs before the popup joins the layer, so a refused one is never shown or counted and
    // only needs disposing.
    if (!popup->init(d)) {
        popup->dispose();
        return false;
    }
    Main::getInstance()->popupLayer()->addChild(popup);
    return true;
}

void PopupsManager::killPopup(const std::optional<PopupClass>& c, double delay) {
    // The layer may change while items are disposed (a notice's callbacks open others):
    // pick the items first, topmost first.
    const auto& layer = Main::getInstance()->popupLayer();
    std::vector<std::shared_ptr<platform::DisplayObject>> items;
    for (int i = layer->numChildren() - 1; i >= 0; --i) {
        auto item = layer->getChildAt(i);
        if (!c || c->isInstance(*item)) items.push_back(item);
    }
    auto* engine = platform::Engine::current();
    for (auto& item : items) {
        if (delay == 0 || !engine) {
            removeAndDispose(item);
            continue;
        }
        // The weak reference lets the item be closed and destroyed by other means during the
        // delay.
        engine->juggler().delayCall([weak = std::weak_ptr<platform::DisplayObject>(item)] {
            if (auto alive = weak.lock()) removeAndDispose(alive);
        }, delay);
    }
}

void PopupsManager::killTopPopup() {
    const auto& layer = Main::getInstance()->popupLayer();
    if (layer->numChildren() > 0) removeAndDispose(layer->getChildAt(-1));
}

int PopupsManager::openPopupCount() { return Main::getInstance()->popupLayer()->numChildren(); }

void PopupsManager::removeAndDispose(const std::shared_ptr<platform::DisplayObject>& item) {
    if (!item) return;
    item->removeFromParent(!item->isDisposed());
}

void PopupsManager::reset() {
    _dumpPopups.clear();
    _id = 0;
}

}  // namespace tozzle
