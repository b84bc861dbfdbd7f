#pragma once
// Every text the game shows, looked up by key ("pop_EnterLevel/title") in the locale file of
// the current language, which the LOCALES resource group holds as a byte array. Lines read
// {{key}}=text; "{0}", "{1}"... are filled from the arguments by position and the two
// characters \n become a line break. A language without a file falls back to "en"; without
// an "en" file the game cannot go on.
#include <concepts>
#include <string>
#include <vector>

#include "game/com/Log.h"

namespace tozzle {

class Locale {
public:
    static constexpr const char* TEXT_NOT_FOUND = "text not found";
    static constexpr const char* PARSE_ERROR = "error parse string";
    static constexpr const char* DEFAULT_LOCALE = "en";

    // One argument in its text form (numbers in decimal).
    struct Arg {
        Arg(std::string value) : text(std::move(value)) {}
        Arg(const char* value) : text(value ? value : "") {}
        template <class T>
            requires std::integral<T> || std::floating_point<T>
        Arg(T value) : text(logtext::of(value)) {}
        std::string text;
    };
    using Args = std::vector<Arg>;

    static Locale& getInstance();
    static void reset();  // tests
    // Fails with "Singleton class, use getInstance()!" when one exists.
    Locale();

    // The text of `key` in the current language, with its placeholders filled from `args`;
    // "text not found" when the file lacks the key, "error parse string" when the file does
    // not give it as exactly one entry (two entries give the key itself).
    static std::string getText(const std::string& key, const Args& args = {});
    std::string text(const std::string& key, const Args& args = {});

    // The language becomes `code` in lower case; the next look-up reads its file. Texts
    // already on screen stay as they are.
    void setLocale(const std::string& code);
    const std::string& getLocale() const { return _locale; }

private:
    void load();
    std::string valueOf(const std::string& key) const;

    std::string _locale = DEFAULT_LOCALE;
    std::string _text;  // the whole current locale file; empty until read
};

}  // namespace tozzle
