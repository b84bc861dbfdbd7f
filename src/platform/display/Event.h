#pragma once
// An event: a type string, whether it bubbles up the display list, and an optional payload.
#include <any>
#include <string>

namespace platform {

class EventDispatcher;

class Event {
public:
    // Types the display list raises itself.
    static constexpr const char* ADDED = "added";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* TRIGGERED = "triggered";
    static constexpr const char* RESIZE = "resize";

    explicit Event(std::string type, bool bubbles = false, std::any data = {})
        : type_(std::move(type)), bubbles_(bubbles), data_(std::move(data)) {}
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    const std::any& data() const { return data_; }
    // The payload as T, or nullptr when there is none or it holds another type.
    template <class T>
    const T* dataAs() const { return std::any_cast<T>(&data_); }

    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }

    void stopPropagation() { stopsPropagation_ = true; }
    void stopImmediatePropagation() { stopsPropagation_ = stopsImmediatePropagation_ = true; }
    bool stopsPropagation() const { return stopsPropagation_; }
    bool stopsImmediatePropagation() const { return stopsImmediatePropagation_; }

private:
    friend class EventDispatcher;
    std::string type_;
    bool bubbles_;
    std::any data_;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    bool stopsPropagation_ = false;
    bool stopsImmediatePropagation_ = false;
};

}  // namespace platform
