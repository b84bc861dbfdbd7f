#include "game/Map/MapManager.h"

#include "game/Common/Utils/Singleton.h"

namespace tozzle {

MapManager::MapManager() { Singleton<MapManager>::claim(); }

std::shared_ptr<MapManager> MapManager::getInstance() { return Singleton<MapManager>::shared(); }

void MapManager::reset() { Singleton<MapManager>::reset(); }

// No page is ever built yet.
void MapManager::disposeCurrentPage() {}

}  // namespace tozzle
