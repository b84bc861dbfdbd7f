#include "game/Map/MapManager.h"

#include "game/Common/Utils/Singleton.h"

namespace tozzle {

MapManager::MapManager() { SharedSingleton<MapManager>::claim(); }

std::shared_ptr<MapManager> MapManager::getInstance() { return SharedSingleton<MapManager>::instance(); }

void MapManager::reset() { SharedSingleton<MapManager>::reset(); }

}  // namespace tozzle
