// Cost of drawing a board-like scene through the display list, against the same quads handed
// to the backend directly (vertices computed each frame, one drawTriangles per texture, as a
// well-written direct renderer would). Both draw into the same headless backend; the program
// ends by printing display list time / direct time.
//
// The scene: 600 images from one atlas in rows (every fifth turned, every seventh faded) and,
// over them, 30 groups of 8 glyph-sized images from a second texture. The groups stand for the
// board's text lines: each is what a bitmap-font text field draws (one quad per glyph from the
// font's texture).
//
// Two sizes: the phone screen, where the rasterizer's pixel work dominates both paths, and the
// same scene shrunk to a few pixels, which leaves mostly the per-object work of each path.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Painter.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/render/SoftwareRenderBackend.h"

#include "RatioReporter.h"

using namespace platform;

namespace {

constexpr int kScreenW = 768, kScreenH = 1024;
constexpr int kImages = 600, kColumns = 24;
constexpr int kTextLines = 30, kGlyphsPerLine = 8;

// One drawn picture as the direct renderer keeps it: where, how, and which part of which texture.
struct Placed {
    double x, y, pivotX, pivotY, width, height, rotation, scale, alpha;
    const Texture* texture;
};

struct Scene {
    std::shared_ptr<SoftwareRenderBackend> backend;
    TexturePtr atlasTexture, fontTexture;
    std::unique_ptr<TextureAtlas> atlas;
    std::shared_ptr<Sprite> root;
    std::vector<Placed> board, text;  // the same pictures, in drawing order, in root coordinates
};

Bitmap atlasPicture() {
    // 8 x 8 cells of 64 px, each a smoothed disc of its own colour.
    Bitmap atlas;
    atlas.width = atlas.height = 512;
    atlas.rgba.assign(512 * 512 * 4, 0);
    for (int cell = 0; cell < 64; ++cell) {
        std::uint32_t colour = 0x204060u + cell * 0x030507u;
        Bitmap disc = Texture::drawFilledCircle(64, 64, 32, 32, 30, colour);
        int ox = (cell % 8) * 64, oy = (cell / 8) * 64;
        for (int y = 0; y < 64; ++y) {
            std::copy_n(disc.pixel(0, y), 64 * 4, atlas.pixel(ox, oy + y));
        }
    }
    return atlas;
}

std::string atlasXml() {
    std::string xml = "<TextureAtlas imagePath=\"board.png\">";
    for (int cell = 0; cell < 64; ++cell) {
        char line[160];
        std::snprintf(line, sizeof line, "<SubTexture name=\"item_%02d\" x=\"%d\" y=\"%d\" width=\"64\" height=\"64\"/>",
                      cell, (cell % 8) * 64, (cell / 8) * 64);
        xml += line;
    }
    return xml + "</TextureAtlas>";
}

Scene makeScene(double sceneScale) {
    Scene s;
    s.backend = SoftwareRenderBackend::createHeadless(kScreenW, kScreenH);
    s.atlasTexture = Texture::fromBitmap(atlasPicture());
    s.atlas = std::make_unique<TextureAtlas>(s.atlasTexture, atlasXml());
    Bitmap font;
    font.width = font.height = 128;
    font.rgba.assign(128 * 128 * 4, 255);
    s.fontTexture = Texture::fromBitmap(font);

    s.root = std::make_shared<Sprite>();
    s.root->setScale(sceneScale);
    auto boardLayer = std::make_shared<Sprite>();
    s.root->addChild(boardLayer);
    const double cell = 32;
    std::shared_ptr<Sprite> row;
    for (int i = 0; i < kImages; ++i) {
        int column = i % kColumns, line = i / kColumns;
        if (column == 0) {
            row = std::make_shared<Sprite>();
            row->setY(line * cell * 1.3);
            boardLayer->addChild(row);
        }
        char name[16];
        std::snprintf(name, sizeof name, "item_%02d", i % 64);
        auto texture = s.atlas->getTexture(name);
        auto image = std::make_shared<Image>(texture);
        image->setPivotX(32);
        image->setPivotY(32);
        image->setScale(0.75);
        image->setPosition(column * cell + 24, 24);
        if (i % 5 == 0) image->setRotation(0.3 + i * 0.01);
        if (i % 7 == 0) image->setAlpha(0.6);
        row->addChild(image);
        s.board.push_back({(column * cell + 24) * sceneScale, (line * cell * 1.3 + 24) * sceneScale, 32, 32, 64, 64,
                           image->rotation(), 0.75 * sceneScale, image->alpha(), texture.get()});
    }
    auto textLayer = std::make_shared<Sprite>();
    s.root->addChild(textLayer);
    for (int t = 0; t < kTextLines; ++t) {
        // One text line: a glyph-sized image per character from the font's texture.
        auto line = std::make_shared<Sprite>();
        line->setPosition(20 + (t % 3) * 240, 30 + (t / 3) * 95);
        for (int g = 0; g < kGlyphsPerLine; ++g) {
            int code = (t * 7 + g * 3) % 64;
            auto glyph = Texture::fromRegion(s.fontTexture, Rectangle{(code % 8) * 16.0, (code / 8) * 16.0, 12, 16});
            auto image = std::make_shared<Image>(glyph);
            image->setX(g * 13);
            image->setColor(0xffe080);
            line->addChild(image);
            s.text.push_back({(line->x() + g * 13) * sceneScale, line->y() * sceneScale, 0, 0, 12, 16, 0, sceneScale, 1,
                              glyph.get()});
        }
        textLayer->addChild(line);
    }
    return s;
}

void drawDisplayList(Scene& s, Painter& painter) {
    s.backend->clear(0x101820);
    painter.begin();
    painter.drawObject(*s.root);
    painter.end();
    s.backend->present();
}

// The direct renderer: vertices from each picture's placement, batched per texture.
struct Direct {
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;

