/*
 * Lists five XML files by fixed paths. Their names end in "_XML", written out in full, unlike the
 * "XML" that atlas appends without an underscore.
 */
#include "game/Common/Resources/RawAssetsXML.h"

namespace tozzle {

RawAssets::List RawAssetsXML::entries() {
    RawAssets::List list;
    RawAssets::file(list, "level_XML", "xmls/levels.xml");
    RawAssets::file(list, "level_a_XML", "xmls/levels_a.xml");
    RawAssets::file(list, "level_b_XML", "xmls/levels_b.xml");
    RawAssets::file(list, "level_def_XML", "xmls/levels_def.xml");
    RawAssets::file(list, "tutorial_XML", "xmls/tutorials.xml");
    return list;
}

}  // namespace tozzle
