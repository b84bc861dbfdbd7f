#pragma once
// The pictures of players and friends for every avatar view. Pictures are downloaded from
// their address, at most MAX_LOADING at a time, kept in memory for the run, and drawn at
// 64 by 64 into one shared 2048 by 1024 atlas of 512 slots, from which each view gets a
// sub-texture. A picture not there yet is downloaded in the background and announced with
// ADDED_NEW_PICTURE and the player's id; the view then asks again. Guests get the guest
// image.
//
// One download per id at a time: asking again for an id that is queued or downloading
// queues nothing, so each download announces its picture once. A download that fails is
// tried once more after RETRY_DELAY; after that the id counts as not loaded again.
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Bitmap.h"
#include "platform/core/Geometry.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Texture.h"

namespace platform {
class RenderTexture;
}

namespace tozzle {

class Asset;
class User;

class PictureService : public platform::EventDispatcher {
public:
    static constexpr const char* ADDED_NEW_PICTURE = "ADDED_NEW_PICTURE";  // data: the id (std::string)
    static constexpr const char* GUEST_TEXTURE = "pop/ldb/guest";
    static constexpr int ATLAS_WIDTH = 2048;
    static constexpr int ATLAS_HEIGHT = 1024;
    static constexpr int SLOT_SIZE = 64;
    static constexpr int SLOTS_PER_ROW = ATLAS_WIDTH / SLOT_SIZE;                 // 32
    static constexpr int SLOT_COUNT = SLOTS_PER_ROW * (ATLAS_HEIGHT / SLOT_SIZE); // 512
    static constexpr int MAX_LOADING = 5;
    static constexpr double RETRY_DELAY = 500;  // ms

    static PictureService& getInstance();
    static void reset();  // tests
    // Fails with "Singleton class, use getInstance()!" when one exists. Listens for the
    // display context's restoration on the running engine.
    PictureService();
    ~PictureService() override;

    // The user's picture in the atlas, the guest image for a guest, or none while it is not
    // loaded (a download starts) or when the atlas is full.
    platform::TexturePtr getTexture(const User& user);
    // Drops the atlas and its slots; the pictures stay in memory and the slot count stays.
    void disposeTexture();

    // Where a user's picture comes from: the user's address, else the social network's
    // picture of the id.
    static std::string pictureUrl(const User& user);
    static platform::Rectangle slotRect(int slot);

    const std::shared_ptr<platform::RenderTexture>& atlas() const { return atlas_; }
    int slotCounter() const { return slotCounter_; }
    std::size_t loadingCount() const { return loading_.size(); }
    std::size_t pendingCount() const { return pending_.size(); }

private:
    struct Request {
        std::string uuid;
        std::string url;
    };
    struct Download {
        std::string uuid;
        std::shared_ptr<Asset> asset;
        platform::Subscriptions listeners;
    };

    platform::TexturePtr drawPicture(const std::string& uuid, const platform::Bitmap& bitmap);
    void requestPicture(const std::string& uuid, const std::string& url);
    void loadNext();
    void onLoaded(const std::string& uuid);
    void onFailed(const std::string& uuid);
    void onContextRestored();
    void dropAtlas();
    std::vector<std::unique_ptr<Download>>::iterator findDownload(const std::string& uuid);
    bool isRequested(const std::string& uuid) const;

    std::shared_ptr<platform::RenderTexture> atlas_;
    std::optional<std::unordered_map<std::string, platform::Rectangle>> slots_;  // none while there is no atlas
    int slotCounter_ = 0;
    // Per id: nullopt while downloading ("loading"), else the loaded picture.
    std::map<std::string, std::optional<platform::Bitmap>> pictures_;
    std::deque<Request> pending_;
    std::vector<std::unique_ptr<Download>> loading_;
    platform::ListenerHandle contextListener_;
};

}  // namespace tozzle
