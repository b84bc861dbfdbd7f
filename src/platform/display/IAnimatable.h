#pragma once
#include <limits>

namespace platform {

// Anything a Juggler advances once a frame.
class IAnimatable {
public:
    static constexpr double kForever = std::numeric_limits<double>::infinity();

    virtual ~IAnimatable() = default;
    virtual void advanceTime(double seconds) = 0;

    // How far this can be advanced with nothing on the way but its animated values changing:
    // no callback, no event, nothing read from anything else. Within that time one long
    // advance leaves it as the same time in frames would. kForever once it has nothing left
    // to do; 0 when it cannot tell.
    virtual double quietTime() const { return 0; }
};

}  // namespace platform
