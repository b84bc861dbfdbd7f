// Draws every picture the game names and packs them into the texture atlases of its
// resource groups (the SD set), writes the map page configuration when the bundle has
// none, and renders a contact sheet of all atlases.
//
// usage: art_gen <font.ttf> <bundle dir> [contact sheet.png]
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "AtlasBook.h"
#include "Look.h"
#include "MapLayout.h"
#include "Sections.h"
#include "TextShaper.h"

#include <stb_image_write.h>

using namespace art;

namespace {

// All atlases side by side, each scaled into a square cell over a checkerboard, so
// transparent parts show.
bool writeContactSheet(const AtlasBook& book, const std::string& path) {
    const auto atlases = book.all();
    constexpr int cell = 256, gap = 6, columns = 5;
    // Rounds up, so 11 atlases take (11 + 4) / 5 = 3 rows.
    const int rows = static_cast<int>((atlases.size() + columns - 1) / columns);
    Canvas sheet(columns * (cell + gap) + gap, rows * (cell + gap) + gap);
    sheet.fill(Path().rect(0, 0, sheet.width(), sheet.height()), rgb(0x30303A));
    for (size_t i = 0; i < atlases.size(); ++i) {
        const Canvas* page = atlases[i]->packed();
        // An atlas without a packed page leaves its cell empty, and the ones after it keep their
        // places.
        if (!page) continue;
        const int cx = gap + static_cast<int>(i % columns) * (cell + gap);
        const int cy = gap + static_cast<int>(i / columns) * (cell + gap);
        // Pages are shrunk to fit but not enlarged: 1024x512 gets s = 0.25 and covers 256x128 of
        // its cell, while a page smaller than the cell stays at 1.
        const double s = std::min(1.0, std::min(static_cast<double>(cell) / page->width(), static_cast<double>(cell) / page->height()));
        const int w = static_cast<int>(page->width() * s), h = static_cast<int>(page->height() * s);
        // Squares of 16 px, cut at the right and bottom edges so that the checkerboard ends where
        // the scaled page does.
        for (int y = 0; y < h; y += 16)
            for (int x = 0; x < w; x += 16)
                sheet.fill(Path().rect(cx + x, cy + y, std::min(16, w - x), std::min(16, h - y)),
                           ((x + y) / 16) % 2 ? rgb(0x9A9AA6) : rgb(0xC8C8D0));
        // Saved and restored per cell, so that one cell's offset and scale do not carry over to
        // the next. The offset is in sheet pixels and so comes before the scale.
        sheet.save();
        sheet.translate(cx, cy);
        sheet.scale(s);
        sheet.drawTransformed(*page);
        sheet.restore();
    }
    const auto rgba = sheet.toRGBA8();
    std::vector<uint8_t> rgb3(static_cast<size_t>(sheet.width()) * sheet.height() * 3);
    // Drops each alpha byte, as the sheet is written with three channels.
    for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) std::copy_n(&rgba[i], 3, &rgb3[j]);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return stbi_write_png(path.c_str(), sheet.width(), sheet.height(), 3, rgb3.data(), sheet.width() * 3) != 0;
}

}  // namespace

// Returns 2 for wrong arguments and 1 for a step that failed.
int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: art_gen <font.ttf> <bundle dir> [contact sheet.png]\n";
        return 2;
    }
    TextShaper font(argv[1]);
    if (!font.ok()) {
        std::cerr << "art_gen: cannot open font " << argv[1] << "\n";
        return 1;
    }
    const std::filesystem::path bundle = argv[2];
    const auto config = bundle / "assets" / "map_page0_config_SD.xml";
    MapLayout layout;
    // The result decides two things: without a configuration that reads, the built-in layout is
    // drawn, and the same layout is written out near the end, so the map art and the configuration
    // agree. One that was read is left as it is.
    const bool haveConfig = MapLayout::read(config, layout);
    if (!haveConfig) layout = MapLayout::builtIn();

    Look look(font);
    AtlasBook book;
    // An exception from a section ends the run here, before book.write().
    try {
        drawLogoAndSplash(book, look);
        drawCommon(book, look);
        drawPopups(book, look);
        drawBoard(book, look);
        drawLevelHud(book, look);
        drawMap(book, look, layout);
    } catch (const std::exception& e) {
        std::cerr << "art_gen: " << e.what() << "\n";
        return 1;
    }
    const auto error = book.write(bundle);
    if (!error.empty()) {
        std::cerr << "art_gen: " << error << "\n";
        return 1;
    }
    if (!haveConfig && !layout.write(config)) {
        std::cerr << "art_gen: cannot write " << config << "\n";
        return 1;
    }
    size_t count = 0;
    // Comes after a successful write(), because it reads the size of each packed page.
    for (const Atlas* a : book.all()) {
        count += a->count();
        std::cout << "  " << a->imagePath() << ": " << a->count() << " textures, " << a->packed()->width() << "x"
                  << a->packed()->height() << "\n";
    }
    std::cout << "art_gen: " << count << " textures in " << book.all().size() << " atlases\n";
    if (argc == 4 && !writeContactSheet(book, argv[3])) {
        std::cerr << "art_gen: cannot write the contact sheet\n";
        return 1;
    }
    return 0;
}
