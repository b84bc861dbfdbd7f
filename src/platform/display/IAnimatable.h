#pragma once

namespace platform {

// Anything a Juggler advances once a frame.
class IAnimatable {
public:
    virtual ~IAnimatable() = default;
    virtual void advanceTime(double seconds) = 0;
};

}  // namespace platform
