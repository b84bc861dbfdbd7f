#pragma once
// A panel background of any size: a picture cut to the size, its edges and corners cut away
// and drawn over with the popup atlas's frame pieces, baked into one render texture that
// the image owns. The texture is built again on every view-mode change (also the one that
// comes when the image joins the stage), freeing the one it replaces.
#include <memory>
#include <string>

#include "platform/display/Event.h"
#include "platform/display/Image.h"
#include "platform/display/RenderTexture.h"

namespace tozzle {

class BuildImage : public platform::Image {
public:
    // Frame pieces: the edge strip, stretched along each edge, and the two corner pieces.
    static constexpr const char* FRAME_EDGE = "pop/frame_path_rd";
    static constexpr const char* FRAME_CORNER_CUT = "pop/frame_path_black";
    static constexpr const char* FRAME_CORNER = "pop/frame_path_white";

    // A framed `picture` (an asset name) of width x height stage units.
    static platform::ImagePtr build(int width, int height, const std::string& picture);
    // Throws std::invalid_argument for a size below 1.
    BuildImage(int width, int height, std::string picture);

    // Also frees the render texture.
    void dispose() override;

private:
    static platform::RenderTexturePtr buildTexture(int w, int h, const std::string& path);
    void onViewModeChange(platform::Event& event);

    int _w;
    int _h;
    std::string _path;
    platform::RenderTexturePtr _texture;  // the one shown, owned
};

}  // namespace tozzle
