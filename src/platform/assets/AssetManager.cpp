/*
 * Turns queued file paths into named assets over several turns of the main queue. loadQueue()
 * moves the queue into a Load, and step() passes its files to loadFile() a few at a time. Most
 * assets are stored at once, while atlas and font descriptions wait in the Load until finish() can
 * match them with their textures. Texture look-ups read two index maps that have to follow every
 * change to textures_ and atlases_. A callback may destroy the manager in the middle of a load, so
 * owner is tested before the manager is touched again.
 */
#include "platform/assets/AssetManager.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

#include "platform/core/MainQueue.h"
#include "platform/core/PlatformLog.h"
#include "platform/display/TextField.h"

namespace platform {

namespace {

// Shared by every manager, so that two managers never show the same revision.
std::uint64_t nextRevision() {
    static std::uint64_t last = 0;
    return ++last;
}

enum class Kind { Image, Xml, Font, Sound, Bytes };

std::string extensionOf(const std::string& path) {
    std::size_t slash = path.find_last_of("/\\");
    std::size_t dot = path.find_last_of('.');
    // A dot in a folder name does not count: in "data.v2/readme" the dot at 4 lies before the
    // slash at 7, so there is no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

Kind kindOf(const std::string& path) {
    std::string ext = extensionOf(path);
    if (ext == "png") return Kind::Image;
    if (ext == "xml") return Kind::Xml;
    if (ext == "fnt") return Kind::Font;
    if (ext == "mp3" || ext == "wav" || ext == "ogg") return Kind::Sound;
    return Kind::Bytes;
}

bool readFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The image file a font descriptor's first page names, in either of its forms.
std::string fontPageFile(const std::string& descriptor) {
    std::size_t start = descriptor.find_first_not_of(" \t\r\n");
    if (start != std::string::npos && descriptor[start] == '<') {
        pugi::xml_document doc;
        if (!doc.load_string(descriptor.c_str())) return "";
        return doc.child("font").child("pages").child("page").attribute("file").as_string();
    }
    std::size_t line = 0;
    while (line < descriptor.size()) {
        std::size_t end = descriptor.find('\n', line);
        if (end == std::string::npos) end = descriptor.size();
        std::string text = descriptor.substr(line, end - line);
        if (text.rfind("page ", 0) == 0) {
            std::size_t key = text.find("file=");
            if (key == std::string::npos) return "";
            // For the line page id=0 file="hud.png" the key is at 10 and from is 15, the opening
            // quote; the closing quote at 23 leaves the seven characters of hud.png.
            std::size_t from = key + 5;
            if (from < text.size() && text[from] == '"') {
                std::size_t close = text.find('"', from + 1);
                return close == std::string::npos ? "" : text.substr(from + 1, close - from - 1);
            }
            // An unquoted name ends at white space, '\r' included because lines are split at '\n'
            // only.
            std::size_t stop = text.find_first_of(" \t\r", from);
            return text.substr(from, stop == std::string::npos ? std::string::npos : stop - from);
        }
        line = end + 1;
    }
    return "";
}

std::string directoryOf(const std::string& path) {
    std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

struct AssetManager::Descriptor {
    Entry entry;
    std::string text;
};

// The state of one loadQueue() call. The manager holds the lasting reference in loads_ and step()
// holds another while it runs, so a Load outlives a manager destroyed from one of its callbacks
// long enough for owner to be read.
struct AssetManager::Load {
    AssetManager* owner = nullptr;            // null once the manager is gone
    std::vector<Entry> entries;
    std::size_t next = 0;
    ProgressCallback onProgress;
    ErrorCallback onError;
    std::set<std::string> imageNames;         // the image entries of this load
    std::set<std::string> failedNames;        // entries of this load that could not be loaded
    std::vector<Descriptor> atlases;
    std::vector<Descriptor> fonts;
};

AssetManager::AssetManager() = default;

AssetManager::~AssetManager() {
    // A step() further up the call stack may still hold one of these loads; the null owner stops
    // it from using the members destroyed here.
    for (auto& load : loads_) load->owner = nullptr;
}

std::string AssetManager::nameOf(const std::string& path) {
    std::size_t slash = path.find_last_of("/\\");
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = file.find_last_of('.');
    // Only the last extension goes, so "hero.hd.png" becomes "hero.hd"; a name whose only dot
    // comes first is kept whole.
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

void AssetManager::enqueue(const std::string& path) { enqueue(nameOf(path), path); }

void AssetManager::enqueue(const std::string& name, const std::string& path) { queue_.push_back({name, path}); }

// ---- loading ---------------------------------------------------------------------------------

void AssetManager::loadQueue(ProgressCallback onProgress, ErrorCallback onError) {
    auto load = std::make_shared<Load>();
    load->owner = this;
    load->entries.swap(queue_);
    load->onProgress = std::move(onProgress);
    load->onError = std::move(onError);
    // Gathered before any file is read, so that loadFile() recognises an atlas description even
    // when it is queued ahead of its image.
    for (const Entry& entry : load->entries)
        if (kindOf(entry.path) == Kind::Image) load->imageNames.insert(entry.name);
    loads_.push_back(load);
    // The posted task holds only a weak reference: destroying the manager releases the load and
    // leaves the task with nothing to do.
    std::weak_ptr<Load> weak = load;
    MainQueue::instance().post([weak] { step(weak); });
}

// One frame's share of a load. Callbacks may destroy the manager; `owner` tells.
void AssetManager::step(const std::weak_ptr<Load>& weak) {
    std::shared_ptr<Load> load = weak.lock();
    if (!load || !load->owner) return;
    // With 4 files the ratio runs 0.2, 0.4, 0.6, 0.8 and then 1 after finish(); with none, the
    // first step goes straight to finish().
    const std::size_t total = load->entries.size();
    if (load->next < total) {
        // With 40 files and 16 a frame, the shares are 16, 16 and 8, and a fourth turn runs
        // finish().
        for (int budget = load->owner->filesPerFrame_; budget > 0 && load->next < total; --budget) {
            const Entry entry = load->entries[load->next];
            load->owner->loadFile(*load, entry);
            ++load->next;
            if (!load->owner) return;
            // The last share is building atlases and fonts, so files alone never reach 1.
            if (load->onProgress) load->onProgress(static_cast<double>(load->next) / static_cast<double>(total + 1));
            if (!load->owner) return;
        }
        MainQueue::instance().post([weak] { step(weak); });
        return;
    }
    AssetManager& self = *load->owner;
    self.finish(*load);
    if (!load->owner) return;
    // Taken off the list before the last report, so isLoading() no longer counts this load inside
    // that callback; the local pointer keeps the Load alive through it.
    std::erase(self.loads_, load);
    if (load->onProgress) load->onProgress(1.0);
}

void AssetManager::fail(Load& load, const Entry& entry, const std::string& reason) {
    PlatformLog::warning("Asset '" + entry.name + "' (" + entry.path + ") not loaded: " + reason);
    load.failedNames.insert(entry.name);
    // The callback comes last because it may destroy this manager; after fail() a caller has to
    // return or test load.owner first.
    if (load.onError) load.onError({entry.name, entry.path, reason});
}

void AssetManager::loadFile(Load& load, const Entry& entry) {
    std::vector<std::uint8_t> bytes;
    if (!readFile(entry.path, bytes)) return fail(load, entry, "cannot read the file");

    switch (kindOf(entry.path)) {
        case Kind::Image: {
            TexturePtr texture;
            try {
                texture = Texture::fromPngBytes(bytes.data(), bytes.size());
            } catch (const std::logic_error& e) {
                return fail(load, entry, e.what());
            }
            if (!texture) return fail(load, entry, "not a readable PNG");
            textures_[entry.name] = texture;
            byName_[entry.name] = texture;   // a texture goes before any atlas region of its name
            // Both index maps are updated in place, which spares a full rebuildIndex() for each
            // image; the assignment replaces an atlas region of the same name.
            inNameOrder_[entry.name] = texture;
            texturesRevision_ = nextRevision();
            return;
        }
        case Kind::Xml: {
            std::string text(bytes.begin(), bytes.end());
            // The last three characters are the "XML" mark: "heroXML" looks for the image "hero".
            // For a shorter name the count wraps and the name is kept whole, but then the
            // endsWith() test rules out an atlas.
            std::string imageName = entry.name.substr(0, entry.name.size() - 3);
            bool atlas = endsWith(entry.name, "XML") &&
                         (load.imageNames.count(imageName) != 0 || textures_.count(imageName) != 0);
            // Atlas text is parsed too, so that a malformed description is reported here; its
            // document is then dropped and only the text goes on to finish().
            auto doc = std::make_shared<pugi::xml_document>();
            pugi::xml_parse_result parsed = doc->load_buffer(text.data(), text.size());
            if (!parsed) return fail(load, entry, std::string("bad XML: ") + parsed.description());
            if (atlas)
                load.atlases.push_back({entry, std::move(text)});
            else
                xmls_[entry.name] = std::move(doc);
            return;
        }
        case Kind::Font:
            load.fonts.push_back({entry, std::string(bytes.begin(), bytes.end())});
            return;
        case Kind::Sound: {
            std::string error;
            auto sound = Sound::fromBytes(std::move(bytes), &error);
            if (!sound) return fail(load, entry, "not a playable sound: " + error);
            sounds_[entry.name] = std::move(sound);
            return;
        }
        case Kind::Bytes:
            byteArrays_[entry.name] = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
            return;
    }
}

// Atlases and fonts, once every texture of the load is there.
void AssetManager::finish(Load& load) {
    struct Reindex {
        AssetManager& manager;
        bool needed = false;
        ~Reindex() {
            if (needed) manager.rebuildIndex();
        }
    } reindex{*this};
    for (const Descriptor& d : load.atlases) {
        std::string imageName = d.entry.name.substr(0, d.entry.name.size() - 3);
        // Only textures_ is searched, so a region of another atlas cannot serve as the image. If
        // the image failed in this load but an earlier texture of that name is held, the atlas is
        // built on the earlier one.
        auto texture = textures_.find(imageName);
        if (texture == textures_.end()) {
            // An image that failed in this load has been reported already.
            if (!load.failedNames.count(imageName)) fail(load, d.entry, "no texture '" + imageName + "' for the atlas");
            if (!load.owner) return;
            continue;
        }
        atlases_[imageName] = std::make_shared<TextureAtlas>(texture->second, d.text);
        reindex.needed = true;
    }
    for (const Descriptor& d : load.fonts) {
        std::string pageFile = fontPageFile(d.text);
        // The page must lie beside its descriptor: a name with a folder in it is refused.
        if (pageFile.empty() || pageFile.find_first_of("/\\") != std::string::npos || pageFile == ".." ||
            pageFile == ".") {
            fail(load, d.entry, "the font names no page image beside it");
            if (!load.owner) return;
            continue;
        }
        // The font is named after its page, not its entry: "hud.png" gives "hud", which is also
        // the texture name tried first.
        std::string fontName = nameOf(pageFile);
        TexturePtr page;
        if (auto it = textures_.find(fontName); it != textures_.end()) {
            page = it->second;
        } else {
            // A page read from disk is not added to textures_, so getTexture() does not find it
            // and the font holds it instead. An exception leaves page null, which the test below
            // reports.
            try {
                page = Texture::fromPngFile(directoryOf(d.entry.path) + pageFile);
            } catch (const std::logic_error&) {
            }
        }
        if (!page) {
            fail(load, d.entry, "no page image '" + pageFile + "' for the font");
            if (!load.owner) return;
            continue;
        }
        auto font = std::make_shared<BitmapFont>(page, d.text);
        if (font->isEmpty()) {
            fail(load, d.entry, "not a usable bitmap font");
            if (!load.owner) return;
            continue;
        }
        TextField::registerBitmapFont(font, fontName);
        fonts_[fontName] = font;
    }
}

// ---- look-ups --------------------------------------------------------------------------------

void AssetManager::rebuildIndex() {
    texturesRevision_ = nextRevision();
    byName_.clear();
    inNameOrder_.clear();
    for (const auto& [name, texture] : textures_) inNameOrder_.emplace(name, texture);
    // emplace() keeps an entry that is already there, so the filling order is the precedence: a
    // texture "coin" beats a region "coin", and between atlases "a" and "b" the region from "a"
    // stays.
    for (const auto& [atlasName, atlas] : atlases_)
        for (const auto& [name, region] : atlas->regions()) inNameOrder_.emplace(name, region);   // the first holds
    byName_.reserve(inNameOrder_.size());
    for (const auto& [name, texture] : inNameOrder_) byName_.emplace(name, texture);
}

TexturePtr AssetManager::getTexture(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<TexturePtr> AssetManager::getTextures(const std::string& prefix) const {
    std::vector<TexturePtr> result;
    // Names sharing a prefix are neighbours in the sorted map, so the walk starts at the first
    // name not below the prefix and stops at the first without it. The order is by character:
    // "walk_10" comes before "walk_2". An empty prefix gives everything.
    for (auto it = inNameOrder_.lower_bound(prefix); it != inNameOrder_.end() && it->first.starts_with(prefix); ++it)
        result.push_back(it->second);
    return result;
}

std::shared_ptr<TextureAtlas> AssetManager::getTextureAtlas(const std::string& name) const {
    auto it = atlases_.find(name);
    return it == atlases_.end() ? nullptr : it->second;
}

std::shared_ptr<const pugi::xml_document> AssetManager::getXml(const std::string& name) const {
    auto it = xmls_.find(name);
    return it == xmls_.end() ? nullptr : it->second;
}

std::shared_ptr<const std::vector<std::uint8_t>> AssetManager::getByteArray(const std::string& name) const {
    auto it = byteArrays_.find(name);
    return it == byteArrays_.end() ? nullptr : it->second;
}

std::shared_ptr<Sound> AssetManager::getSound(const std::string& name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? nullptr : it->second;
}

// ---- removal ---------------------------------------------------------------------------------

// Frees a texture's GPU memory once nothing this manager holds draws from it.
void AssetManager::freeIfUnused(const TexturePtr& texture) {
    // Callers erase their own entry first, or the scan would find it and keep the texture. Only
    // this manager's maps count; a pointer held elsewhere does not prevent the dispose().
    if (!texture) return;
    for (const auto& [name, held] : textures_)
        if (held == texture) return;
    for (const auto& [name, atlas] : atlases_)
        if (atlas->texture() == texture) return;
    for (const auto& [name, font] : fonts_)
        if (font->texture() == texture) return;
    texture->dispose();
}

void AssetManager::removeTexture(const std::string& name) {
    auto it = textures_.find(name);
    if (it == textures_.end()) return;
    TexturePtr texture = it->second;
    textures_.erase(it);
    rebuildIndex();
    freeIfUnused(texture);
}

void AssetManager::removeTextureAtlas(const std::string& name) {
    auto it = atlases_.find(name);
    if (it == atlases_.end()) return;
    TexturePtr texture = it->second->texture();
    atlases_.erase(it);
    // The image goes only if it is still the one the atlas draws from; a texture loaded since
    // under the same name stays.
    if (auto image = textures_.find(name); image != textures_.end() && image->second == texture) textures_.erase(image);
    rebuildIndex();
    freeIfUnused(texture);
}

// Unlike the two removals above, these need no rebuildIndex(), since the index covers only
// textures and atlas regions.
void AssetManager::removeXml(const std::string& name) { xmls_.erase(name); }
void AssetManager::removeByteArray(const std::string& name) { byteArrays_.erase(name); }
void AssetManager::removeSound(const std::string& name) { sounds_.erase(name); }

void AssetManager::purge() {
    // Collected before the maps are cleared, because an atlas whose image was removed, or a font
    // whose page came from disk, can be the manager's last holder of a texture.
    std::vector<TexturePtr> held;
    for (const auto& [name, texture] : textures_) held.push_back(texture);
    for (const auto& [name, atlas] : atlases_) held.push_back(atlas->texture());
    for (const auto& [name, font] : fonts_) {
        held.push_back(font->texture());
        // Another font may have been registered under this name since; only this manager's own is
        // withdrawn.
        if (TextField::getBitmapFont(name) == font) TextField::unregisterBitmapFont(name);
    }
    textures_.clear();
    atlases_.clear();
    xmls_.clear();
    byteArrays_.clear();
    sounds_.clear();
    fonts_.clear();
    // Run before the textures are disposed, so that look-ups no longer give them and the revision
    // has moved on.
    rebuildIndex();
    // A texture shared by an image entry, an atlas and a font is in the list three times; the
    // isDisposed() test skips the repeats.
    for (const TexturePtr& texture : held)
        if (texture && !texture->isDisposed()) texture->dispose();
}

}  // namespace platform
