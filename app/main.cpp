// The desktop "device": owns the window and the frame loop and hands over to the game's entry.
#include "DesktopDevice.h"

int main() {
    platform::app::DesktopDevice device;
    if (!device.open()) return 1;
    return device.run();
}
