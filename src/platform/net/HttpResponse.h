#pragma once
// What came back: the final status, its header fields and the body bytes. After redirects
// only the last response's status and headers are kept.
#include <string>

#include "platform/net/HttpHeaders.h"

namespace platform {

struct HttpResponse {
    int status = 0;
    HttpHeaders headers;
    std::string body;  // bytes

    bool ok() const { return status >= 200 && status < 300; }
};

}  // namespace platform
