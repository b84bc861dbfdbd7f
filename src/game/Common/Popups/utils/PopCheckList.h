#pragma once
// What the invite and inbox popups share: a title over the popup, a scroll list of rows with
// check boxes between two borders, a "select all" box with its label and an action button
// under it. Ticking the select-all box sets every row; ticking a row ticks the select-all box
// exactly when every row is ticked. The subclass makes the rows and acts on its button.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "game/Common/Popups/PopBaseClass.h"
#include "game/Common/Popups/utils/PaneItem.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ScrollContainer.h"
#include "platform/display/TextField.h"

namespace tozzle {

class PopCheckList : public PopBaseClass {
public:
    static constexpr const char* BORDER = "pop/slot_border";
    static constexpr const char* BUTTON = "pop/btn_0";
    static constexpr double TITLE_FONT_SIZE = 90;      // design units
    static constexpr double LABEL_FONT_SIZE = 160;
    static constexpr double LIST_PADDING = 30;
    static constexpr double BORDER_OUT = 0.15;         // of a border's height outside the list
    static constexpr double LIST_LESS = 20;            // the list's height: the box's less the check box's and this
    static constexpr double BOTTOM_LINE = 125;         // the controls' line below the list
    static constexpr double LABEL_GAP = 20;
    static constexpr double TITLE_TOP = 30;
    static constexpr double WIDTH_PORTRAIT = 1400, WIDTH_LANDSCAPE = 1600;
    static constexpr double LESS_PORTRAIT = 100, LESS_LANDSCAPE = 25;  // off the stage's height, beside the cloud
    static constexpr double MOVE_PORTRAIT = 0.5, MOVE_LANDSCAPE = 0.3; // of the cloud's height, down

    const platform::TextFieldPtr& title() const { return _title; }
    const std::shared_ptr<CustomButton>& actionButton() const { return _btnAction; }
    const platform::CheckBoxPtr& selectAll() const { return _chSelectAll; }
    const platform::TextFieldPtr& selectAllLabel() const { return _lbSelectAll; }
    const platform::ScrollContainerPtr& list() const { return _list; }
    const std::vector<std::shared_ptr<PaneItem>>& rows() const { return _rows; }
    const std::shared_ptr<CustomButton>& closeButton() const { return _btnClose; }

protected:
    // Where the check box and the action button stand along the line under the list.
    struct Edges {
        double checkBoxLeft;     // design units right of the list's left edge
        double buttonRightIn;    // design units inside the list's right edge
    };

    // After the base init: the title, button, select-all box and label, the empty list.
    void buildChrome(const std::string& titleKey, const std::string& buttonKey, const std::string& selectAllKey);
    // Adds a row to the list and listens on its box.
    void addRow(std::shared_ptr<PaneItem> row);
    // Takes a row off the list and disposes it.
    void removeRow(const std::shared_ptr<PaneItem>& row);
    // Puts the borders, the list, the button, the box and the label into the content.
    void addToContent();

    // Lays out for the view mode, runs the base's layout, then places the title.
    void layOut(platform::Event& event, Edges portrait, Edges landscape);
    // Touches of the close button and the select-all label; false for any other target.
    bool onCommonTouch(platform::TouchEvent& event);

    platform::TextFieldPtr _title;
    std::shared_ptr<CustomButton> _btnAction;
    platform::CheckBoxPtr _chSelectAll;
    platform::TextFieldPtr _lbSelectAll;
    platform::ScrollContainerPtr _list;
    platform::ImagePtr _topBorder, _bottomBorder;
    std::vector<std::shared_ptr<PaneItem>> _rows;

private:
    void onSelectAll();
    void onRowTick();
};

}  // namespace tozzle
