#pragma once
// One size of the game's art: names the asset files (by its key) and turns sizes written in
// design units (the pixels of the full-resolution art) into stage units.
#include <string>

namespace tozzle {

class ResourceSize {
public:
    static const ResourceSize HD;
    static const ResourceSize SD;
    static const ResourceSize WEB;

    ResourceSize(std::string key, double width, double height, double scaleFactor = 1);

    const std::string& key() const { return key_; }
    double width() const { return width_; }
    double height() const { return height_; }
    double scaleFactor() const { return scaleFactor_; }
    double raport() const { return width_ / height_; }

    // The size n (design units) in stage units: scaleFactor * n, cut toward zero.
    int scaleFactorMultiplier(double n) const;

private:
    std::string key_;
    double width_, height_, scaleFactor_;
};

}  // namespace tozzle
