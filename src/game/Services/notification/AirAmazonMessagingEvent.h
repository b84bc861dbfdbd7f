#pragma once
// The Kindle push-registration extension's news: the device's registration id.
#include <string>

#include "platform/display/Event.h"

namespace tozzle {

class AirAmazonMessagingEvent : public platform::Event {
public:
    static constexpr const char* REGISTRATION_ID_RECIVED = "airAmazonMessagingEvent_registrationIdRecived";

    AirAmazonMessagingEvent(std::string type, std::string id)
        : platform::Event(std::move(type)), registrationId(std::move(id)) {}

    std::string registrationId;
};

}  // namespace tozzle
