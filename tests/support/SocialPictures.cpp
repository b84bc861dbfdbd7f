/*
 * Answers picture requests in two steps, a redirect and then a file, with per-id overrides that a
 * test can change while the server runs. The constructor sets up both routes, and start opens the
 * port and then writes it into the game's settings. The file handler runs on server threads and
 * shares four containers with the test's calls, so each access to them holds mutex_.
 */
#include "support/SocialPictures.h"

#include "game/Common/Configs/AppConfig.h"
#include "game/Services/utils/UrlEncoding.h"
#include "platform/native/SocialNetwork.h"
#include "platform/render/Screenshot.h"
#include "platform/runtime/Settings.h"

namespace testsupport {

SocialPictures::SocialPictures() {
    http_.on("GET", "/([^/]+)/picture", [](const ReceivedRequest& r, Reply& out) {
        // For "/42/picture" the second slash is at index 3, so two characters from index 1 give
        // "42".
        const std::string id = r.path.substr(1, r.path.find('/', 1) - 1);
        out.status = 302;
        out.headers.add("Location", "/files/" + tozzle::UrlEncoding::component(id) + ".png");
    });
    http_.on("GET", "/files/(.+)\\.png", [this](const ReceivedRequest& r, Reply& out) {
        // "/files/42.png" has 13 characters; without the 7 of "/files/" and the 4 of ".png", 2
        // remain.
        const std::string id = r.path.substr(7, r.path.size() - 7 - 4);
        std::string body;
        {
            std::lock_guard lock(mutex_);
            // Logged before the failure check, so failed requests count too. The delay is also set
            // before it and holds back a 500 just the same.
            files_.push_back(id);
            if (auto it = delays_.find(id); it != delays_.end()) out.delay = it->second;
            if (auto it = failing_.find(id); it != failing_.end() && it->second > 0) {
                --it->second;
                out.status = 500;
                return;
            }
            if (auto it = bodies_.find(id); it != bodies_.end()) body = it->second;
        }
        // The picture is encoded outside the lock, so slow encoding does not block the test or
        // other handlers.
        out.body = body.empty() ? pngOf(id) : body;
        out.contentType = "image/png";
    });
}

void SocialPictures::start() {
    http_.start();
    auto& settings = platform::Settings::instance();
    settings.social.graphHost = "127.0.0.1:" + std::to_string(http_.port());
    // The picture address takes the scheme of the game's settings; the loopback speaks http.
    settings.server.protocol = "http";
    // Comes after the settings have changed, so that the configuration is not left over from the
    // old ones.
    tozzle::AppConfig::reset();
    tozzle::AppConfig::deviceIdentification();
}

void SocialPictures::setBody(const std::string& id, std::string bytes) {
    std::lock_guard lock(mutex_);
    bodies_[id] = std::move(bytes);
}

void SocialPictures::failNext(const std::string& id, int count) {
    std::lock_guard lock(mutex_);
    failing_[id] = count;
}

void SocialPictures::delay(const std::string& id, std::chrono::milliseconds wait) {
    std::lock_guard lock(mutex_);
    delays_[id] = wait;
}

std::vector<std::string> SocialPictures::fileRequests() const {
    std::lock_guard lock(mutex_);
    return files_;
}

int SocialPictures::fileRequests(const std::string& id) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& f : files_) n += f == id;
    return n;
}

platform::Bitmap SocialPictures::pictureOf(const std::string& id) { return platform::SocialNetwork::pictureOf(id); }

std::string SocialPictures::pngOf(const std::string& id) { return platform::Screenshot::encodePng(pictureOf(id)); }

}  // namespace testsupport
