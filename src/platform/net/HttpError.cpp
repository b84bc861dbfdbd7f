/*
 * Gives each failure kind the fixed text that HttpLoader puts in its log line when a request
 * fails.
 */
#include "platform/net/HttpError.h"

namespace platform {

const char* HttpError::kindName(Kind kind) {
    switch (kind) {
        case Kind::Invalid: return "invalid request";
        case Kind::Dns: return "host not found";
        case Kind::Refused: return "connection refused";
        case Kind::Tls: return "TLS failure";
        case Kind::Timeout: return "time-out";
        case Kind::Io: return "I/O error";
        case Kind::Status: return "bad status";
        case Kind::TooLarge: return "reply too large";
    }
    // Reached only by a value outside the enum, since every enumerator returns above.
    return "I/O error";
}

}  // namespace platform
