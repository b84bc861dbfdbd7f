// A small anti-aliased vector rasteriser: fills and strokes paths with paints onto a
// premultiplied RGBA float image, with a transform stack, an optional clip mask, blur
// and layer compositing. Coverage is computed on 16 sub-scanlines per pixel row with
// exact horizontal coverage, which gives smooth edges at the sizes the game uses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Paint.h"
#include "Path.h"

namespace art {

enum class FillRule { NonZero, EvenOdd };

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return _w; }
    int height() const { return _h; }

    // Transform stack, applied to paths and paints as they are drawn.
    void save();
    void restore();
    void translate(double x, double y);
    void scale(double sx, double sy);
    void scale(double s) { scale(s, s); }
    void rotate(double radians);
    const Affine& transform() const { return _m; }

    void fill(const Path& path, const Paint& paint, FillRule rule = FillRule::NonZero);
    void fill(const Path& path, Color c) { fill(path, Paint::solid(c)); }
    // A stroke of the given width centred on the outline, with round joins and caps.
    void stroke(const Path& path, double width, const Paint& paint);
    void stroke(const Path& path, double width, Color c) { stroke(path, width, Paint::solid(c)); }
    // The usual look of the game's shapes: an outline of `outline` width, then the fill.
    void fillOutlined(const Path& path, const Paint& paint, Color outline, double outlineWidth);
    // A blurred copy of the shape, offset, under what is drawn next.
    void shadow(const Path& path, Color c, double blur, double dx, double dy);
    // A soft glow around the shape.
    void glow(const Path& path, Color c, double radius) { shadow(path, c, radius, 0, 0); }

    // Limits every later drawing to the inside of `path` (intersected with any clip set).
    void clip(const Path& path);
    void resetClip();

    void blur(double radius);
    // Draws another canvas at (x, y) in device pixels with an opacity.
    void draw(const Canvas& src, int x, int y, float opacity = 1.f);
    // Draws another canvas through the current transform, sampled bilinearly.
    void drawTransformed(const Canvas& src, float opacity = 1.f);
    void clear();
    // Multiplies the opacity of everything drawn so far.
    void fade(float opacity);
    // Turns what is drawn towards grey (0 keeps the colours, 1 is fully grey).
    void desaturate(float amount);

    std::vector<uint8_t> toRGBA8() const;     // straight alpha
    const float* pixel(int x, int y) const { return &_px[(static_cast<size_t>(y) * _w + x) * 4]; }

private:
    std::vector<float> coverage(const Path& devicePath, FillRule rule, int& x0, int& y0, int& x1, int& y1) const;
    void composite(const std::vector<float>& cov, int x0, int y0, int x1, int y1, const Paint& devicePaint);
    Path strokeOutline(const Path& devicePath, double width) const;
    // Lays the premultiplied pixel `s`, at `opacity` and through the clip, over pixel (x, y).
    void blendOver(int x, int y, const float* s, float opacity);

    int _w, _h;
    std::vector<float> _px;  // premultiplied RGBA
    Affine _m;
    std::vector<Affine> _stack;
    std::vector<float> _clip;  // empty when there is no clip
    std::vector<std::vector<float>> _clipStack;
};

}  // namespace art
