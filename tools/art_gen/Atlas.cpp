/*
 * Collects named canvases and packs them into one page, which goes to disk as a PNG and an XML map
 * of where each picture lies. Pictures are added first and may be drawn into until write is
 * called, because write reads their pixels only then. It tries page sizes from small to large,
 * copies the pictures into the first that fits, and keeps the page as a canvas for packed().
 */
#include "Atlas.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "../common/StbImpl.h"

namespace art {

namespace {
constexpr int kPad = 2;  // per side: one pixel of repeated edge, one of clear gap
constexpr const char* kResolutionKey = "_SD";
}  // namespace

Atlas::Atlas(std::string name, std::string folder, bool opaque)
    : _name(std::move(name)), _folder(std::move(folder)), _opaque(opaque) {}

std::string Atlas::imagePath() const { return _folder + _name + kResolutionKey + ".png"; }
std::string Atlas::mapPath() const { return _folder + _name + kResolutionKey + ".xml"; }

Canvas& Atlas::add(const std::string& texture, int width, int height) {
    if (_entries.count(texture)) throw std::runtime_error("texture " + texture + " added twice to " + _name);
    // The map owns the canvas through a pointer, so the returned reference stays valid while
    // further pictures are added.
    auto& slot = _entries[texture];
    slot = std::make_unique<Canvas>(width, height);
    return *slot;
}

void Atlas::add(const std::string& texture, const Canvas& picture) {
    add(texture, picture.width(), picture.height()) = picture;
}

std::string Atlas::write(const std::filesystem::path& bundle) const {
    if (_entries.empty()) return "atlas " + _name + " holds no picture";
    std::vector<const std::string*> names;
    std::vector<stbrp_rect> rects;
    for (const auto& [name, canvas] : _entries) {
        stbrp_rect r{};
        // The id is the index into names, and later into lines, and links a packed rectangle back
        // to its picture.
        r.id = static_cast<int>(names.size());
        // A picture 76 wide reserves 80, so padding counts towards the page size.
        r.w = canvas->width() + 2 * kPad;
        r.h = canvas->height() + 2 * kPad;
        names.push_back(&name);
        rects.push_back(r);
    }
    // The smallest of the usual page sizes that holds everything.
    static const int sides[] = {64, 128, 256, 384, 512, 768, 1024, 1536, 2048};
    std::vector<std::pair<int, int>> sizes;
    for (int w : sides)
        for (int h : sides) sizes.push_back({w, h});
    // Smaller area comes first, and at equal area the shorter long side: 256 x 256 is tried before
    // 128 x 512. Mirrored sizes tie, and the stable sort keeps the narrower one first.
    std::stable_sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
        const long aa = static_cast<long>(a.first) * a.second, bb = static_cast<long>(b.first) * b.second;
        if (aa != bb) return aa < bb;
        return std::max(a.first, a.second) < std::max(b.first, b.second);
    });
    int pw = 0, ph = 0;
    for (auto [w, h] : sizes) {
        // Packing writes positions into the rectangles, so each size starts from an untouched
        // copy.
        std::vector<stbrp_rect> trial = rects;
        // One node per pixel of width lets the packer work without rounding widths up.
        std::vector<stbrp_node> nodes(w);
        stbrp_context ctx;
        stbrp_init_target(&ctx, w, h, nodes.data(), static_cast<int>(nodes.size()));
        // The result is nonzero only when every rectangle found a place.
        if (stbrp_pack_rects(&ctx, trial.data(), static_cast<int>(trial.size()))) {
            pw = w;
            ph = h;
            rects = trial;
            break;
        }
    }
    if (pw == 0) return "atlas " + _name + " does not fit 2048 x 2048";

    _packed = std::make_unique<Canvas>(pw, ph);
    std::vector<uint8_t> page(static_cast<size_t>(pw) * ph * 4, 0);
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TextureAtlas imagePath=\"" << _name << kResolutionKey << ".png\">\n";
    std::vector<std::string> lines(rects.size());
    for (const auto& r : rects) {
        const Canvas& c = *_entries.at(*names[r.id]);
        const auto rgba = c.toRGBA8();
        // A picture 76 wide packed at x 0 starts at x 2. The loop below fills columns 1 to 78 of
        // its 80, and columns 0 and 79 stay clear. The map gives 2 and 76, without the repeated
        // edge.
        const int x0 = r.x + kPad, y0 = r.y + kPad;
        // Copy with the outermost pixels repeated once around, so filtering at the
        // region's border never reads the neighbour or the clear gap.
        for (int y = -1; y <= c.height(); ++y)
            for (int x = -1; x <= c.width(); ++x) {
                const int sx = std::clamp(x, 0, c.width() - 1), sy = std::clamp(y, 0, c.height() - 1);
                const uint8_t* s = &rgba[(static_cast<size_t>(sy) * c.width() + sx) * 4];
                uint8_t* d = &page[(static_cast<size_t>(y0 + y) * pw + (x0 + x)) * 4];
                std::copy_n(s, 4, d);
            }
        _packed->draw(c, x0, y0);
        std::ostringstream line;
        line << "  <SubTexture name=\"" << *names[r.id] << "\" x=\"" << x0 << "\" y=\"" << y0 << "\" width=\""
             << c.width() << "\" height=\"" << c.height() << "\"/>\n";
        lines[r.id] = line.str();
    }
    for (const auto& l : lines) xml << l;  // in name order
    xml << "</TextureAtlas>\n";

    const auto png = bundle / imagePath();
    // The image and the map share a folder, so this also prepares the place for the XML.
    std::filesystem::create_directories(png.parent_path());
    stbi_write_png_compression_level = 9;
    int ok;
    if (_opaque) {
        std::vector<uint8_t> rgb(static_cast<size_t>(pw) * ph * 3);
        // Drops the fourth byte of each pixel. Untouched parts of the page are zero and come out
        // black in an opaque atlas.
        for (size_t i = 0, j = 0; i < page.size(); i += 4, j += 3) std::copy_n(&page[i], 3, &rgb[j]);
        ok = stbi_write_png(png.string().c_str(), pw, ph, 3, rgb.data(), pw * 3);
    } else {
        ok = stbi_write_png(png.string().c_str(), pw, ph, 4, page.data(), pw * 4);
    }
    if (!ok) return "cannot write " + png.string();
    std::ofstream out(bundle / mapPath(), std::ios::binary | std::ios::trunc);
    out << xml.str();
    // A file that could not be opened leaves the stream failed, so this check reports that case as
    // well.
    if (!out) return "cannot write " + (bundle / mapPath()).string();
    return "";
}

}  // namespace art
