#pragma once
// An ordered list of HTTP header fields. Names compare without regard to case, and a name
// may repeat (a server can send several WWW-Authenticate or Set-Cookie fields).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class HttpHeaders {
public:
    using Field = std::pair<std::string, std::string>;  // name, value

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Field> fields) : fields_(fields) {}

    void add(std::string name, std::string value);            // keeps fields of the same name
    void set(std::string name, std::string value);            // replaces every field of that name
    void remove(std::string_view name);                       // drops every field of that name
    bool has(std::string_view name) const;
    std::optional<std::string> get(std::string_view name) const;    // the first field's value
    std::vector<std::string> getAll(std::string_view name) const;   // every value, in order

    std::size_t size() const { return fields_.size(); }
    bool empty() const { return fields_.empty(); }
    void clear() { fields_.clear(); }
    std::vector<Field>::const_iterator begin() const { return fields_.begin(); }
    std::vector<Field>::const_iterator end() const { return fields_.end(); }

    static bool sameName(std::string_view a, std::string_view b);

private:
    std::vector<Field> fields_;
};

}  // namespace platform
