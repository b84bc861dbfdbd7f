// Renders the game's bitmap font "tozzle_font": white glyphs with a dark outline and a soft
// drop shadow on a transparent page, so that text fields can tint the white, and an
// AngelCode BMFont descriptor in its XML form.
//
// usage: font_gen <font.ttf> <texts file> <out dir>
// The texts file (the English locale table) adds every character it holds to the
// printable ASCII and Latin-1 ranges that are always drawn.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../common/StbImpl.h"

namespace {

constexpr int kPixelSize = 48;      // glyph size at the SD set (about 96 full-resolution units)
constexpr int kOutline = 3;         // outline thickness, pixels
constexpr int kShadowDy = 3;        // drop shadow offset, pixels
// Margin on each side of the ink: 3 px for the outline, 3 more for the shadow below it and 1
// spare, 7 in all. The same margin is used on all four sides, which keeps the offsets simple.
constexpr int kPad = kOutline + kShadowDy + 1;
constexpr uint8_t kOutlineRgb[3] = {52, 30, 84};

// One character's picture and its BMFont numbers. A character without ink keeps a zero size and an
// empty rgba but still has its xadvance; one that fails to load keeps zeros in everything except
// code.
struct Glyph {
    uint32_t code = 0;
    int width = 0, height = 0;   // image size including outline and shadow
    int xoffset = 0, yoffset = 0, xadvance = 0;
    int x = 0, y = 0;            // place on the page
    std::vector<uint8_t> rgba;
};

// Collects the distinct code points of a UTF-8 text, sorted. The lead byte's high bits give the
// number of bytes that follow, and each of those adds six bits: C3 A9 gives 3, then (3 << 6) |
// 0x29 = 0xE9. Codes below 32, such as line breaks, are dropped.
std::set<uint32_t> decodeUtf8(const std::string& s) {
    std::set<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0;
        int extra = 0;
        if (c < 0x80) { cp = c; }
        else if ((c >> 5) == 6) { cp = c & 0x1F; extra = 1; }
        else if ((c >> 4) == 14) { cp = c & 0x0F; extra = 2; }
        else { cp = c & 0x07; extra = 3; }
        ++i;
        // The bound on i stops a sequence that is cut off by the end of the text.
        for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
        if (cp >= 32) out.insert(cp);
    }
    return out;
}

// Builds one glyph image: shadow, outline and white fill from FreeType's coverage bitmap.
Glyph renderGlyph(FT_Face face, uint32_t code) {
    Glyph g;
    g.code = code;
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return g;
    const FT_Bitmap& bm = face->glyph->bitmap;
    const int bw = static_cast<int>(bm.width), bh = static_cast<int>(bm.rows);
    // Advances are 26.6 fixed point, hence the 64; two pixels are added to make room for the
    // outline. This is set before the return for empty bitmaps, so that a space keeps its width.
    g.xadvance = static_cast<int>(std::lround(face->glyph->advance.x / 64.0)) + 2;
    if (bw == 0 || bh == 0) return g;
    g.width = bw + 2 * kPad;
    g.height = bh + 2 * kPad;
    // The image starts kPad left of the ink, so the offset moves back by as much: a bitmap_left of
    // 2 gives -5.
    g.xoffset = face->glyph->bitmap_left - kPad;
    // The baseline's distance from the top of the line. It must match the base that main() writes
    // to the descriptor, or the glyphs sit off the line. With base 47 and bitmap_top 34, yoffset
    // is 6, and the ink begins 7 px lower at 13 = 47 - 34.
    const int base = static_cast<int>(std::lround(face->size->metrics.ascender / 64.0)) + kOutline;
    g.yoffset = base - face->glyph->bitmap_top - kPad;

    const int w = g.width, h = g.height;
    std::vector<float> fill(w * h, 0.f), outline(w * h, 0.f);
    // Rows are bm.pitch bytes apart, which can be more than the bitmap's width.
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x)
            fill[(y + kPad) * w + x + kPad] = bm.buffer[y * bm.pitch + x] / 255.f;
    // Outline: the coverage grown by a disc of radius kOutline, anti-aliased at its rim.
    const float r = static_cast<float>(kOutline);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float best = 0.f;
            // One pixel beyond the radius is enough, since the weight below is already 0 at a
            // distance of 3.5.
            for (int dy = -kOutline - 1; dy <= kOutline + 1; ++dy)
                for (int dx = -kOutline - 1; dx <= kOutline + 1; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                    const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    // Full weight up to 2.5 px, 0.5 at 3 px and none from 3.5 px. Taking the
                    // largest product rather than a sum keeps the result within 0 to 1 where
                    // several ink pixels reach the same spot.
                    const float k = std::clamp(r + 0.5f - d, 0.f, 1.f);
                    best = std::max(best, fill[sy * w + sx] * k);
                }
            outline[y * w + x] = best;
        }
    g.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The shadow is the outline moved down by kShadowDy at 45% strength; the top rows have
            // nothing above them to read and get none.
            const float sh = (y - kShadowDy >= 0 ? outline[(y - kShadowDy) * w + x] : 0.f) * 0.45f;
            const float o = outline[y * w + x];
            const float f = fill[y * w + x];
            // Composite, back to front, in premultiplied form: shadow, outline, fill.
            float pr = 0, pg = 0, pb = 0, pa = 0;
            // Lays a colour over what is there already: a shadow of 0.45 under an outline of 0.5
            // gives pa = 0.5 + 0.45 * 0.5 = 0.725.
            auto over = [&](float cr, float cg, float cb, float a) {
                pr = cr * a + pr * (1 - a); pg = cg * a + pg * (1 - a); pb = cb * a + pb * (1 - a);
                pa = a + pa * (1 - a);
            };
            over(0.08f, 0.04f, 0.14f, sh);
            over(kOutlineRgb[0] / 255.f, kOutlineRgb[1] / 255.f, kOutlineRgb[2] / 255.f, o);
            over(1.f, 1.f, 1.f, f);
            uint8_t* px = &g.rgba[(static_cast<size_t>(y) * w + x) * 4];
            // PNG stores colour that is not multiplied by alpha, so it is divided out again. Clear
            // pixels stay zero, which also avoids dividing by zero.
            if (pa > 0.f) {
                px[0] = static_cast<uint8_t>(std::lround(std::clamp(pr / pa, 0.f, 1.f) * 255));
                px[1] = static_cast<uint8_t>(std::lround(std::clamp(pg / pa, 0.f, 1.f) * 255));
                px[2] = static_cast<uint8_t>(std::lround(std::clamp(pb / pa, 0.f, 1.f) * 255));
                px[3] = static_cast<uint8_t>(std::lround(std::clamp(pa, 0.f, 1.f) * 255));
            }
        }
    return g;
}

