#pragma once
// Why a request failed. Every failure reaches the caller once, as one of these.
#include <string>

#include "platform/net/HttpResponse.h"

namespace platform {

struct HttpError {
    enum class Kind {
        Invalid,   // the loader refused to send it: bad address or scheme, bad header, no time-out
        Dns,       // the host name did not resolve
        Refused,   // no connection could be made
        Tls,       // the secure handshake or the peer's certificate failed
        Timeout,   // the time-out passed first
        Io,        // the connection broke, or the reply was not HTTP
        Status,    // the request asked for status checking and the status was not 2xx
        TooLarge,  // the reply passed the request's size limit and was dropped
    };

    Kind kind = Kind::Io;
    std::string message;
    HttpResponse response;  // the whole reply for Kind::Status; empty otherwise

    static const char* kindName(Kind kind);
};

}  // namespace platform
