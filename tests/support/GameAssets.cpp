/*
 * Queues bundle files with the shared asset manager and drives the load by draining the main queue
 * a bounded number of times.
 */
#include "support/GameAssets.h"

#include <filesystem>

#include "game/Common/Resources/ResourceManager.h"
#include "platform/core/MainQueue.h"

namespace tozzle::test {

bool loadQueuedAssets(int drains) {
    bool done = false;
    // The load is whole once the reported ratio reaches 1, which also ends the drain loop early.
    ResourceManager::am().loadQueue([&](double ratio) { done = ratio >= 1; });
    for (int i = 0; i < drains && !done; ++i) platform::MainQueue::instance().drain();
    return done;
}

void enqueueBundleAtlas(const std::string& path) {
    const std::string file = std::string(TOZZLE_BUNDLE_DIR) + "/assets/" + path + "_SD";
    // "game_play/group_0" gives "group_0"; without a slash, npos + 1 is 0 and the whole path is
    // the key.
    const std::string key = path.substr(path.rfind('/') + 1);
    auto& am = ResourceManager::am();
    am.enqueue(key, file + ".png");
    am.enqueue(key + "XML", file + ".xml");
}

bool loadBundleTexts() {
    auto& am = ResourceManager::am();
    am.removeByteArray("en_locale");
    am.enqueue("en_locale", (std::filesystem::path(TOZZLE_BUNDLE_DIR) / "locales/en_US/resources.properties").string());
    return loadQueuedAssets();
}

}  // namespace tozzle::test
