// The desktop "device": owns the window and the frame loop, turns SDL's input into touches
// and hands each frame its elapsed time.
#include <SDL.h>

#include <cstdio>
#include <memory>

#include "DesktopDevice.h"

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    platform::app::DesktopDevice device;
    if (!device.open()) return 1;
    return device.run();
}
