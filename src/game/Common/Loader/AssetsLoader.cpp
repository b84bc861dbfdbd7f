/*
 * Keeps a queue of assets and loads them in order of priority, the lowest number first and equal
 * numbers together. addAsset() listens to the asset and starts it or leaves it waiting; each
 * completion or failure then runs startNext(), which picks the next group. Negative priorities
 * stand outside this order: they start at once and hold nobody back. Failed assets are retried
 * after a delay without blocking the queue, and results go out through one shared dispatcher.
 * Queue, dispatcher and default security domain share one state, made on first use and dropped by
 * reset().
 */
#include "game/Common/Loader/AssetsLoader.h"

#include <algorithm>
#include <optional>

#include "game/com/Log.h"

namespace tozzle {

namespace {

// One queued asset with the handles of the listeners set on it, kept so that they can be removed
// again.
struct Item {
    std::shared_ptr<Asset> asset;
    platform::ListenerHandle complete, ioError, securityError;

    void stopListeningToErrors() {
        ioError.remove();
        securityError.remove();
    }
};

struct State {
    std::vector<Item> assetsList;
    platform::EventDispatcher eventDispatcher;
    std::string defSecurityDomain;
};

std::optional<State>& slot() {
    static std::optional<State> state;
    return state;
}

State& state() {
    if (!slot()) slot().emplace();
    return *slot();
}

// The pointer is valid only until the list changes; null when the asset is no longer queued.
Item* itemOf(const Asset* asset) {
    for (Item& item : state().assetsList)
        if (item.asset.get() == asset) return &item;
    return nullptr;
}

// Loading now, never failed and in the ordered part of the queue: the others wait for it.
bool holdsOthersBack(const Asset& a) { return a.isLoading() && a.FailCount() == 0 && a.priority() >= 0; }

}  // namespace

void AssetsLoader::addAsset(std::shared_ptr<Asset> asset, bool now) {
    if (!asset) return;
    Item item;
    item.asset = asset;
    // The listeners are stored in the asset itself, so a shared pointer in them would form a cycle
    // and the asset would never be freed.
    std::weak_ptr<Asset> weak = asset;
    item.complete = asset->addEventListener(Asset::COMPLETE, [weak](platform::Event&) {
        if (auto a = weak.lock()) onComplete(a);
    });
    item.ioError = asset->addEventListener(Asset::IO_ERROR, [weak](platform::Event&) {
        if (auto a = weak.lock()) onError(a, Asset::IO_ERROR);
    });
    item.securityError = asset->addEventListener(Asset::SECURITY_ERROR, [weak](platform::Event&) {
        if (auto a = weak.lock()) onError(a, Asset::SECURITY_ERROR);
    });
    State& s = state();
    s.assetsList.push_back(std::move(item));
    // The default is applied at this moment only; changing it later does not touch assets already
    // queued.
    if (asset->securityDomain().empty()) asset->setSecurityDomain(s.defSecurityDomain);

    // Skips the wait but not the rules for others: an asset started by `now` with a priority of 0
    // or more still holds back later ones during its first attempt.
    if (now || asset->priority() < 0) {
        asset->load();
        return;
    }
    // Waits while another ordered asset is in its first attempt, whatever its priority.
    // startNext() picks this one up later.
    for (const Item& other : s.assetsList)
        if (other.asset != asset && holdsOthersBack(*other.asset)) return;
    asset->load();
}

// Removes every asset with this key, as addAsset() does not refuse duplicates. An asset also held
// elsewhere lives on, but its events no longer reach the queue; otherwise its destructor cancels
// the request.
void AssetsLoader::deleteAsset(const std::string& key) {
    auto& list = state().assetsList;
    for (Item& item : list)
        if (item.asset->key() == key) {
            item.complete.remove();
            item.stopListeningToErrors();
        }
    std::erase_if(list, [&](const Item& item) { return item.asset->key() == key; });
}

bool AssetsLoader::hasAsset(const std::string& key) { return getAsset(key) != nullptr; }

std::shared_ptr<Asset> AssetsLoader::getAsset(const std::string& key) {
    for (const Item& item : state().assetsList)
        if (item.asset->key() == key) return item.asset;
    return nullptr;
}

std::size_t AssetsLoader::AssetsCount() { return state().assetsList.size(); }

// An unknown key counts as not loaded; an empty list of keys gives true.
bool AssetsLoader::isCompleteLoaded(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        auto asset = getAsset(key);
        if (!asset || !asset->isLoaded()) return false;
    }
    return true;
}