// A file that cannot be opened gives an empty string, which main() reports as an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: font_gen <font.ttf> <texts file> <out dir>\n";
        return 2;
    }
    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, argv[1], 0, &face) != 0) {
        std::cerr << "cannot open font " << argv[1] << "\n";
        return 1;
    }
    FT_Set_Pixel_Sizes(face, 0, kPixelSize);

    std::set<uint32_t> codes;
    // A set, so that characters found in both the ranges and the texts are drawn once, and the
    // glyphs come out in code order.
    for (uint32_t c = 32; c < 127; ++c) codes.insert(c);
    for (uint32_t c = 0xA1; c <= 0xFF; ++c) codes.insert(c);
    for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu}) codes.insert(c);
    const std::string texts = readFile(argv[2]);
    if (texts.empty()) {
        std::cerr << "cannot read texts " << argv[2] << "\n";
        return 1;
    }
    for (uint32_t c : decodeUtf8(texts)) codes.insert(c);

    std::vector<Glyph> glyphs;
    for (uint32_t c : codes) {
        // Index 0 is the font's missing-glyph picture. Stopping here keeps that picture out of the
        // game's texts; the space is let through without the test.
        if (c != 32 && FT_Get_Char_Index(face, c) == 0) {
            std::cerr << "font_gen: the font has no glyph for U+" << std::hex << c << std::dec << "\n";
            return 1;
        }
        glyphs.push_back(renderGlyph(face, c));
    }

    std::vector<stbrp_rect> rects;
    // The id ties a rectangle to its glyph for the copy below. A glyph without ink still takes a
    // 2x2 rectangle.
    for (size_t i = 0; i < glyphs.size(); ++i) {
        stbrp_rect r{};
        r.id = static_cast<int>(i);
        r.w = glyphs[i].width + 2;   // 2 px gap against bleeding between glyphs
        r.h = glyphs[i].height + 2;
        rects.push_back(r);
    }
    // The smallest page of the usual sizes that holds every glyph.
    int pageW = 0, pageH = 0;
    // Tried from small to large, each with a fresh context; the packer returns nonzero when all
    // rectangles were placed. One node per pixel of width is what stb_rect_pack asks for to pack
    // at full precision.
    for (auto [w, h] : {std::pair{512, 512}, std::pair{1024, 512}, std::pair{1024, 1024}, std::pair{2048, 1024}}) {
        std::vector<stbrp_node> nodes(w);
        stbrp_context ctx;
        stbrp_init_target(&ctx, w, h, nodes.data(), static_cast<int>(nodes.size()));
        if (stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size()))) {
            pageW = w;
            pageH = h;
            break;
        }
    }
    if (pageW == 0) {
        std::cerr << "font_gen: the glyphs do not fit one page\n";
        return 1;
    }
    std::vector<uint8_t> page(static_cast<size_t>(pageW) * pageH * 4, 0);
    for (const auto& r : rects) {
        Glyph& g = glyphs[r.id];
        // Centres the image in its rectangle, with one clear pixel on each side, so two neighbours
        // are two apart.
        g.x = r.x + 1;
        g.y = r.y + 1;
        // Does not run for a glyph of zero height, whose rgba is empty and must not be indexed.
        for (int y = 0; y < g.height; ++y)
            std::copy_n(&g.rgba[static_cast<size_t>(y) * g.width * 4], g.width * 4,
                        &page[(static_cast<size_t>(g.y + y) * pageW + g.x) * 4]);
    }

    const std::filesystem::path out = std::filesystem::path(argv[3]) / "fonts";
    std::filesystem::create_directories(out);
    if (!stbi_write_png((out / "tozzle_font.png").string().c_str(), pageW, pageH, 4, page.data(), pageW * 4)) {
        std::cerr << "cannot write the font page\n";
        return 1;
    }

    // Both are grown by kOutline, as renderGlyph() shifts its baseline down by the same amount.
    const int lineHeight = static_cast<int>(std::lround(face->size->metrics.height / 64.0)) + kOutline;
    const int base = static_cast<int>(std::lround(face->size->metrics.ascender / 64.0)) + kOutline;
    std::ostringstream x;
    x << "<?xml version=\"1.0\"?>\n<font>\n";
    x << "  <info face=\"" << face->family_name << "\" size=\"" << kPixelSize
      << "\" bold=\"1\" italic=\"0\" charset=\"\" unicode=\"1\" stretchH=\"100\" smooth=\"1\" aa=\"1\" padding=\"0,0,0,0\" spacing=\"2,2\" outline=\""
      << kOutline << "\"/>\n";
    x << "  <common lineHeight=\"" << lineHeight << "\" base=\"" << base << "\" scaleW=\"" << pageW << "\" scaleH=\""
      << pageH << "\" pages=\"1\" packed=\"0\"/>\n";
    x << "  <pages>\n    <page id=\"0\" file=\"tozzle_font.png\"/>\n  </pages>\n";
    x << "  <chars count=\"" << glyphs.size() << "\">\n";
    for (const auto& g : glyphs)
        x << "    <char id=\"" << g.code << "\" x=\"" << g.x << "\" y=\"" << g.y << "\" width=\"" << g.width << "\" height=\""
          << g.height << "\" xoffset=\"" << g.xoffset << "\" yoffset=\"" << g.yoffset << "\" xadvance=\"" << g.xadvance
          << "\" page=\"0\" chnl=\"15\"/>\n";
    x << "  </chars>\n";
    // Gathered first because the count is written ahead of the entries.
    std::vector<std::string> kerns;
    if (FT_HAS_KERNING(face)) {
        // Tries every ordered pair, since AV and VA can differ. Offsets are 26.6 fixed point as
        // well, so k.x = -128 is written as -2; pairs that round to 0 are left out.
        for (uint32_t a : codes)
            for (uint32_t b : codes) {
                FT_Vector k;
                if (FT_Get_Kerning(face, FT_Get_Char_Index(face, a), FT_Get_Char_Index(face, b), FT_KERNING_DEFAULT, &k) != 0) continue;
                const long amount = std::lround(k.x / 64.0);
                if (amount == 0) continue;
                kerns.push_back("    <kerning first=\"" + std::to_string(a) + "\" second=\"" + std::to_string(b) +
                                "\" amount=\"" + std::to_string(amount) + "\"/>\n");
            }
    }
    x << "  <kernings count=\"" << kerns.size() << "\">\n";
    for (const auto& k : kerns) x << k;
    x << "  </kernings>\n</font>\n";
    std::ofstream fnt(out / "tozzle_font.fnt", std::ios::binary | std::ios::trunc);
    fnt << x.str();
    // The face goes before the library that owns it, and after the last use of its name, metrics
    // and kerning.
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    if (!fnt) {
        std::cerr << "cannot write the font descriptor\n";
        return 1;
    }
    std::cout << "font_gen: " << glyphs.size() << " glyphs, " << kerns.size() << " kerning pairs\n";
    return 0;
}
