/*
 * Builds one leaderboard row by stacking the score, the framed avatar and the name from top to
 * bottom, with the rank to the left of the frame and the button over its right edge. The
 * constructor does all the placing and then listens for new pictures and sent lives, both matched
 * against the row's user. _showsButton decides whether the button is a child of the row. When a
 * life has been sent, the button goes and onChanged tells the owner.
 */
#include "game/Common/Popups/leaderboard/LeaderBoardItem.h"

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Popups/DialogText.h"
#include "game/Common/Preloader/SceneTexture.h"
#include "game/Services/LiveService.h"
#include "game/Services/Locale.h"
#include "game/Services/PictureService.h"
#include "game/profiles/User.h"
#include "game/com/Log.h"

namespace tozzle {

namespace {
// Turns design units into display units: at a scale factor of 0.5, du(60) is 30.
double du(double designUnits) { return AppConfig::resourceSize().scaleFactor() * designUnits; }
}  // namespace

LeaderBoardItem::LeaderBoardItem(Data data) : _data(std::move(data)) {
    const bool invite = _data.type == TYPE_INVITE;
    _imgBorder = std::make_shared<platform::Image>(SceneTexture::get("pop/ldb/avatar_frame"));
    const double frameW = _imgBorder->width(), frameH = _imgBorder->height();

    _tfScore = DialogText::plain(invite ? "" : logtext::of(_data.score), FONT_SIZE, frameW * 1.6, du(60));
    _tfScore->setPosition((frameW - _tfScore->width()) / 2, 0);
    _imgBorder->setPosition(0, _tfScore->height());
    const double frameTop = _imgBorder->y();

    _tfRank = DialogText::plain(std::to_string(_data.position), FONT_SIZE, du(60), du(60));
    // The rank lies at a negative x, so the drawn bounds start left of 0; the panel sets its
    // pivots from those bounds for this reason.
    _tfRank->setPosition(-_tfRank->width(), frameTop + du(RANK_TOP));
    _tfRank->setVisible(!invite);

    _picture = std::make_shared<platform::Image>(SceneTexture::get(invite ? "pop/ldb/friend" : "pop/ldb/no_picture"));
    _picture->setTouchable(false);
    if (!invite && _data.user) {
        if (auto texture = PictureService::getInstance().getTexture(*_data.user)) _picture->setTexture(texture);
    }
    // With no texture this only sizes and centres the picture chosen above.
    showPicture(nullptr);

    const std::string name = invite ? Locale::getText("ldb_Panel/lb_invite")
                                    : (_data.user ? _data.user->firstName().value_or("") : std::string());
    _tfName = DialogText::plain(name, FONT_SIZE, frameW * 1.6, du(60));
    _tfName->setPosition((frameW - _tfName->width()) / 2, frameTop + frameH);

    addChild(_tfScore);
    addChild(_tfRank);
    addChild(_imgBorder);
    addChild(_picture);
    addChild(_tfName);

    const std::string userId = _data.user ? _data.user->uuid() : "";
    // Asked once, here; afterwards the flag can only go from true to false, in onSendLive.
    _showsButton = invite || (!userId.empty() && LiveService::getInstance().canSendLive(userId));
    _btn = std::make_shared<CustomButton>(SceneTexture::get(invite ? "pop/ldb/plus0" : "pop/ldb/addlife"));
    _btn->setPivotX(_btn->width() / 2);
    _btn->setPivotY(_btn->height() / 2);
    _btn->setPosition(frameW, frameTop + BUTTON_DOWN * frameH);
    if (_showsButton) addChild(_btn);

    if (!invite && !userId.empty()) {
        listenTo(PictureService::getInstance(), PictureService::ADDED_NEW_PICTURE, [this](platform::Event& e) {
            if (const auto* id = e.dataAs<std::string>()) refreshPicture(*id);
        });
        listenTo(LiveService::getInstance(), LiveService::SEND_LIVE, [this](platform::Event& e) {
            if (const auto* sent = e.dataAs<LiveService::Sent>()) onSendLive(sent->friend_uuid);
        });
    }
}

void LeaderBoardItem::showPicture(platform::TexturePtr texture) {
    if (texture) _picture->setTexture(std::move(texture));
    // Sized after the texture change, so a picture of another size still fills the same square
    // inside the frame.
    _picture->setWidth(du(PICTURE_SIZE));
    _picture->setHeight(du(PICTURE_SIZE));
    _picture->setPosition(_imgBorder->x() + (_imgBorder->width() - _picture->width()) / 2,
                          _imgBorder->y() + (_imgBorder->height() - _picture->height()) / 2);
}

void LeaderBoardItem::refreshPicture(const std::string& id) {
    // The service reports pictures of other users too; only this row's user counts.
    if (!_data.user || id != _data.user->uuid()) return;
    if (auto texture = PictureService::getInstance().getTexture(*_data.user)) showPicture(texture);
}

void LeaderBoardItem::onSendLive(const std::string& friendId) {
    if (!_data.user || friendId != _data.user->uuid() || !_showsButton) return;
    // Cleared before onChanged runs, because the panel's layout puts the button back on rows whose
    // flag is still set.
    _showsButton = false;
    _btn->removeFromParent();
    _btn->dispose();
    if (onChanged) onChanged();
}

double LeaderBoardItem::layoutWidth() const {
    // The bounds are in the row's own unscaled coordinates, so margin and drawing scale together:
    // at a scale factor of 1, a width of 200 at row scale 0.5 gives (200 + 20) * 0.5 = 110.
    return (getBounds(this).width + du(EXTRA_WIDTH)) * scaleX();
}

double LeaderBoardItem::layoutHeight() const {
    return (getBounds(this).height + du(EXTRA_HEIGHT)) * scaleY();
}

void LeaderBoardItem::dispose() {
    if (isDisposed()) return;
    onChanged = nullptr;
    if (_btn && !_showsButton) _btn->dispose();  // not a child: nobody else disposes it
    platform::Sprite::dispose();
}

}  // namespace tozzle
