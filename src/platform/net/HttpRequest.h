#pragma once
// What to send: method, address, header fields, one kind of body and the time-out.
// Bodies are byte strings (std::string holds bytes, not necessarily text).
#include <chrono>
#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "platform/net/HttpHeaders.h"

namespace platform {

struct HttpRequest {
    enum class Method { Get, Post, Put, Delete, Head };

    struct FormField {
        std::string name;
        std::string value;
    };
    // application/x-www-form-urlencoded; names and values are escaped by the loader.
    struct Form {
        std::vector<FormField> fields;
    };
    // Bytes sent as they are, with their content type.
    struct Raw {
        std::string contentType;
        std::string data;
    };
    // One part of a multipart/form-data body (RFC 7578). A part without a file name is a
    // plain form field. transferEncoding, when set, is one of "binary", "8bit", "7bit",
    // "base64" or "quoted-printable" and gives the part a Content-Transfer-Encoding.
    struct Part {
        std::string name;
        std::string data;
        std::string fileName;
        std::string contentType;
        std::string transferEncoding;
    };
    struct Multipart {
        std::vector<Part> parts;
    };
    using Body = std::variant<std::monostate, Form, Raw, Multipart>;

    // The time-out has no default: every request must end. It bounds the whole exchange,
    // connecting included, and must be above zero.
    HttpRequest(Method method, std::string url, std::chrono::milliseconds timeout)
        : method(method), url(std::move(url)), timeout(timeout) {}

    Method method;
    std::string url;                     // http:// or https:// only
    std::chrono::milliseconds timeout;
    HttpHeaders headers;                 // sent as given; a Content-Type here overrides the body's,
                                         // except for a multipart body, whose type carries its boundary
    Body body;                           // GET and HEAD send none
    bool failOnErrorStatus = false;      // a final status outside 200-299 goes to onFailure
    // Follow up to 5 redirects (http and https only). Off by default because the header
    // fields go along to wherever the redirect points, tokens included.
    bool followRedirects = false;
    // A reply body longer than this many bytes is not read on: the request fails as an Io
    // error, and no more of it is held. 0: no bound.
    std::size_t maxBodyBytes = 0;

    static const char* methodName(Method method);
};

}  // namespace platform
