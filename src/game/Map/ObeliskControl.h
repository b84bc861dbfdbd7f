#pragma once
// The button of one level on the map page: its picture tells locked, open or won with how
// many stars; from its first update on it shows the level number. It owns the level's
// avatar group, which the page puts on its avatar layer. Its taps are the page's.
#include <memory>

#include <pugixml.hpp>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

namespace platform {
class QuadBatch;
}

namespace tozzle {

class AvGroupControl;
class LevelProgress;

class ObeliskControl : public platform::Sprite {
public:
    static constexpr const char* PICTURE = "map/obelisk/ob_s";   // followed by keys + 1; 0 locked
    static constexpr const char* DIGIT = "map/num0/";
    static constexpr double NUMBER_LEFT = 2;     // full-resolution units left of the centre
    static constexpr double NUMBER_UP = 15;      // and above it
    static constexpr double DIGIT_STEP = 2;      // the rise and drop of a three-digit number

    // From an `ob` element of the page configuration: locked picture only.
    explicit ObeliskControl(const pugi::xml_node& ob);

    int levelId() const { return _levelId; }
    int keys() const { return _keys; }
    const std::shared_ptr<AvGroupControl>& avControl() const { return _avControl; }

    // Shows the record's stars (keys clamped to 0..3) and the number.
    void update(const LevelProgress& record);
    bool isOpen() const { return _levelId > 0 && _keys >= 0; }
    // The number's batch, or nullptr while it is not shown (tests).
    const std::shared_ptr<platform::QuadBatch>& number() const { return _number; }
    // The texture name the picture shows.
    std::string pictureName() const;

    void dispose() override;

private:
    std::shared_ptr<platform::QuadBatch> buildNumber() const;

    int _levelId = 0;
    int _keys = -1;
    platform::ImagePtr _picture;
    std::shared_ptr<platform::QuadBatch> _number;
    std::shared_ptr<AvGroupControl> _avControl;
};

}  // namespace tozzle
