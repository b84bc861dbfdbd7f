#pragma once
// Named assets loaded from files: textures, texture atlases, bitmap fonts, XML documents,
// byte arrays and sounds.
//
// Files are enqueued with a name (by default the file name without its extension) and
// loaded by loadQueue(), a few files a frame so that a loading screen keeps moving. The
// work runs from the MainQueue, which the frame loop drains once a frame; nothing is loaded
// or reported inside loadQueue() itself, not even for an empty queue.
//
// What a file becomes follows from its extension and its entry's name:
//   .png                      a texture of the entry's name; together with the entry of the
//                             same name followed by "XML", also a texture atlas of that name
//   .xml                      an XML document, unless it is such an atlas description
//   .fnt                      a bitmap font (text or XML form) on the texture its page names
//                             (an entry loaded with it or before, else the file beside it),
//                             registered for text fields under that texture's name
//   .mp3, .wav, .ogg          a sound
//   anything else             a byte array of the file's bytes (e.g. .properties)
//
// A missing or unreadable file is logged, reported to the load's error callback and counted
// as done: every load reaches progress 1.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/Sound.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"

namespace pugi {
class xml_document;
}

namespace platform {

class AssetManager {
public:
    struct LoadError {
        std::string name;
        std::string path;
        std::string reason;
    };
    using ProgressCallback = std::function<void(double ratio)>;
    using ErrorCallback = std::function<void(const LoadError& error)>;

    AssetManager();
    virtual ~AssetManager();
    AssetManager(const AssetManager&) = delete;
    AssetManager& operator=(const AssetManager&) = delete;

    // ---- queue -------------------------------------------------------------------------------
    void enqueue(const std::string& path);                          // named after the file
    void enqueue(const std::string& name, const std::string& path);
    std::size_t numQueuedAssets() const { return queue_.size(); }
    static std::string nameOf(const std::string& path);             // file name without extension

    // Files loaded per frame (at least 1; 16 by default: start-up loads about a hundred files,
    // and the loading screen still moves every few of them).
    void setFilesPerFrame(int files) { filesPerFrame_ = files < 1 ? 1 : files; }

    // Takes every queued file and loads it over the following frames. `onProgress` hears a
    // ratio that only grows: after each file, and 1 exactly once, when every file is loaded
    // and every atlas and font is built. Loads started while another runs go on side by side.
    void loadQueue(ProgressCallback onProgress, ErrorCallback onError = {});
    bool isLoading() const { return !loads_.empty(); }

    // ---- look-ups (nullptr or empty when there is none) --------------------------------------
    // A texture of that name, else the region of that name of the first atlas holding one
    // (atlases in name order). Constant time, whatever the number of atlases.
    virtual TexturePtr getTexture(const std::string& name) const;
    // Every texture and atlas region whose name begins with `prefix`, in name order (the
    // one getTexture gives for each name).
    std::vector<TexturePtr> getTextures(const std::string& prefix = "") const;
    std::shared_ptr<TextureAtlas> getTextureAtlas(const std::string& name) const;
    // Changes whenever a look-up by name may give something else than before (and differs
    // between managers): what keeps textures it looked up can tell when to look again.
    std::uint64_t texturesRevision() const { return texturesRevision_; }
    std::shared_ptr<const pugi::xml_document> getXml(const std::string& name) const;
    std::shared_ptr<const std::vector<std::uint8_t>> getByteArray(const std::string& name) const;
    std::shared_ptr<Sound> getSound(const std::string& name) const;

    // ---- removal (nothing happens when there is none of that name) ---------------------------
    // A removed texture's GPU memory is freed unless an atlas still uses it.
    void removeTexture(const std::string& name);
    // Also removes the atlas's image from the textures and frees it.
    void removeTextureAtlas(const std::string& name);
    void removeXml(const std::string& name);
    void removeByteArray(const std::string& name);
    void removeSound(const std::string& name);
    // Removes everything, frees every texture and unregisters the fonts this manager
    // registered. Loads under way go on and add what they load.
    void purge();

private:
    struct Entry {
        std::string name;
        std::string path;
    };
    struct Load;                              // one loadQueue() in progress
    struct Descriptor;                        // an atlas or font description waiting for its texture

    static void step(const std::weak_ptr<Load>& load);
    void loadFile(Load& load, const Entry& entry);
    void finish(Load& load);
    void fail(Load& load, const Entry& entry, const std::string& reason);
    void freeIfUnused(const TexturePtr& texture);
    void rebuildIndex();

    std::vector<Entry> queue_;
    int filesPerFrame_ = 16;
    std::vector<std::shared_ptr<Load>> loads_;

    std::map<std::string, TexturePtr> textures_;
    std::map<std::string, std::shared_ptr<TextureAtlas>> atlases_;
    std::map<std::string, std::shared_ptr<const pugi::xml_document>> xmls_;
    std::map<std::string, std::shared_ptr<const std::vector<std::uint8_t>>> byteArrays_;
    std::map<std::string, std::shared_ptr<Sound>> sounds_;
    std::map<std::string, BitmapFontPtr> fonts_;  // registered by this manager, by name

    // What a look-up by name gives, for every texture and atlas region: built when textures
    // or atlases come or go, so look-ups never walk the atlases.
    std::unordered_map<std::string, TexturePtr> byName_;
    std::map<std::string, TexturePtr> inNameOrder_;  // the same, for look-ups by prefix
    std::uint64_t texturesRevision_ = 0;
};

}  // namespace platform
