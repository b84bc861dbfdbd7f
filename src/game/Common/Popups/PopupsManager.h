#pragma once
// What the scene flow needs of the popup layer so far: how much is open on it and closing
// it at once. Everything on the popup layer of the root counts as open: popups, the
// no-connection notice and the confirmation dialog. The popup queue and opening popups
// come with the popups themselves.
namespace tozzle {

class PopupsManager {
public:
    // The number of items on the popup layer.
    static int openPopupCount();
    // Closes the topmost item at once (removed and disposed); nothing on an empty layer.
    static void killTopPopup();
    // Closes every item at once, topmost first.
    static void killPopup();
};

}  // namespace tozzle
