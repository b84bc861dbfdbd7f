#pragma once
// One row of the level leaderboard: the player's own row or a friend's ("def") with score,
// rank, avatar and first name, or the invite row ("invite"). A friend's row shows the
// send-a-life button while a life may be sent to that friend; the invite row always shows
// its plus button. The row reports its drawn size plus a margin to the layouts.
#include <functional>
#include <memory>
#include <string>

#include "game/Common/Utils/CustomButton.h"
#include "platform/controls/LayoutItem.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace tozzle {

class User;

class LeaderBoardItem : public platform::Sprite, public platform::LayoutItem {
public:
    static constexpr const char* TYPE_DEF = "def";
    static constexpr const char* TYPE_INVITE = "invite";
    static constexpr double EXTRA_WIDTH = 20;    // design units around the drawn size, scaled with the row
    static constexpr double EXTRA_HEIGHT = 30;
    static constexpr double PICTURE_SIZE = 110;  // design units
    static constexpr double RANK_TOP = 26;       // design units below the frame's top
    static constexpr double BUTTON_DOWN = 0.7;   // of the frame's height
    static constexpr double FONT_SIZE = 50;

    // A row record.
    struct Data {
        int position = 0;
        double score = 0;             // -1 for the invite row
        std::shared_ptr<User> user;   // none for the invite row
        std::string type = TYPE_DEF;
    };

    explicit LeaderBoardItem(Data data);

    const Data& data() const { return _data; }
    const std::shared_ptr<CustomButton>& btn() const { return _btn; }
    const platform::ImagePtr& imgBorder() const { return _imgBorder; }
    const platform::ImagePtr& picture() const { return _picture; }
    const platform::TextFieldPtr& nameText() const { return _tfName; }
    const platform::TextFieldPtr& rankText() const { return _tfRank; }
    const platform::TextFieldPtr& scoreText() const { return _tfScore; }
    bool showsButton() const { return _showsButton; }

    // Called after the row dropped its button (the panel lays itself out again).
    std::function<void()> onChanged;

    double layoutWidth() const override;
    double layoutHeight() const override;
    void dispose() override;

private:
    void refreshPicture(const std::string& id);
    void onSendLive(const std::string& friendId);
    void showPicture(platform::TexturePtr texture);

    Data _data;
    platform::TextFieldPtr _tfScore, _tfRank, _tfName;
    platform::ImagePtr _imgBorder, _picture;
    std::shared_ptr<CustomButton> _btn;
    bool _showsButton = false;
};

}  // namespace tozzle
