#pragma once
// Assets a test loads through the game's asset manager while no frame loop runs: the main
// queue is drained in its place, as the frames would drain it.
#include <string>

namespace tozzle::test {

// Loads what the asset manager has queued; false when the load is not whole after `drains`
// passes of the main queue (a load moves on a few files a pass).
[[nodiscard]] bool loadQueuedAssets(int drains = 500);
// Queues an atlas of the shipped bundle's assets, named by its path there without the size
// suffix ("game_play/group_0"): the picture under the path's last part, its description
// under that name followed by "XML".
void enqueueBundleAtlas(const std::string& path);
// The bundle's English texts as "en_locale", in place of any loaded before; false when they
// did not load.
[[nodiscard]] bool loadBundleTexts();

}  // namespace tozzle::test
