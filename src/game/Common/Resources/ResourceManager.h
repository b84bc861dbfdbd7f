#pragma once
// Owns the game's asset manager and the set of loaded resource groups. A scene names the
// groups it needs; LoadResource unloads the automatically unloadable groups it does not
// name, queues the ones not loaded yet and reports progress and completion, always after
// it has returned. Every other part takes its assets by name from ResourceManager::am().
//
// Files are named relative to the bundle folder beside the application
// (AppDirectory/bundle), e.g. "./assets/pop_0_SD.png".
//
// A file that cannot be loaded does not hold the load up: it is logged and reported as a
// warning, the load completes, and its group does not count as loaded, so the next load
// that names the group tries it again (and one that does not name it frees what it left).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/Common/Resources/CustomAssetManager.h"
#include "game/Common/Resources/ResourceGroup.h"

namespace tozzle {

class ResourceManager {
public:
    static constexpr const char* SINGLETON_ERROR = "Singletone class";
    static constexpr const char* FILE_NOT_LOADED = "Resource file not loaded:";

    using DoneCallback = std::function<void()>;
    using ProgressCallback = std::function<void(double ratio)>;

    // The manager, made on first use.
    static ResourceManager& Instance();
    // The manager's asset manager.
    static CustomAssetManager& am();
    // Frees everything loaded and forgets the manager (tests).
    static void reset();

    // Fails with "Singletone class" when a manager exists.
    ResourceManager();
    ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Loads the groups of the list that are not loaded; with `autoUnLoad` first unloads every
    // loaded group that the list does not name and that may be unloaded automatically.
    // `progressCallBack` hears the ratio; `doneCallBack` runs once it reaches 1. Neither
    // runs inside this call, also when nothing needs loading.
    void LoadResource(const std::vector<ResourceGroup>& loadGrpups, DoneCallback doneCallBack = {},
                      ProgressCallback progressCallBack = {}, bool autoUnLoad = true);
    // The group leaves the loaded set; the atlases, XML documents and byte arrays of its
    // entries are removed (sounds, fonts and single textures stay).
    void removeResources(const ResourceGroup& group);

    bool isLoaded(const ResourceGroup& group) const;
    const std::vector<ResourceGroup>& loadedGroups() const { return loaded_; }

    // Where a file list's path lies on disk.
    static std::filesystem::path filePath(const std::string& path);

private:
    void onFileFailed(const std::string& groupKey, const platform::AssetManager::LoadError& error);

    std::unique_ptr<CustomAssetManager> am_;
    std::vector<ResourceGroup> loaded_;       // in the order they joined
    std::vector<ResourceGroup> incomplete_;   // queued, but a file of theirs did not load
};

}  // namespace tozzle
