/*
 * Turns a request method into its HTTP verb; a value outside the enum falls through to "GET".
 */
#include "platform/net/HttpRequest.h"

namespace platform {

const char* HttpRequest::methodName(Method method) {
    switch (method) {
        case Method::Get: return "GET";
        case Method::Post: return "POST";
        case Method::Put: return "PUT";
        case Method::Delete: return "DELETE";
        case Method::Head: return "HEAD";
    }
    return "GET";
}

}  // namespace platform
