#pragma once
// Makes a text fit to stand inside HTML markup, and turns it back, with named character
// references ("&amp;", "&lt;", ...). Texts are UTF-8; bytes that are not valid UTF-8 pass
// through unchanged.
//
// The table is HTML 4.01's named references, less a few the game never wrote (the arrows
// dArr, hArr, lArr, rArr and uArr, lang, rang, alefsym, image, real, weierp, shy, zwj and
// zwnj), plus "apos"; "nbsp" stands for the plain space and "frasl" for "/". For every text,
// decode(encode(text)) gives the text back.
#include <string>
#include <string_view>

namespace tozzle {

class HtmlEntities {
public:
    // Every character that has a reference becomes that reference, "&" included.
    static std::string encode(std::string_view text);
    // Every reference of the table becomes its character; other references (another case,
    // numeric ones, unknown names) stay as written. "&amp;lt;" gives "&lt;", not "<".
    static std::string decode(std::string_view text);
};

}  // namespace tozzle