AssetsProgress AssetsLoader::getProgress(const std::vector<std::string>& keys) {
    AssetsProgress progress;
    for (const std::string& key : keys)
        for (const Item& item : state().assetsList)
            if (item.asset->key() == key && !item.asset->isError()) {
                progress.setBytesTotal(progress.bytesTotal() + item.asset->bytesTotal());
                progress.setBytesLoaded(progress.bytesLoaded() + item.asset->bytesLoaded());
                break;
            }
    return progress;
}

platform::EventDispatcher& AssetsLoader::EvDispatcher() { return state().eventDispatcher; }

const std::string& AssetsLoader::defSecurityDomain() { return state().defSecurityDomain; }

void AssetsLoader::setDefSecurityDomain(const std::string& domain) { state().defSecurityDomain = domain; }

void AssetsLoader::reset() {
    // Asks the slot directly, since state() would create a state just to drop it.
    if (slot())
        for (Item& item : slot()->assetsList) {
            item.complete.remove();
            item.stopListeningToErrors();
        }
    slot().reset();
}

void AssetsLoader::startNext() {
    // A copy: load() dispatches nothing at once, but the list must not shift under us.
    std::vector<std::shared_ptr<Asset>> assets;
    for (const Item& item : state().assetsList) assets.push_back(item.asset);
    for (const auto& a : assets)
        if (holdsOthersBack(*a)) return;
    // With priorities 2, 1 and 1 waiting, next becomes 1 and both of those start; 2 follows once
    // neither is in its first attempt. Assets that have failed are not considered here, as their
    // retry has its own timer.
    std::optional<int> next;
    for (const auto& a : assets)
        if (!a->isLoaded() && !a->isError() && a->FailCount() == 0 && a->priority() >= 0)
            next = next ? std::min(*next, a->priority()) : a->priority();
    if (!next) return;
    for (const auto& a : assets)
        if (a->priority() == *next) a->load();
}

void AssetsLoader::onComplete(const std::shared_ptr<Asset>& asset) {
    startNext();
    platform::Event event(Asset::COMPLETE, false, asset);
    EvDispatcher().dispatchEvent(event);
    // Looked up only after the dispatch, because a listener may have deleted the asset from the
    // queue.
    if (Item* item = itemOf(asset.get())) item->complete.remove();
}

void AssetsLoader::onError(const std::shared_ptr<Asset>& asset, const std::string& type) {
    // The failed asset no longer holds others back, so the queue moves on before the retry is
    // arranged.
    startNext();
    Item* item = itemOf(asset.get());
    if (asset->FailCount() < MAX_FAILS) {
        Log::errorJSON(Log::DEFAULT, {{"type", type}, {"text", asset->errorText()}, {"key", asset->key()}});
        asset->loadDelay(RETRY_DELAY);
        return;
    }
    // The attempts are used up: no more retries from here. A critical asset is announced as
    // IO_ERROR, also after a security error and without data; any other is only logged.
    if (item) item->stopListeningToErrors();
    if (asset->isCritical()) {
        Log::error(Log::DEFAULT, "Error Load Asset:", asset->toString());
        EvDispatcher().dispatchEventWith(Asset::IO_ERROR);
    } else {
        Log::error(Log::DEFAULT, "Error Load Asset  Key:", asset->key(), "  URL:", asset->logSrc());
    }
}

}  // namespace tozzle
