#pragma once
// A developer's aid for placing a display object by hand: keys of a hardware keyboard move,
// scale, turn and resize it, and after each key its geometry goes to the debug console.
// The object is the one given, or, without one, whichever object a touch on the stage last
// began on.
//
// Key presses reach the aid as KEY_DOWN events on the stage; the app's key handler sends
// them with keyDown(), key codes as below (letters as their capitals, Home 36, End 35,
// Page Up 33, Page Down 34).
//
// An aid made for a target stops listening once that target leaves the stage or is disposed,
// so it never acts on an object that is gone and screens that make a new aid each time they
// are built do not pile up listeners. An aid without a target listens as long as the stage
// lives. The aid keeps itself alive while it listens; the object made by the constructor
// can be dropped at once.
#include <memory>

#include "platform/display/DisplayObject.h"

namespace platform {
class Stage;
}

namespace tozzle {

class AlignHelper {
public:
    static constexpr const char* KEY_DOWN = "keyDown";

    // The payload of KEY_DOWN.
    struct KeyPress {
        int keyCode = 0;
        bool shiftKey = false;
        bool ctrlKey = false;
    };

    static constexpr int KEY_Y = 89, KEY_U = 85, KEY_R = 82, KEY_T = 84;
    static constexpr int KEY_W = 87, KEY_S = 83, KEY_A = 65, KEY_D = 68;
    static constexpr int KEY_HOME = 36, KEY_END = 35, KEY_PAGE_UP = 33, KEY_PAGE_DOWN = 34;

    // For the app's key handler: one key press, sent to the aids listening on the stage.
    static void keyDown(platform::Stage& stage, int keyCode, bool shiftKey = false, bool ctrlKey = false);

    // Listens on the stage of the running display engine; throws std::logic_error when
    // there is none.
    explicit AlignHelper(const platform::DisplayObjectPtr& target = nullptr);

private:
    struct Listening;
    std::shared_ptr<Listening> _listening;
};

}  // namespace tozzle
