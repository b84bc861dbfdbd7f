/*
 * Serves generated profile pictures over HTTP from a background thread. The constructor registers
 * the two routes, start() binds the port and launches the thread, and the destructor stops the
 * server and waits for the thread.
 */
#include "SocialPictureHost.h"

// The packaged cpp-httplib is a compiled library built with these options; the header must
// see the same ones, or its types would not match the library's.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

#include "game/Services/utils/UrlEncoding.h"
#include "platform/native/SocialNetwork.h"
#include "platform/render/Screenshot.h"

namespace platform::app {

SocialPictureHost::SocialPictureHost() : server_(std::make_unique<httplib::Server>()) {
    server_->Get(R"(/([^/]+)/picture)", [](const httplib::Request& request, httplib::Response& response) {
        // The id is encoded again, so that special characters in it survive in the redirect
        // address.
        response.set_redirect("/files/" + tozzle::UrlEncoding::component(httplib::detail::decode_url(request.matches[1].str(), false)) + ".png");
    });
    server_->Get(R"(/files/([^/]+)\.png)", [](const httplib::Request& request, httplib::Response& response) {
        const std::string id = httplib::detail::decode_url(request.matches[1].str(), false);
        const std::string png = Screenshot::encodePng(SocialNetwork::pictureOf(id));
        // An empty result means the encoding failed.
        if (png.empty()) {
            response.status = 500;
            return;
        }
        response.set_content(png, "image/png");
    });
}

SocialPictureHost::~SocialPictureHost() {
    // Stopping first makes the listening call return; otherwise join() would wait forever. The
    // thread is not joinable if start() never succeeded.
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

bool SocialPictureHost::start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    // Binding was done on the caller's thread, so baseUrl() is valid once start() returns true.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    return true;
}

std::string SocialPictureHost::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

}  // namespace platform::app
