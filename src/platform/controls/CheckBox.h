#pragma once
// A check box: a button whose tap toggles a selected state. Its skin always shows; the tick
// is drawn centred on the skin while it is selected. Each change of the state dispatches
// Event::CHANGE (not bubbling), whether a tap or the code made it, unless the code asks for
// a quiet change (a "select all" box that sets every row's box, for one).
#include <memory>

#include "platform/controls/Button.h"

namespace platform {

class CheckBox : public Button {
public:
    // Throws std::invalid_argument when either picture is null.
    CheckBox(TexturePtr skin, TexturePtr tick);

    bool isSelected() const { return selected_; }
    // Setting the state it already has does nothing.
    void setSelected(bool selected, bool dispatchChange = true);

protected:
    // A tap toggles the state, then the box triggers as a button does.
    void trigger() override;

private:
    ImagePtr tick_;
    bool selected_ = false;
};

using CheckBoxPtr = std::shared_ptr<CheckBox>;

}  // namespace platform
