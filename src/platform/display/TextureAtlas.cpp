/*
 * Reads atlas XML once, at construction, into a name-sorted map of sub-textures that share one
 * parent texture. Each entry passes the checks for name, bounds and duplicates in turn, and a
 * failing entry is skipped with a warning while the rest still load. Lookups afterwards only read
 * the map, and prefix queries depend on its order.
 */
#include "platform/display/TextureAtlas.h"

#include <cmath>

#include <pugixml.hpp>

#include "platform/core/PlatformLog.h"

namespace platform {

namespace {

bool finite(const Rectangle& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

}  // namespace

TextureAtlas::TextureAtlas(TexturePtr texture, const std::string& xml) : texture_(std::move(texture)) {
    // parse() reads the texture's size, so it must not run without a texture.
    if (!texture_) {
        PlatformLog::warning("TextureAtlas: no texture; the atlas is empty");
        return;
    }
    parse(xml);
}

void TextureAtlas::parse(const std::string& xml) {
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
    pugi::xml_node atlas = doc.child("TextureAtlas");
    if (!result || !atlas) {
        PlatformLog::warning(std::string("TextureAtlas: unreadable atlas XML (") +
                             (result ? "no TextureAtlas element" : result.description()) + "); the atlas is empty");
        return;
    }
    const double textureWidth = texture_->width(), textureHeight = texture_->height();
    bool warnedRotated = false;
    for (pugi::xml_node node : atlas.children("SubTexture")) {
        std::string name = node.attribute("name").as_string();
        if (name.empty()) {
            PlatformLog::warning("TextureAtlas: a SubTexture without a name is skipped");
            continue;
        }
        // pugixml gives 0 for a missing attribute, so an entry without width or height becomes an
        // empty region and is not refused.
        Rectangle region{node.attribute("x").as_double(), node.attribute("y").as_double(),
                         node.attribute("width").as_double(), node.attribute("height").as_double()};
        std::optional<Rectangle> frame;
        // A frame needs both of its sizes; a missing frameX or frameY then counts as 0.
        if (node.attribute("frameWidth") && node.attribute("frameHeight")) {
            frame = Rectangle{node.attribute("frameX").as_double(), node.attribute("frameY").as_double(),
                              node.attribute("frameWidth").as_double(), node.attribute("frameHeight").as_double()};
        }
        // "nan" passes every comparison below, so a number that is not finite is refused first.
        if (!finite(region) || (frame && !finite(*frame)) || region.x < 0 || region.y < 0 || region.width < 0 ||
            region.height < 0 || region.right() > textureWidth || region.bottom() > textureHeight) {
            PlatformLog::warning("TextureAtlas: region of \"" + name +
                                 "\" lies outside the texture; skipped");
            continue;
        }
        if (node.attribute("rotated").as_bool() && !warnedRotated) {
            PlatformLog::warning("TextureAtlas: rotated regions are not supported and are drawn unrotated");
            warnedRotated = true;
        }
        // This comes after the bounds check, so a refused entry does not reserve its name and a
        // later valid one can still take it.
        if (regions_.count(name)) {
            PlatformLog::warning("TextureAtlas: duplicate region \"" + name + "\"; the first is kept");
            continue;
        }
        regions_.emplace(std::move(name), Texture::fromRegion(texture_, region, frame));
    }
}

TexturePtr TextureAtlas::getTexture(const std::string& name) const {
    auto it = regions_.find(name);
    return it == regions_.end() ? nullptr : it->second;
}

std::vector<TexturePtr> TextureAtlas::getTextures(const std::string& prefix) const {
    std::vector<TexturePtr> out;
    // Names sharing a prefix are adjacent in the sorted map, so the walk starts at the first
    // candidate and stops at the first mismatch. An empty prefix matches every name. Order is by
    // character, so "run10" comes before "run2".
    for (auto it = regions_.lower_bound(prefix); it != regions_.end() && it->first.starts_with(prefix); ++it) {
        out.push_back(it->second);
    }
    return out;
}

std::vector<std::string> TextureAtlas::getNames(const std::string& prefix) const {
    std::vector<std::string> out;
    // The same walk as in getTextures, so equal prefixes give names and textures that match index
    // by index.
    for (auto it = regions_.lower_bound(prefix); it != regions_.end() && it->first.starts_with(prefix); ++it) {
        out.push_back(it->first);
    }
    return out;
}

}  // namespace platform
