#include "game/ActionsFlow.h"

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Utils/Singleton.h"
#include "game/com/Log.h"

namespace tozzle {

ActionsFlow::ActionsFlow() { Singleton<ActionsFlow>::claim(); }

ActionsFlow& ActionsFlow::getInstance() { return Singleton<ActionsFlow>::instance(); }

void ActionsFlow::reset() { Singleton<ActionsFlow>::reset(); }

void ActionsFlow::init() {
    Log::info(Log::PERFORMANCE, "App Init");
    AppConfig::setCurrentPlace(0);
}

}  // namespace tozzle
