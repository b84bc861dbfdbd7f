#pragma once
// The files of one resource group: the locale file of every language, kept as byte arrays
// named by the language code and "_locale" (en_locale).
#include "game/Common/Resources/RawAssets.h"

namespace tozzle {

class RawAssetsLocales {
public:
    static RawAssets::List entries();
};

}  // namespace tozzle
