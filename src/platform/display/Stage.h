#pragma once
// The root of the display list: its logical size, background colour and view mode.
#include <cstdint>
#include <string>

#include "platform/display/DisplayObjectContainer.h"

namespace platform {

class Stage : public DisplayObjectContainer {
public:
    Stage(double width, double height, std::uint32_t color = 0x000000);

    double stageWidth() const { return stageWidth_; }
    double stageHeight() const { return stageHeight_; }
    void setStageWidth(double w) { DrawRevision::assign(stageWidth_, w); }
    void setStageHeight(double h) { DrawRevision::assign(stageHeight_, h); }
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t c) { DrawRevision::assign(color_, c); }

    // The layout mode. Setting a different mode delivers ViewModeEvent to every listening
    // object on the stage, parents first, before returning; setting the same one does nothing.
    const std::string& viewMode() const { return viewMode_; }
    void setViewMode(const std::string& mode);
    // Delivers the current mode to the listed objects that are still on this stage.
    void deliverViewMode(const ListenerList& receivers);

    // Sends the enter-frame event to every listening object on the stage.
    void advanceTime(double seconds);

    // The object under a point in stage coordinates: the stage itself where nothing else is.
    DisplayObject* hitTest(const Point& point) override;
    Rectangle getBounds(const DisplayObject* targetSpace) const override;

private:
    double stageWidth_, stageHeight_;
    std::uint32_t color_;
    std::string viewMode_;
};

}  // namespace platform
