#pragma once
// The social network's picture service for tests, on a LoopbackServer, answering the way
// the real one does: GET /<id>/picture?width=..&height=.. is redirected to the file of the
// picture, /files/<id>.png, which holds the stand-in network's picture of that id. A test
// may give an id other bytes, make its next answers fail, or hold its answers back.
//
// Handlers run on the server's threads; everything else may be called from the test.
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Bitmap.h"
#include "support/LoopbackServer.h"

namespace testsupport {

class SocialPictures {
public:
    SocialPictures();
    // Starts serving and points the game's picture address at this server.
    void start();
    LoopbackServer& http() { return http_; }

    // The bytes served for the id in place of its picture ("" serves the picture again).
    void setBody(const std::string& id, std::string bytes);
    // The id's next `count` file requests fail with status 500.
    void failNext(const std::string& id, int count);
    // Answers for the id wait this long (forever: until stop()).
    void delay(const std::string& id, std::chrono::milliseconds wait);

    // The ids of the file requests received, in order.
    std::vector<std::string> fileRequests() const;
    int fileRequests(const std::string& id) const;

    // The picture served for an id (the stand-in network's).
    static platform::Bitmap pictureOf(const std::string& id);
    static std::string pngOf(const std::string& id);

private:
    LoopbackServer http_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> bodies_;
    std::map<std::string, int> failing_;
    std::map<std::string, std::chrono::milliseconds> delays_;
    std::vector<std::string> files_;
};

}  // namespace testsupport
