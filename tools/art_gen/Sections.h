// The drawing sections of the art generator, one per part of the game's screens. Each
// draws its pictures into the atlases of the groups that are loaded when they are shown.
#pragma once

#include <string>

#include "AtlasBook.h"
#include "Look.h"
#include "MapLayout.h"

namespace art {

void drawLogoAndSplash(AtlasBook& book, Look& look);  // logo_0, splash_0, splash_1
void drawCommon(AtlasBook& book, Look& look);         // com_0
void drawPopups(AtlasBook& book, Look& look);         // pop_0, pop_1, pop_2, popup_notification_0
void drawBoard(AtlasBook& book, Look& look);          // game_play_0, group_0..2
void drawLevelHud(AtlasBook& book, Look& look);       // gm_0, gm_1
void drawMap(AtlasBook& book, Look& look, const MapLayout& layout);  // map_com0, mp_0, map_page0

// Digits as lettering pictures: the game composes numbers from "<prefix><digit>".
void addDigits(Atlas& atlas, Look& look, const std::string& prefix, double size, Color tint, Color outline,
               double outlineWidth);
// The name of frame `i` of an animation, as the game's clips count them: "<prefix>0007".
std::string frameName(const std::string& prefix, int i);
// `count` rays of light from (cx, cy), each as long as the picture is wide and `halfWidth`
// either side of its end, fading from `colour` to clear at `reach` from the centre.
void sunRays(Canvas& c, double cx, double cy, int count, double halfWidth, double reach, Color colour);

}  // namespace art
