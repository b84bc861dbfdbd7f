#pragma once
// How the map's inbox button opens the inbox popup. The popup installs its opener here
// (PopInbox, opened at once through the popup queue); with none installed nothing opens.
#include <functional>

namespace tozzle {

class InboxPopup {
public:
    static void install(std::function<void()> open);
    static void reset();
    static void open();
};

}  // namespace tozzle
