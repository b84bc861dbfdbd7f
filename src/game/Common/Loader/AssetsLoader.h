#pragma once
// A queue of URL assets loaded one priority level at a time: assets of priority 0 or more
// wait while another of them is loading and has never failed; the lowest priority among
// those not yet tried starts, all of that priority together. A negative priority starts at
// once and never holds others back. A failed asset is retried 500 ms after each of its first
// two failures; after the third the queue gives it up and, when it is critical, announces a
// bare IO_ERROR event on EvDispatcher(). Completions are announced there as COMPLETE with
// the asset (std::shared_ptr<Asset>) as data.
#include <memory>
#include <string>
#include <vector>

#include "game/Common/Loader/Asset.h"
#include "game/Common/Loader/AssetsProgress.h"

namespace tozzle {

class AssetsLoader {
public:
    static constexpr double RETRY_DELAY = 500;  // ms
    static constexpr int MAX_FAILS = 3;

    static void addAsset(std::shared_ptr<Asset> asset, bool now = false);
    // Removes every asset with that key and stops listening to it; it is not stopped.
    static void deleteAsset(const std::string& key);
    static bool hasAsset(const std::string& key);
    static std::shared_ptr<Asset> getAsset(const std::string& key);  // the first with that key
    static std::size_t AssetsCount();

    // True when every key has an asset and the first asset of each key is loaded.
    static bool isCompleteLoaded(const std::vector<std::string>& keys);
    // The bytes, summed over the keys, of the first asset of each key that is not in error.
    static AssetsProgress getProgress(const std::vector<std::string>& keys);

    static platform::EventDispatcher& EvDispatcher();
    static const std::string& defSecurityDomain();
    static void setDefSecurityDomain(const std::string& domain);

    static void reset();  // forgets every asset and listener (tests)

private:
    static void onComplete(const std::shared_ptr<Asset>& asset);
    static void onError(const std::shared_ptr<Asset>& asset, const std::string& type);
    static void startNext();
};

}  // namespace tozzle
