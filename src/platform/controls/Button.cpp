/*
 * Keeps skin, decorations and label in one inner sprite, so a press scales them together while the
 * button's own coordinates stay put for hit tests. Touch events go to onTouch, which remembers the
 * pressing touch's id and drives setDown for the look and trigger for the event. The size of the
 * up picture sets the label box, the scaling centre and the touch area.
 */
#include "platform/controls/Button.h"

#include <stdexcept>
#include <utility>

#include "platform/controls/ScrollContainer.h"
#include "platform/display/TouchEvent.h"

namespace platform {

Button::Button(TexturePtr upState, std::string text, TexturePtr downState)
    : upState_(std::move(upState)), downState_(std::move(downState)) {
    if (!upState_) throw std::invalid_argument("Button: the up state needs a texture");
    contents_ = std::make_shared<Sprite>();
    skin_ = std::make_shared<Image>(upState_);
    label_ = TextRenderer::createDefault();
    label_->setAutoSize(TextFieldAutoSize::None);
    label_->setTouchable(false);  // the whole button is the touch area, not the text's box
    label_->setText(std::move(text));
    contents_->addChild(skin_);
    contents_->addChild(label_);
    addChild(contents_);
    arrange();
    addEventListener(TouchEvent::TOUCH, [this](Event& e) { onTouch(static_cast<TouchEvent&>(e)); });
}

void Button::setUpState(TexturePtr upState) {
    if (!upState) return;
    upState_ = std::move(upState);
    showSkin();
    // The label box and the pivot derive from the up picture's size, so they are worked out again;
    // setDownState needs no such step.
    arrange();
}

void Button::setDownState(TexturePtr downState) {
    downState_ = std::move(downState);
    showSkin();
}

void Button::setScaleWhenDown(double scale) {
    scaleWhenDown_ = scale;
    contents_->setScale(down_ ? scaleWhenDown_ : 1);
}

void Button::setEnabled(bool enabled) {
    enabled_ = enabled;
    contents_->setAlpha(enabled ? 1 : kAlphaWhenDisabled);
    if (!enabled) {
        // Forgetting the touch means that the end of this press cannot trigger, even if the button
        // is enabled again before the finger lifts.
        touchId_ = -1;
        setDown(false);
    }
}

void Button::trigger() { dispatchEventWith(Event::TRIGGERED, true); }

void Button::addDecoration(DisplayObjectPtr decoration) {
    // Inserting at the label's index pushes the label up by one, so later decorations lie above
    // earlier ones but still below the text.
    contents_->addChildAt(std::move(decoration), contents_->getChildIndex(label_.get()));
}

void Button::onTouch(TouchEvent& event) {
    if (!enabled_) return;
    if (touchId_ < 0) {
        if (const Touch* began = event.getTouch(this, TouchPhase::Began)) {
            touchId_ = began->id;
            setDown(true);
        }
        return;
    }
    const Touch* touch = event.getTouch(this, std::nullopt, touchId_);
    if (!touch) return;
    const bool dragged = ScrollContainer::isTouchScrolling(*this, touchId_);
    if (touch->phase == TouchPhase::Moved) {
        setDown(!dragged && isOver(*touch));
    } else if (touch->phase == TouchPhase::Ended) {
        const bool fire = !dragged && isOver(*touch);
        touchId_ = -1;
        setDown(false);
        // Comes last, so listeners find the button already released and ready for a new touch.
        if (fire) trigger();
    }
}

bool Button::isOver(const Touch& touch) const {
    Point p = touch.getLocation(this);
    // Tests against the up picture's size in the button's own space, so neither the pressed scale
    // nor a down picture of another size moves the edge.
    return Rectangle{0, 0, upState_->width(), upState_->height()}.contains(p.x, p.y);
}

void Button::setDown(bool down) {
    // A moving finger calls this repeatedly; only a real change touches the scale and the skin.
    if (down == down_) return;
    down_ = down;
    contents_->setScale(down ? scaleWhenDown_ : 1);
    showSkin();
}

void Button::showSkin() {
    const TexturePtr& shown = down_ && downState_ ? downState_ : upState_;
    if (skin_->texture() == shown) return;
    skin_->setTexture(shown);
    // The two pictures may differ in size, so the image takes the size of the new one.
    skin_->readjustSize();
}

// The label fills the up picture, and the contents turn and scale about its centre.
void Button::arrange() {
    const double w = upState_->width(), h = upState_->height();
    label_->setWidth(w);
    label_->setHeight(h);
    // Pivot and position are the same point, so at scale 1 nothing shifts. For a width of 100, a
    // scale of 0.9 draws from 5 to 95.
    contents_->setPivotX(w / 2);
    contents_->setPivotY(h / 2);
    contents_->setPosition(w / 2, h / 2);
}

}  // namespace platform
