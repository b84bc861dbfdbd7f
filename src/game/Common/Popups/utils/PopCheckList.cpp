/*
 * Builds and lays out a list of tickable rows and keeps the select-all box and the rows in
 * agreement. A subclass calls buildChrome first, since addRow and addToContent use the list and
 * controls it makes, and calls layOut when the view mode changes. Ticks travel both ways: the
 * select-all box writes to the rows in onSelectAll, and a row's change leads onRowTick to work out
 * the select-all box again. Touches go through onCommonTouch, which leaves the action button to
 * the subclass.
 */
#include "game/Common/Popups/utils/PopCheckList.h"

#include <algorithm>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Popups/DialogText.h"
#include "game/Common/Popups/utils/PopupPlacing.h"
#include "game/Common/Preloader/SceneTexture.h"
#include "game/Services/Locale.h"
#include "platform/controls/VerticalLayout.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/ViewMode.h"
#include "platform/display/ViewModeEvent.h"

namespace tozzle {

using popup::units;

void PopCheckList::buildChrome(const std::string& titleKey, const std::string& buttonKey, const std::string& selectAllKey) {
    // The title is kept out of addToContent: layOut adds it to the popup itself, beside the
    // content.
    _title = DialogText::make(titleKey, TITLE_FONT_SIZE, AppConfig::stageWidth(), units(TITLE_FONT_SIZE) * 1.5);
    _btnAction = std::make_shared<CustomButton>(SceneTexture::get(BUTTON), Locale::getText(buttonKey));
    _chSelectAll = std::make_shared<platform::CheckBox>(SceneTexture::get(PaneItem::CHECK_SKIN),
                                                        SceneTexture::get(PaneItem::CHECK_TICK));
    listenTo(*_chSelectAll, platform::Event::CHANGE, [this](platform::Event&) { onSelectAll(); });
    // This width is provisional; layOut sets the real one from the room left beside the button.
    _lbSelectAll = std::make_shared<platform::TextField>(units(LABEL_FONT_SIZE) * 4, _chSelectAll->height(),
                                                         Locale::getText(selectAllKey), CustomButton::FONT_NAME,
                                                         units(LABEL_FONT_SIZE));
    _lbSelectAll->setHAlign(platform::HAlign::Left);
    _lbSelectAll->setVAlign(platform::VAlign::Center);
    _lbSelectAll->setAutoScale(true);

    _list = std::make_shared<platform::ScrollContainer>();
    auto layout = std::make_shared<platform::VerticalLayout>();
    layout->setHorizontalAlign(platform::HAlign::Center);
    layout->setPadding(units(LIST_PADDING));
    // PaneItem::layoutHeight already counts the space below a row, so a gap here would add to it.
    layout->setGap(0);
    layout->setUseVirtualLayout(true);
    _list->setLayout(layout);
    _list->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    _topBorder = std::make_shared<platform::Image>(SceneTexture::get(BORDER));
    _bottomBorder = std::make_shared<platform::Image>(SceneTexture::get(BORDER));
    _bottomBorder->setScaleY(-1);  // the same picture, upside down
    _topBorder->setTouchable(false);
    _bottomBorder->setTouchable(false);

    listenToTouches(*_btnAction);
    // The label takes touches so that it can act as part of the check box; the box itself reports
    // through its change event.
    listenToTouches(*_lbSelectAll);
}

void PopCheckList::addRow(std::shared_ptr<PaneItem> row) {
    // Any row's change has the whole list checked again, so the handler needn't know which row it
    // was.
    listenTo(*row->checkBox(), platform::Event::CHANGE, [this](platform::Event&) { onRowTick(); });
    _list->content().addChild(row);
    _rows.push_back(std::move(row));
}

void PopCheckList::removeRow(const std::shared_ptr<PaneItem>& row) {
    std::erase(_rows, row);
    row->removeFromParent(true);
}

void PopCheckList::addToContent() {
    // The borders go in before the list and so lie beneath it.
    for (const auto& item : std::vector<platform::DisplayObjectPtr>{_topBorder, _bottomBorder, _list, _btnAction,
                                                                    _chSelectAll, _lbSelectAll})
        content()->addChild(item);
}

void PopCheckList::onSelectAll() {
    // This writes the rows while onRowTick writes the select-all box, so the two could set each
    // other off; both pass false here, unlike the label's touch in onCommonTouch.
    for (const auto& row : _rows) row->checkBox()->setSelected(_chSelectAll->isSelected(), false);
}

void PopCheckList::onRowTick() {
    // all_of is true for an empty list, so the first test keeps the select-all box unticked when
    // there are no rows. With three rows and two ticked the result is false.
    const bool all = !_rows.empty() && std::all_of(_rows.begin(), _rows.end(),
                                                   [](const auto& row) { return row->checkBox()->isSelected(); });
    _chSelectAll->setSelected(all, false);
}

// The order matters: the title is taken out and the content's scale reset, the content is measured
// and placed, the base lays out the popup, and only then is the title sized from the resulting
// scale.
void PopCheckList::layOut(platform::Event& event, Edges portraitEdges, Edges landscapeEdges) {
    _title->removeFromParent();
    content()->setScale(1);
    const bool portrait = platform::viewModeOf(event) == platform::ViewMode::PORTRAIT;
    const double cloudH = rightCloud()->height();
    _contentWidth = units(portrait ? WIDTH_PORTRAIT : WIDTH_LANDSCAPE);
    // With one stage unit per design unit, a portrait stage 2000 high and a cloud of 300 give 2000
    // - 300 - 100 = 1600, moved down by 150.
    _contentHeight = AppConfig::stageHeight() - cloudH - units(portrait ? LESS_PORTRAIT : LESS_LANDSCAPE);
    _contentMoveX = 0;
    _contentMoveY = (portrait ? MOVE_PORTRAIT : MOVE_LANDSCAPE) * cloudH;
    const Edges edges = portrait ? portraitEdges : landscapeEdges;

    const double listW = _topBorder->width();
    // A content height of 1600 and a check box of 150 leave 1600 - 150 - 20 = 1430 for the list;
    // on a very low stage it stops at 0 rather than going negative.
    const double listH = std::max(0.0, _contentHeight - _chSelectAll->height() - units(LIST_LESS));
    _list->setSize(listW, listH);
    _list->setPosition(0, 0);
    const double borderH = _topBorder->height();
    // A border 100 high starts 15 above the list and overlaps its first 85; the bottom one mirrors
    // this.
    _topBorder->setPosition(0, -BORDER_OUT * borderH);
    // Flipped: its origin is its lower edge.
    _bottomBorder->setPosition(0, listH + BORDER_OUT * borderH);
    const double line = listH + units(BOTTOM_LINE);
    popup::placeLeftMiddle(*_chSelectAll, units(edges.checkBoxLeft), line);
    // Placed before the label, whose width is measured up to the button's x.
    popup::placeRightMiddle(*_btnAction, listW - units(edges.buttonRightIn), line);
    // The label's font shrinks to leave the button its room.
    const double labelLeft = _chSelectAll->x() + _chSelectAll->width() + units(LABEL_GAP);
    // With labelLeft 200, the button at 900 and a gap of 20 the label gets 680; the floor of 1
    // keeps the width positive when there is no room.
    _lbSelectAll->setWidth(std::max(1.0, _btnAction->x() - labelLeft - units(LABEL_GAP)));
    popup::placeLeftMiddle(*_lbSelectAll, labelLeft, line);

    PopBaseClass::updateView(event);

    // The title fits between the clouds at the content's scale: a stage of 2000, clouds of 300 and
    // scale 0.8 give 1400 * 0.8 = 1120.
    _title->setWidth((AppConfig::stageWidth() - 2 * rightCloud()->width()) * content()->scaleX());
    _title->setPosition(AppConfig::stageWidth() / 2 - _title->width() / 2, units(TITLE_TOP));
    // Index 1 puts the title just above the popup's lowest child.
    addChildAt(_title, 1);
}

bool PopCheckList::onCommonTouch(platform::TouchEvent& event) {
    auto* target = event.currentTarget();
    if (target == _btnClose.get()) {
        closePopup();
    } else if (target == _lbSelectAll.get()) {
        // Flips the box as a touch on the box itself would.
        _chSelectAll->setSelected(!_chSelectAll->isSelected());
    } else {
        return false;
    }
    return true;
}

}  // namespace tozzle