    void add(const Placed& p, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        const double c = std::cos(p.rotation) * p.scale, sn = std::sin(p.rotation) * p.scale;
        const double corners[4][2] = {{0, 0}, {p.width, 0}, {0, p.height}, {p.width, p.height}};
        float u[4] = {0, 1, 0, 1}, v[4] = {0, 0, 1, 1};
        const int base = static_cast<int>(vertices.size());
        const auto a = static_cast<std::uint8_t>(255 * p.alpha + 0.5);
        for (int k = 0; k < 4; ++k) {
            double lx = corners[k][0] - p.pivotX, ly = corners[k][1] - p.pivotY;
            RenderVertex vx;
            vx.x = static_cast<float>(p.x + lx * c - ly * sn);
            vx.y = static_cast<float>(p.y + lx * sn + ly * c);
            p.texture->mapToRoot(u[k], v[k]);
            vx.u = u[k];
            vx.v = v[k];
            vx.r = r;
            vx.g = g;
            vx.b = b;
            vx.a = a;
            vertices.push_back(vx);
        }
        for (int k : {0, 1, 2, 1, 3, 2}) indices.push_back(base + k);
    }
    void flush(RenderBackend& backend, RenderBackend::TextureId texture) {
        backend.drawTriangles(texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                              static_cast<int>(indices.size()), BlendMode::Normal);
        vertices.clear();
        indices.clear();
    }
};

void drawDirect(Scene& s, Direct& d) {
    s.backend->clear(0x101820);
    for (const Placed& p : s.board) d.add(p, 255, 255, 255);
    d.flush(*s.backend, s.atlasTexture->backendId());
    for (const Placed& p : s.text) d.add(p, 0xff, 0xe0, 0x80);
    d.flush(*s.backend, s.fontTexture->backendId());
    s.backend->present();
}

// Share of pixels on which the two paths differ by more than a little, from one frame each.
double mismatch(Scene& s) {
    Painter painter(*s.backend);
    drawDisplayList(s, painter);
    Bitmap a = s.backend->readPixels();
    Direct d;
    drawDirect(s, d);
    Bitmap b = s.backend->readPixels();
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        for (int c = 0; c < 3; ++c) {
            if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > 8) {
                ++differing;
                break;
            }
        }
    }
    return double(differing) / (a.rgba.size() / 4);
}

void BM_DisplayList(benchmark::State& state) {
    Scene s = makeScene(state.range(0) == 0 ? 1.0 : 0.01);
    Painter painter(*s.backend);
    for (auto _ : state) drawDisplayList(s, painter);
    state.counters["drawCalls"] = painter.drawCalls();
    state.counters["mismatch"] = mismatch(s);
}

void BM_Direct(benchmark::State& state) {
    Scene s = makeScene(state.range(0) == 0 ? 1.0 : 0.01);
    Direct d;
    for (auto _ : state) drawDirect(s, d);
}

BENCHMARK(BM_DisplayList)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Direct)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* labels[] = {"phone screen", "shrunk (per-object work)"};
    for (int arg = 0; arg < 2; ++arg)
        reporter.printRatio("BM_DisplayList/" + std::to_string(arg), "BM_Direct/" + std::to_string(arg),
                            std::string("display list / direct, ") + labels[arg]);
    benchmark::Shutdown();
    return 0;
}
