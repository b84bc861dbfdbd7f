#include "game/Services/kontagent/KontagentService.h"

#include "game/Common/Utils/Singleton.h"

namespace tozzle {

KontagentService::KontagentService() { Singleton<KontagentService>::claim(); }

KontagentService& KontagentService::getInstance() { return Singleton<KontagentService>::instance(); }

void KontagentService::reset() { Singleton<KontagentService>::reset(); }

void KontagentService::sendEvent2(const std::string&, const nlohmann::json&) {}

}  // namespace tozzle
