#pragma once
// The display engine's root: the world map at the bottom and six layers above it that every
// screen is placed on. A singleton that the engine constructs when it starts.
#include <memory>

#include "platform/display/Sprite.h"

namespace tozzle {

class KontagentService;

class Main : public platform::Sprite {
public:
    // The root; constructs one when none exists yet.
    static std::shared_ptr<Main> getInstance();
    // Fails with "Singleton class, use getInstance()!" when a root exists. Use create().
    Main();
    ~Main() override;
    // Makes the root, builds its layers and hands over to the scene flow.
    static std::shared_ptr<Main> create();
    // Forgets the root (tests).
    static void reset();

    // The event-analytics service, kept for the application's lifetime.
    KontagentService* kontagentVemmo = nullptr;

    const platform::SpritePtr& gamePlayLayer() const { return gamePlayLayer_; }
    const platform::SpritePtr& uiLayer() const { return uiLayer_; }
    const platform::SpritePtr& popupNotificationlayer() const { return popupNotificationlayer_; }
    const platform::SpritePtr& splashLayer() const { return splashLayer_; }
    const platform::SpritePtr& popupLayer() const { return popupLayer_; }
    const platform::SpritePtr& preloaderLayer() const { return preloaderLayer_; }

private:
    void build();

    platform::SpritePtr gamePlayLayer_, uiLayer_, popupNotificationlayer_, splashLayer_, popupLayer_, preloaderLayer_;
};

}  // namespace tozzle
