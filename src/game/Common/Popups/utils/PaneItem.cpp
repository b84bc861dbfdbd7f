/*
 * Lays out a list row once, in its constructor: the check box, frame and avatar go from the left,
 * the optional icon at the right, and the message takes the width left between them. The
 * background's size sets the row's measures. The list then reads the row's size through
 * layoutWidth and layoutHeight.
 */
#include "game/Common/Popups/utils/PaneItem.h"

#include "game/Common/Popups/utils/PopupPlacing.h"
#include "game/Common/Preloader/SceneTexture.h"
#include "game/Common/Utils/CustomButton.h"

namespace tozzle {

using popup::units;

PaneItem::PaneItem(const std::shared_ptr<User>& user, const std::string& message, const std::string& icon) {
    _background = std::make_shared<platform::Image>(SceneTexture::get(BACKGROUND));
    addChild(_background);
    const double w = _background->width(), h = _background->height(), margin = units(MARGIN);

    _checkBox = std::make_shared<platform::CheckBox>(SceneTexture::get(CHECK_SKIN), SceneTexture::get(CHECK_TICK));
    popup::placeLeftMiddle(*_checkBox, margin, h / 2);
    addChild(_checkBox);

    const double size = units(AVATAR_SIZE);
    _frame = std::make_shared<platform::Image>(SceneTexture::get(FRAME));
    _frame->setPivotX(_frame->width() / 2);
    _frame->setPivotY(_frame->height() / 2);
    _frame->setTouchable(false);
    const double frameX = _checkBox->x() + _checkBox->width() + margin + _frame->width() / 2;
    // The frame must be placed before the avatar is made, because FriendPicture's constructor
    // calls the fit at once and the fit copies the frame's position.
    _frame->setPosition(frameX, h / 2);
    _avatar = std::make_shared<FriendPicture>(FriendPicture::NO_PICTURE, [size, frame = _frame](FriendPicture& image) {
        image.readjustSize();
        // The pivot is half the texture's own size, so a picture of any size stays centred in the
        // frame: a texture 200 wide gets pivot 100, and is then scaled to the avatar size.
        image.setPivotX(image.texture()->width() / 2);
        image.setPivotY(image.texture()->height() / 2);
        image.setWidth(size);
        image.setHeight(size);
        image.setPosition(frame->x(), frame->y());
    });
    // Without a user this does nothing and the placeholder stays.
    _avatar->setUser(user);
    addChild(_avatar);
    // Added after the avatar, so the frame is drawn over its edges.
    addChild(_frame);

    double messageRight = w - margin;
    if (!icon.empty()) {
        _icon = std::make_shared<platform::Image>(SceneTexture::get(icon));
        _icon->setTouchable(false);
        popup::placeRightMiddle(*_icon, w - margin, h / 2);
        addChild(_icon);
        // The message ends a margin before the icon; without an icon it runs to the row's own
        // right margin.
        messageRight = _icon->x() - margin;
    }
    const double messageLeft = frameX + _frame->width() / 2 + margin;
    _message = std::make_shared<platform::TextField>(messageRight - messageLeft, h * 0.8, message, CustomButton::FONT_NAME,
                                                     units(MESSAGE_FONT_SIZE));
    _message->setHAlign(platform::HAlign::Left);
    _message->setVAlign(platform::VAlign::Center);
    _message->setAutoScale(true);
    _message->setTouchable(false);
    _message->setPosition(messageLeft, h * 0.1);
    addChild(_message);
}

double PaneItem::layoutWidth() const { return popup::ownBounds(*this).width; }

// The spacing is part of the row's height, so the list's layout needs no gap of its own.
double PaneItem::layoutHeight() const { return popup::ownBounds(*this).height + units(ROW_SPACING); }

}  // namespace tozzle
