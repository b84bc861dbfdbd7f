/*
 * Keeps header fields in one vector in the order they were added, so each lookup is a linear scan
 * that compares names through sameName.
 */
#include "platform/net/HttpHeaders.h"

#include <algorithm>
#include <cctype>

namespace platform {

bool HttpHeaders::sameName(std::string_view a, std::string_view b) {
    // The size test comes first because std::equal reads as many characters from b as a has. The
    // casts are needed because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

void HttpHeaders::add(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
}

void HttpHeaders::set(std::string name, std::string value) {
    // The new field goes to the end of the list, not to the old one's place.
    remove(name);
    add(std::move(name), std::move(value));
}

void HttpHeaders::remove(std::string_view name) {
    std::erase_if(fields_, [name](const Field& f) { return sameName(f.first, name); });
}

bool HttpHeaders::has(std::string_view name) const {
    return std::any_of(fields_.begin(), fields_.end(), [name](const Field& f) { return sameName(f.first, name); });
}

std::optional<std::string> HttpHeaders::get(std::string_view name) const {
    for (const Field& f : fields_)
        if (sameName(f.first, name)) return f.second;
    return std::nullopt;
}

std::vector<std::string> HttpHeaders::getAll(std::string_view name) const {
    std::vector<std::string> values;
    for (const Field& f : fields_)
        if (sameName(f.first, name)) values.push_back(f.second);
    return values;
}

}  // namespace platform
