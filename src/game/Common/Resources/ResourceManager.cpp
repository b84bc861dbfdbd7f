/*
 * Loads asset groups through one asset manager and keeps track of which are held. LoadResource
 * first removes what the new list leaves out, then queues the missing groups and starts the queue.
 * A group counts as loaded from the moment it is queued; onFileFailed moves it to incomplete_ if
 * one of its files fails, which makes the next request queue it again.
 */
#include "game/Common/Resources/ResourceManager.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "game/Common/Utils/Singleton.h"
#include "game/Services/CrashReporting.h"
#include "game/com/Log.h"
#include "platform/runtime/AppDirectory.h"

namespace tozzle {

namespace {

bool contains(const std::vector<ResourceGroup>& groups, const ResourceGroup& group) {
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

}  // namespace

ResourceManager& ResourceManager::Instance() { return Singleton<ResourceManager>::instance(); }

CustomAssetManager& ResourceManager::am() { return *Instance().am_; }

void ResourceManager::reset() {
    // The check keeps Instance() from creating a manager merely to purge it.
    if (Singleton<ResourceManager>::exists()) Instance().am_->purge();
    Singleton<ResourceManager>::reset();
}

ResourceManager::ResourceManager() {
    if (Singleton<ResourceManager>::exists()) throw std::logic_error(SINGLETON_ERROR);
    Singleton<ResourceManager>::claim();
    am_ = std::make_unique<CustomAssetManager>();
}

ResourceManager::~ResourceManager() = default;

// Normalising only rewrites the text and does not touch the disk: "./assets/a.png" ends in
// bundle/assets/a.png, without the "./".
std::filesystem::path ResourceManager::filePath(const std::string& path) {
    return (platform::AppDirectory::path() / "bundle" / path).lexically_normal();
}

bool ResourceManager::isLoaded(const ResourceGroup& group) const { return contains(loaded_, group); }

void ResourceManager::LoadResource(const std::vector<ResourceGroup>& loadGrpups, DoneCallback doneCallBack,
                                   ProgressCallback progressCallBack, bool autoUnLoad) {
    // A scene's atlases are freed before the next scene's are queued.
    std::vector<ResourceGroup> held = loaded_;
    // The groups are gathered in a copy because removeResources erases from both lists during the
    // loop. Incomplete groups are included so that the files they did load are freed too.
    held.insert(held.end(), incomplete_.begin(), incomplete_.end());
    for (const ResourceGroup& group : held)
        if (!contains(loadGrpups, group) && autoUnLoad && group.autoUnLoad()) removeResources(group);

    std::map<std::string, std::string> groupOfEntry;
    for (const ResourceGroup& group : loadGrpups) {
        if (isLoaded(group)) continue;
        // A retried group leaves incomplete_ before it joins loaded_, so it is never in both.
        std::erase(incomplete_, group);
        loaded_.push_back(group);
        for (const RawAssets::Entry& entry : group.data()) {
            am_->enqueue(entry.name, filePath(entry.path).string());
            groupOfEntry[entry.name] = group.key();
        }
    }

    am_->loadQueue(
        [done = std::move(doneCallBack), progress = std::move(progressCallBack)](double ratio) {
            if (progress) progress(ratio);
            if (ratio >= 1 && done) done();
        },
        [this, groupOfEntry = std::move(groupOfEntry)](const platform::AssetManager::LoadError& error) {
            // The error names only the file, so the map built while queuing leads back to its
            // group.
            auto it = groupOfEntry.find(error.name);
            onFileFailed(it == groupOfEntry.end() ? "" : it->second, error);
        });
}

void ResourceManager::onFileFailed(const std::string& groupKey, const platform::AssetManager::LoadError& error) {
    Log::warning(Log::DEFAULT, FILE_NOT_LOADED, error.name, " (", error.path, "): ", error.reason);
    CrashReporting::sendWarning(FILE_NOT_LOADED + error.name);
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](const ResourceGroup& g) { return g.key() == groupKey; });
    // When two files of one group fail, the first failure moves the group and the second stops
    // here, so incomplete_ gets it once.
    if (it == loaded_.end()) return;
    incomplete_.push_back(*it);
    loaded_.erase(it);
}

void ResourceManager::removeResources(const ResourceGroup& group) {
    std::erase(loaded_, group);
    std::erase(incomplete_, group);
    // The kind of an entry is not consulted; its name is tried in all three stores.
    for (const RawAssets::Entry& entry : group.data()) {
        am_->removeTextureAtlas(entry.name);
        am_->removeXml(entry.name);
        am_->removeByteArray(entry.name);
    }
}

}  // namespace tozzle
