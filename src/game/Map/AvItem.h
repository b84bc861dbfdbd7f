#pragma once
// One user's picture in an avatar group: 64 x 64 full-resolution units from the item's
// origin, made the first time the item joins the stage; "map/no_picture" until the picture
// service has the user's picture.
#include <memory>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

namespace tozzle {

class User;

class AvItem : public platform::Sprite {
public:
    static constexpr double SIZE = 64;   // full-resolution units
    static constexpr const char* NO_PICTURE = "map/no_picture";

    explicit AvItem(std::shared_ptr<User> user);

    const std::shared_ptr<User>& user() const { return _user; }
    const platform::ImagePtr& picture() const { return _picture; }

    void dispose() override;

private:
    void onAddedToStage();
    void onPicture(const platform::Event& event);
    void show(const platform::TexturePtr& texture);

    std::shared_ptr<User> _user;
    platform::ImagePtr _picture;
    platform::ListenerHandle _pictureListener;
};

}  // namespace tozzle
