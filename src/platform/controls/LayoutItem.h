#pragma once
// What a display object implements to tell the kit's layouts how much room it takes, when
// that is not its drawn size: a row that wants space around it, for one. Sizes are in the
// space of the object's parent, so they include the object's own scale.
namespace platform {

class LayoutItem {
public:
    virtual ~LayoutItem() = default;
    virtual double layoutWidth() const = 0;
    virtual double layoutHeight() const = 0;
};

}  // namespace platform
