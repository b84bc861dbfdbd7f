// Turns text into vector outlines with FreeType, so titles and digits in the art get the
// same gradients and outlines as every other shape.
#pragma once

#include <string>

#include "Path.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace art {

class TextShaper {
public:
    explicit TextShaper(const std::string& fontFile);
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    bool ok() const { return _face != nullptr; }
    // The outline of `text` (UTF-8 ASCII) at `size` pixels per em, its baseline starting
    // at (x, y); `tracking` adds space between letters.
    Path text(const std::string& text, double size, double x, double y, double tracking = 0) const;
    double width(const std::string& text, double size, double tracking = 0) const;
    // Height of a capital letter at `size`, for centring.
    double capHeight(double size) const;
    // The outline centred on (cx, cy) by its ink box.
    Path centred(const std::string& text, double size, double cx, double cy, double tracking = 0) const;

private:
    FT_LibraryRec_* _lib = nullptr;
    FT_FaceRec_* _face = nullptr;
};

}  // namespace art
