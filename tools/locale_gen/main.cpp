// Writes the locale files of every language the game ships from the English text table.
// Only English is written so far; the other languages carry the English texts until
// their translations exist, so that every file holds every key the game asks for.
//
// usage: locale_gen <texts_en.properties> <bundle dir>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Language folders of the locales resource group.
const char* const kLocaleFolders[] = {
    "cs_CZ", "da_DK", "de_DE", "en_US", "es_ES", "fi_FI", "fr_FR", "it_IT", "nb_NO",
    "nl_NL", "nn_NO", "pl_PL", "pt_BR", "ro_RO", "ru_RU", "sv_FI", "tr_TR"};

// A line must read {{screen/element}}=text; returns the key or "" when it does not.
std::string keyOf(const std::string& line) {
    if (line.rfind("{{", 0) != 0) return "";
    const auto close = line.find("}}=");
    if (close == std::string::npos || close <= 2) return "";
    const std::string key = line.substr(2, close - 2);
    if (key.find('/') == std::string::npos || key.find_first_of("{}=\r\n") != std::string::npos) return "";
    return key;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: locale_gen <texts_en.properties> <bundle dir>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    std::vector<std::string> lines;
    std::set<std::string> keys;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const std::string key = keyOf(line);
        if (key.empty()) {
            std::cerr << argv[1] << ":" << number << ": not a {{key}}=text line\n";
            return 1;
        }
        if (!keys.insert(key).second) {
            std::cerr << argv[1] << ":" << number << ": key " << key << " given twice\n";
            return 1;
        }
        lines.push_back(line);
    }
    std::ostringstream text;
    for (const auto& l : lines) text << l << '\n';
    const std::string body = text.str();

    const std::filesystem::path root = std::filesystem::path(argv[2]) / "locales";
    for (const char* folder : kLocaleFolders) {
        const auto dir = root / folder;
        std::filesystem::create_directories(dir);
        std::ofstream out(dir / "resources.properties", std::ios::binary | std::ios::trunc);
        out << body;
        if (!out) {
            std::cerr << "cannot write " << (dir / "resources.properties") << "\n";
            return 1;
        }
    }
    std::cout << "locale_gen: " << keys.size() << " keys in " << std::size(kLocaleFolders) << " locale files\n";
    return 0;
}
