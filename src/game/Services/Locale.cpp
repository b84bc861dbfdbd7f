/*
 * Serves the game's texts by searching one string that holds the whole file of the current
 * language. setLocale only notes the code and empties that string; the next text() finds it empty
 * and calls load, so a missing file shows up at the first look-up and not when the language is
 * set. valueOf then cuts out the raw value, and text() fills it in.
 */
#include "game/Services/Locale.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "game/Common/Resources/ResourceManager.h"
#include "game/Common/Utils/Singleton.h"
#include "game/Services/CrashReporting.h"

namespace tozzle {

namespace {

constexpr const char* LINE_END = "\n\r";

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Replaces every `from` in `text` once; what is put in is not searched again.
void replaceEach(std::string& text, const std::string& from, const std::string& to) {
    // `at + to.size()` steps over what was just put in, so an argument that contains its own
    // placeholder, such as "{0}" for {0}, cannot loop for ever. `from` must not be empty.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

Locale& Locale::getInstance() { return Singleton<Locale>::instance(); }

void Locale::reset() { Singleton<Locale>::reset(); }

Locale::Locale() { Singleton<Locale>::claim(); }

std::string Locale::getText(const std::string& key, const Args& args) { return getInstance().text(key, args); }

void Locale::setLocale(const std::string& code) {
    _locale = lower(code);
    _text.clear();
}

void Locale::load() {
    for (;;) {
        auto bytes = ResourceManager::am().getByteArray(_locale + "_locale");
        if (bytes) {
            _text.assign(bytes->begin(), bytes->end());
            return;
        }
        if (_locale == DEFAULT_LOCALE) {
            CrashReporting::sendCrash(upper(_locale) + " locale can not be found");
            throw std::runtime_error("locale EN can not be found");
        }
        _locale = DEFAULT_LOCALE;  // for good: getLocale shows the fallback
    }
}

std::string Locale::text(const std::string& key, const Args& args) {
    if (_text.empty()) load();
    std::string value = valueOf(key);
    // One pass per argument, in order: a "{1}" inside the first argument is itself filled by the
    // second pass.
    for (std::size_t i = 0; i < args.size(); ++i) replaceEach(value, '{' + std::to_string(i) + '}', args[i].text);
    replaceEach(value, "\\n", "\n");
    return value;
}

std::string Locale::valueOf(const std::string& key) const {
    if (_text.empty() || _text.find(key) == std::string::npos) return TEXT_NOT_FOUND;
    const std::string marker = "{{" + key + "}}";
    std::size_t first = _text.find(marker);
    int markers = 0;
    for (std::size_t at = first; at != std::string::npos; at = _text.find(marker, at + marker.size())) ++markers;
    if (markers == 2) return key;
    if (markers != 1) return PARSE_ERROR;
    std::size_t equals = _text.find('=', first + marker.size());
    if (equals == std::string::npos) return PARSE_ERROR;  // a damaged file
    std::size_t end = _text.find_first_of(LINE_END, equals + 1);
    // For "{{a}}=Hi\n" `equals` is 5 and `end` is 8, so two characters from 6 on are taken: "Hi".
    // The last line may lack a line end.
    return _text.substr(equals + 1, end == std::string::npos ? std::string::npos : end - equals - 1);
}

}  // namespace tozzle
