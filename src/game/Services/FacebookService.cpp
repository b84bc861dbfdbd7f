/*
 * Creates and owns the social-network interface; initApi must run before fbApi gives anything but
 * null.
 */
#include "game/Services/FacebookService.h"

#include "game/Common/Utils/Singleton.h"
#include "game/Services/facebook/FacebookMobile.h"

namespace tozzle {

FacebookService& FacebookService::getInstance() { return Singleton<FacebookService>::instance(); }

void FacebookService::reset() { Singleton<FacebookService>::reset(); }

FacebookService::FacebookService() { Singleton<FacebookService>::claim(); }

FacebookService::~FacebookService() = default;

// A second call destroys the former interface, so pointers taken earlier from fbApi no longer
// hold.
void FacebookService::initApi() { _fbApi = std::make_unique<FacebookMobile>(); }

}  // namespace tozzle
