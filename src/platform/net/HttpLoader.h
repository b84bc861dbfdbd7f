#pragma once
// Asynchronous HTTP on libcurl's multi interface, without threads of its own: the frame loop
// calls poll() once a frame, which moves every transfer on and runs the callbacks of what has
// progressed or finished. See HttpCallbacks.h for the callback contract. TLS peers and host
// names are always verified; only http and https are spoken, also across redirects, which
// are followed only when the request asks for it.
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>

#include "platform/net/HttpCallbacks.h"
#include "platform/net/HttpRequest.h"

namespace platform {

class HttpLoader {
public:
    using RequestId = std::uint64_t;  // never reused; 0 names no request

    HttpLoader();
    ~HttpLoader();  // drops every request under way; none of their callbacks runs
    HttpLoader(const HttpLoader&) = delete;
    HttpLoader& operator=(const HttpLoader&) = delete;

    // The game's loader, made on first use, which the frame loop polls. resetShared() drops it
    // with every request under way (between tests); never call it from one of its callbacks.
    static HttpLoader& shared();
    static void resetShared();

    // Starts a request and returns at once. Also a request that cannot be sent gets an id:
    // its failure arrives through onFailure in the next poll().
    RequestId send(HttpRequest request, HttpCallbacks callbacks);
    // Stops a request under way; none of its callbacks runs afterwards. False when the id is
    // not under way (finished, cancelled or unknown).
    bool cancel(RequestId id);
    bool isActive(RequestId id) const;
    std::size_t activeCount() const;

    // Moves the transfers on and runs callbacks. Callbacks may send and cancel requests; a
    // request sent from a callback starts moving in the next poll(). A poll() from inside a
    // callback does nothing. The loader must not be destroyed from inside its callbacks.
    void poll();

    // Expires when the loader is destroyed, so that an object holding a reference to it (a
    // URL monitor of a loader reset between tests) can tell before touching it.
    std::weak_ptr<const void> lifetime() const { return lifetime_; }

private:
    struct Transfer;
    struct Completion {
        RequestId id;
        int curlCode;  // CURLcode of the finished transfer
    };

    void finish(Transfer& transfer, int curlCode);
    void reportProgress();
    void destroy(Transfer& transfer);

    void* multi_ = nullptr;  // CURLM*
    RequestId nextId_ = 1;
    std::unordered_map<RequestId, std::unique_ptr<Transfer>> transfers_;
    std::deque<Completion> completed_;  // finished, callbacks not yet run
    bool polling_ = false;
    std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
};

}  // namespace platform
