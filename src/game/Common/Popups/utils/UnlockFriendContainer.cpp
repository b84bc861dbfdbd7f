/*
 * Builds a slot around its own origin: the frame and the avatar are pivoted at their centres, and
 * the label is shifted left by half its width. Every size comes from the frame's width or from
 * design units, so the frame is made first.
 */
#include "game/Common/Popups/utils/UnlockFriendContainer.h"

#include "game/Common/Popups/utils/PopupPlacing.h"
#include "game/Common/Preloader/SceneTexture.h"
#include "game/Common/Utils/CustomButton.h"
#include "game/Services/Locale.h"
#include "game/profiles/User.h"

namespace tozzle {

using popup::units;

UnlockFriendContainer::UnlockFriendContainer() {
    _frame = std::make_shared<platform::Image>(SceneTexture::get(FRAME));
    _frame->setPivotX(_frame->width() / 2);
    _frame->setPivotY(_frame->height() / 2);

    const double frameWidth = _frame->width();
    // The frame's width is captured by value, so the callback needs nothing from the slot.
    _avatar = std::make_shared<FriendPicture>(PLACEHOLDER, [frameWidth](FriendPicture& image) {
        // Scale and size are reset before measuring, or the factor would build on the previous
        // fit.
        image.setScale(1);
        image.readjustSize();
        image.setPivotX(image.texture()->width() / 2);
        image.setPivotY(image.texture()->height() / 2);
        // A frame 200 wide wants an avatar of 140, so a picture 100 wide gets factor 1.4 on both
        // sides and keeps its proportions.
        const double factor = frameWidth * AVATAR_WIDTH / image.width();
        image.setWidth(image.width() * factor);
        image.setHeight(image.height() * factor);
    });
    addChild(_avatar);
    addChild(_frame);

    const double nameWidth = frameWidth * NAME_WIDTH;
    _label = std::make_shared<platform::TextField>(nameWidth, units(NAME_HEIGHT), Locale::getText("pop_UnlockLocation/lb_ask_friend"),
                                                   CustomButton::FONT_NAME, units(NAME_FONT_SIZE));
    _label->setHAlign(platform::HAlign::Center);
    _label->setKerning(true);
    _label->setAutoScale(true);
    _label->setTouchable(false);
    _label->setPosition(-nameWidth / 2, units(NAME_TOP));
    addChild(_label);
}

void UnlockFriendContainer::setUser(std::shared_ptr<User> user) {
    if (!user) return;
    // The name is read before the move below empties the pointer.
    _label->setText(user->firstName().value_or(""));
    _avatar->setUser(std::move(user));
}

}  // namespace tozzle
