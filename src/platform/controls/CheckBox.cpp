/*
 * Adds a tick to the button's decorations and shows or hides it as the selected state changes.
 */
#include "platform/controls/CheckBox.h"

#include <stdexcept>
#include <utility>

namespace platform {

CheckBox::CheckBox(TexturePtr skin, TexturePtr tick) : Button(std::move(skin)) {
    if (!tick) throw std::invalid_argument("CheckBox: the tick needs a texture");
    tick_ = std::make_shared<Image>(std::move(tick));
    tick_->setPivotX(tick_->width() / 2);
    tick_->setPivotY(tick_->height() / 2);
    // The tick's pivot is its own centre: a tick 20 wide on a skin 60 wide sits at 30 and covers
    // 20 to 40.
    tick_->setPosition(upState()->width() / 2, upState()->height() / 2);
    tick_->setVisible(false);
    addDecoration(tick_);
}

void CheckBox::setSelected(bool selected, bool dispatchChange) {
    if (selected == selected_) return;
    selected_ = selected;
    tick_->setVisible(selected);
    if (dispatchChange) dispatchEventWith(Event::CHANGE);
}

void CheckBox::trigger() {
    // The button's own listeners may dispose it; keep it alive for both events.
    auto self = weak().lock();
    // Toggling first means listeners for the trigger already see the new state, and CHANGE goes
    // out before TRIGGERED.
    setSelected(!selected_);
    Button::trigger();
}

}  // namespace platform
