#pragma once
// The desktop's stand-in for the social network's picture service: a small HTTP server on
// 127.0.0.1 that answers the way the network does, GET /<id>/picture redirecting to the
// file /files/<id>.png, which holds the stand-in network's generated picture of that id.
// It serves on its own thread from start() until it is destroyed.
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace platform::app {

class SocialPictureHost {
public:
    SocialPictureHost();
    ~SocialPictureHost();
    SocialPictureHost(const SocialPictureHost&) = delete;
    SocialPictureHost& operator=(const SocialPictureHost&) = delete;

    // Binds a free port of 127.0.0.1 and serves; false when it cannot bind.
    bool start();
    // "http://127.0.0.1:<port>", the base of the picture addresses.
    std::string baseUrl() const;

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace platform::app
