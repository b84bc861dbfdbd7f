#pragma once
// The base of every full-screen popup: a backdrop that covers the stage in both orientations
// and swallows touches, two clouds at the top corners, a close button and a content box that
// is fitted into the stage and centred. On each view-mode event the popup lays itself out,
// fades in (the stage taking no touches for the fade) and plays its opening sound.
//
// A subclass calls init() first (its data, when given, is initData()), then builds its items
// into content() and returns false to refuse opening. In updateView it sets the content box and places its items for the view
// mode, calls the base, then places what depends on the content's final scale. Items go into
// content(): adding one to the popup itself fails (inserting at an index does not).
#include <any>
#include <memory>
#include <string>

#include "game/Common/Utils/CustomButton.h"
#include "game/Services/utils/SoundEntry.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

namespace platform {
class Event;
class TouchEvent;
}

namespace tozzle {

class PopBaseClass : public platform::Sprite {
public:
    static constexpr const char* ADD_CHILD_ERROR = "add items to content container";
    static constexpr const char* DEFAULT_BACKDROP = "pop/pop_gr0";
    static constexpr double FADE_TIME = 0.3;            // seconds, fade in and fade out
    static constexpr double DEFAULT_CONTENT_SIZE = 2000;  // larger than any stage side
    static constexpr double FIT_MARGIN = 1.05;          // a box this much larger than the stage...
    static constexpr double FIT_SHARE = 0.95;           // ...shrinks to this share of it
    static constexpr double BACKDROP_OVERSIZE = 50;
    static constexpr double CLOSE_X = 0.4;              // of the right cloud's width, from the right
    static constexpr double CLOSE_Y = 0.5;              // of the right cloud's height, from the top

    PopBaseClass();

    // Keeps the data, builds the chrome and the content, listens for the view mode; true.
    virtual bool init(std::any data = {});
    // Always fails with ADD_CHILD_ERROR.
    platform::DisplayObjectPtr addChild(platform::DisplayObjectPtr child) override;
    // now: taken off and disposed at once; otherwise after a fade out.
    virtual void closePopup(bool now = false);
    // Fades in from transparent; the stage takes no touches until the fade's time is over.
    virtual void showPopup();
    void dispose() override;

    const platform::SpritePtr& content() const { return _content; }
    const platform::ImagePtr& bg() const { return _bg; }
    const platform::ImagePtr& leftCloud() const { return _leftCloud; }
    const platform::ImagePtr& rightCloud() const { return _rightCloud; }

protected:
    // Logs, lays out, fades in and plays the opening sound.
    virtual void updateView(platform::Event& event);
    // The close button's touches: the end of one on it closes the popup.
    virtual void onTouch(platform::TouchEvent& event);
    virtual void beforeShowPopup();
    // Gives the stage its touches back.
    virtual void afterShowPopup();
    // Places the chrome and fits the content into the stage.
    void configViewPosition();
    // Sends the touches of a control to onTouch (the close button's are sent by init); the
    // event's current target tells the controls apart.
    void listenToTouches(platform::DisplayObject& control);
    const std::any& initData() const { return _data; }

    std::shared_ptr<CustomButton> _btnClose;
    double _contentWidth = DEFAULT_CONTENT_SIZE;
    double _contentHeight = DEFAULT_CONTENT_SIZE;
    double _contentMoveX = 0;  // the content centre's offset, in the content's own units
    double _contentMoveY = 0;
    std::string _popBgPath = DEFAULT_BACKDROP;  // read once, by init
    SoundEntry _openSound;                      // read at every layout

private:
    void addChrome(platform::DisplayObjectPtr child) { addChildAt(std::move(child), numChildren()); }
    // Backdrop, clouds and close button for the stage's current size.
    void placeChrome();

    platform::ImagePtr _bg, _leftCloud, _rightCloud;
    std::any _data;
    platform::SpritePtr _content;
};

}  // namespace tozzle
