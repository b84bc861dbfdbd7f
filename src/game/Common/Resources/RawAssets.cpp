/*
 * Appends name and path pairs to the caller's list, without checking for duplicates or for the
 * files themselves.
 */
#include "game/Common/Resources/RawAssets.h"

#include "game/Common/Configs/AppConfig.h"

namespace tozzle {

std::string RawAssets::sizeKey() { return AppConfig::resourceSize().key(); }

void RawAssets::atlas(List& list, const std::string& name, const std::string& stem) {
    // With key SD, "assets/com_0_" becomes "assets/com_0_SD.png" and "assets/com_0_SD.xml".
    const std::string base = stem + sizeKey();
    file(list, name, base + ".png");
    file(list, name + "XML", base + ".xml");
}

void RawAssets::file(List& list, const std::string& name, const std::string& path) {
    list.push_back({name, "./" + path});
}

}  // namespace tozzle
