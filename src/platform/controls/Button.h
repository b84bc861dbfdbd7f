#pragma once
// An image button: an up picture, an optional down picture and a text label on top.
//
// A touch that begins on the button presses it: it shows its down picture (the up picture
// when it has none) and is drawn `scaleWhenDown` times its size about its centre. The press
// follows the finger: it lets go while the finger is outside the button and comes back when
// the finger returns. A touch that ends over the button triggers it (Event::TRIGGERED,
// bubbling). One touch at a time presses a button; other fingers are ignored.
//
// A disabled button is drawn faded and ignores touches, but still takes them, so that they
// do not fall through to whatever lies below it. Inside a scroll container, a touch that has
// become a drag of the container lets go of the button and does not trigger it.
//
// The label is a TextRenderer from the default factory, boxed to the up picture; change its
// format through label().
#include <memory>
#include <string>

#include "platform/controls/TextRenderer.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"

namespace platform {

class TouchEvent;
struct Touch;

class Button : public DisplayObjectContainer {
public:
    static constexpr double kAlphaWhenDisabled = 0.5;

    // Throws std::invalid_argument when the up picture is null.
    explicit Button(TexturePtr upState, std::string text = "", TexturePtr downState = nullptr);

    const TexturePtr& upState() const { return upState_; }
    void setUpState(TexturePtr upState);        // null is ignored
    const TexturePtr& downState() const { return downState_; }
    void setDownState(TexturePtr downState);    // null: the up picture shows while pressed

    const std::string& text() const { return label_->text(); }
    void setText(std::string text) { label_->setText(std::move(text)); }
    TextRenderer& label() { return *label_; }

    double scaleWhenDown() const { return scaleWhenDown_; }
    void setScaleWhenDown(double scale);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);  // disabling lets go of a press without triggering
    bool isDown() const { return down_; }

protected:
    // Runs when a touch that pressed the button ends over it.
    virtual void trigger();
    // Puts a picture between the skin and the label, scaled with them while pressed.
    void addDecoration(DisplayObjectPtr decoration);

private:
    void onTouch(TouchEvent& event);
    bool isOver(const Touch& touch) const;
    void setDown(bool down);
    void showSkin();
    void arrange();

    TexturePtr upState_, downState_;
    std::shared_ptr<Sprite> contents_;  // skin, decorations, label; scaled while pressed
    ImagePtr skin_;
    TextRendererPtr label_;
    double scaleWhenDown_ = 1;
    bool enabled_ = true;
    bool down_ = false;
    int touchId_ = -1;  // the touch pressing the button, -1 when none
};

using ButtonPtr = std::shared_ptr<Button>;

}  // namespace platform
