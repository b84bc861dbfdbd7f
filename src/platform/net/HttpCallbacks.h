#pragma once
// The caller's side of one request. All callbacks run on the game thread inside
// HttpLoader::poll(), never inside send(). For each request exactly one of onResponse and
// onFailure runs, once, unless the request is cancelled first; onProgress runs zero or more
// times before it and never after. Any of them may be empty.
#include <cstdint>
#include <functional>

#include "platform/net/HttpError.h"
#include "platform/net/HttpResponse.h"

namespace platform {

struct HttpCallbacks {
    struct Progress {
        std::int64_t downloaded = 0;
        std::int64_t downloadTotal = 0;  // 0 while unknown
        std::int64_t uploaded = 0;
        std::int64_t uploadTotal = 0;    // 0 while unknown
    };

    std::function<void(const HttpResponse&)> onResponse;  // any status, unless failOnErrorStatus
    std::function<void(const HttpError&)> onFailure;
    std::function<void(const Progress&)> onProgress;
};

}  // namespace platform
