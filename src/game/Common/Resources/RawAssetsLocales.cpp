/*
 * Turns a table of language codes and folders into one entry per language, with no resolution key
 * in the path.
 */
#include "game/Common/Resources/RawAssetsLocales.h"

namespace tozzle {

RawAssets::List RawAssetsLocales::entries() {
    struct Language {
        const char* code;
        const char* folder;
    };
    // The folder is stored because it does not follow from the code: sv goes with sv_FI, da with
    // da_DK.
    static constexpr Language languages[] = {
        {"cs", "cs_CZ"}, {"da", "da_DK"}, {"de", "de_DE"}, {"en", "en_US"}, {"es", "es_ES"}, {"fi", "fi_FI"},
        {"fr", "fr_FR"}, {"it", "it_IT"}, {"nb", "nb_NO"}, {"nl", "nl_NL"}, {"nn", "nn_NO"}, {"pl", "pl_PL"},
        {"pt", "pt_BR"}, {"ro", "ro_RO"}, {"ru", "ru_RU"}, {"sv", "sv_FI"}, {"tr", "tr_TR"},
    };
    RawAssets::List list;
    // The pair de and de_DE gives de_locale at "./locales/de_DE/resources.properties".
    for (const Language& l : languages)
        RawAssets::file(list, std::string(l.code) + "_locale", std::string("locales/") + l.folder + "/resources.properties");
    return list;
}

}  // namespace tozzle
