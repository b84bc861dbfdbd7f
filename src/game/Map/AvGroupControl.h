#pragma once
// The avatar group beside a level button: one picture over a stack picture while folded; a
// tap fans the others out in the group's direction, and they fold back 3 s after the latest
// tap. After a won level the player's own picture walks into the group. Its fades, fan-out
// and fold-back run on the map's clock, the walk on the engine's.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DelayedCall.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

namespace platform {
class Juggler;
class Tween;
}  // namespace platform

namespace tozzle {

class AvItem;
class User;

class AvGroupControl : public platform::Sprite {
public:
    using Users = std::vector<std::shared_ptr<User>>;

    static constexpr int MAX_ICONS = 8;
    static constexpr const char* STACK_PICTURE = "map/group_picture";
    static constexpr double STACK_RIGHT = 1;       // stage units
    static constexpr double STACK_UP = 10;         // full-resolution units
    static constexpr double FAN_STEP = 70;         // full-resolution units between fanned icons
    static constexpr double FADE_TIME = 0.2;
    static constexpr double FAN_TIME = 0.6;
    static constexpr double FOLD_DELAY = 3;
    static constexpr double FOLD_TIME = 0.4;
    static constexpr double STACK_DELAY = 0.1;
    static constexpr double STACK_TIME = 0.3;
    static constexpr double WALK_TIME = 2;

    AvGroupControl();

    // "left", "up", "down"; anything else fans out to the right.
    const std::string& expand() const { return _expand; }
    void setExpand(std::string direction) { _expand = std::move(direction); }

    // Appends an icon per user while fewer than 8 are held.
    void addUser(const Users& users);
    // Fades out, cleans, adds the users and fades back in, on the map clock.
    void update(const Users& users);
    // Empties the group: every child and icon disposed, folded.
    void clean();
    // Walks the icon of `user` from `start` (group coordinates) back to its place in 2 s on
    // the engine's clock; `done` runs when it arrives, at once when the group holds no icon
    // of that user.
    void moveIcon(const std::shared_ptr<User>& user, const platform::Point& start, std::function<void()> done);

    const std::vector<std::shared_ptr<AvItem>>& icons() const { return _icons; }
    bool expanded() const { return _expanded; }
    int expansionCounter() const { return _expansionCounter; }
    const platform::ImagePtr& stackPicture() const { return _stackPicture; }

    // Ends every fade, fan-out, fold-back and walk that targets the group.
    void dispose() override;

private:
    void onTouch(platform::Event& event);
    void foldBack(int counter);
    platform::Point fanOffset(int i) const;
    void stopAnimations();

    std::string _expand = "right";
    std::vector<std::shared_ptr<AvItem>> _icons;
    platform::ImagePtr _stackPicture;
    bool _expanded = false;
    int _expansionCounter = 0;
    std::vector<platform::DelayedCallHandle> _foldCalls;
    std::weak_ptr<platform::Juggler> _clock;   // the map's
    std::shared_ptr<platform::Tween> _walk;
};

}  // namespace tozzle
