#pragma once
// The device's back key was pressed. A listener that handles it calls preventDefault();
// otherwise the application is left.

namespace platform {

class BackKeyEvent {
public:
    void preventDefault() { prevented_ = true; }
    bool isDefaultPrevented() const { return prevented_; }

private:
    bool prevented_ = false;
};

}  // namespace platform
