/*
 * Takes a picture from its address to the atlas in stages. When getTexture finds neither a slot
 * nor a bitmap, requestPicture queues the id in pending_; loadNext moves it to loading_ and starts
 * the asset; onLoaded stores the bitmap in pictures_ and sends the event, upon which a view calls
 * getTexture again and drawPicture gives the bitmap a slot. The bitmaps outlive the atlas, so
 * after dropAtlas they can be drawn anew without a download. Slots are handed out in order and not
 * reused within one atlas.
 */
#include "game/Services/PictureService.h"

#include <algorithm>

#include "game/Common/Configs/AppConfig.h"
#include "game/Common/Loader/Asset.h"
#include "game/Common/Resources/ResourceManager.h"
#include "game/Common/Utils/Singleton.h"
#include "game/Services/utils/UrlEncoding.h"
#include "game/com/Log.h"
#include "game/profiles/User.h"
#include "platform/display/Engine.h"
#include "platform/display/Image.h"
#include "platform/display/RenderTexture.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/Settings.h"

namespace tozzle {

PictureService::PictureService() {
    Singleton<PictureService>::claim();
    if (auto* engine = platform::Engine::current())
        contextListener_ =
            engine->addEventListener(platform::Engine::CONTEXT_RESTORED, [this](platform::Event&) { onContextRestored(); });
}

PictureService::~PictureService() {
    contextListener_.remove();
    dropAtlas();
}

PictureService& PictureService::getInstance() { return Singleton<PictureService>::instance(); }

void PictureService::reset() { Singleton<PictureService>::reset(); }

std::string PictureService::pictureUrl(const User& user) {
    if (!user.url().empty()) return user.url();
    const std::string& host = platform::Settings::instance().social.graphHost;
    const std::string base = host.find("://") != std::string::npos ? host : AppConfig::protocol() + "://" + host;
    return base + "/" + UrlEncoding::component(user.uuid()) + "/picture?width=50&height=50";
}

platform::Rectangle PictureService::slotRect(int slot) {
    // Slot 33 is column 33 % 32 = 1 and row 33 / 32 = 1, so its corner is at (64, 64).
    return {static_cast<double>(slot % SLOTS_PER_ROW * SLOT_SIZE), static_cast<double>(slot / SLOTS_PER_ROW * SLOT_SIZE),
            SLOT_SIZE, SLOT_SIZE};
}

platform::TexturePtr PictureService::getTexture(const User& user) {
    const std::string& uuid = user.uuid();
    if (uuid.starts_with("-")) return ResourceManager::am().getTexture(GUEST_TEXTURE);
    if (slots_) {
        if (auto it = slots_->find(uuid); it != slots_->end()) return platform::Texture::fromRegion(atlas_, it->second);
    }
    // An entry without a value is a picture still downloading; it falls through to requestPicture,
    // which queues nothing for it.
    if (auto it = pictures_.find(uuid); it != pictures_.end() && it->second) return drawPicture(uuid, *it->second);
    requestPicture(uuid, pictureUrl(user));
    return nullptr;
}

platform::TexturePtr PictureService::drawPicture(const std::string& uuid, const platform::Bitmap& bitmap) {
    if (!atlas_) {
        if (!platform::RenderBackend::current()) {
            Log::warning(Log::DEFAULT, "No display context for the pictures");
            return nullptr;
        }
        atlas_ = platform::RenderTexture::create(ATLAS_WIDTH, ATLAS_HEIGHT);
        if (!atlas_) return nullptr;
        slots_.emplace();
        // dropAtlas leaves the counter as it was, so it has to start over with the new, empty
        // atlas.
        slotCounter_ = 0;
    }
    if (slotCounter_ >= SLOT_COUNT) return nullptr;
    const platform::Rectangle rect = slotRect(slotCounter_);
    (*slots_)[uuid] = rect;
    auto texture = platform::Texture::fromBitmap(bitmap);
    auto image = std::make_shared<platform::Image>(texture);
    image->setX(rect.x);
    image->setY(rect.y);
    image->setWidth(SLOT_SIZE);
    image->setHeight(SLOT_SIZE);
    atlas_->draw(*image);
    // The picture now lives in the atlas, so the texture and image made only for drawing it are
    // released at once.
    image->dispose();
    texture->dispose();
    ++slotCounter_;
    return platform::Texture::fromRegion(atlas_, rect);
}

void PictureService::disposeTexture() { dropAtlas(); }

void PictureService::dropAtlas() {
    slots_.reset();
    if (atlas_) atlas_->dispose();
    atlas_.reset();
}

bool PictureService::isRequested(const std::string& uuid) const {
    auto same = [&uuid](const auto& r) { return r.uuid == uuid; };
    return std::any_of(pending_.begin(), pending_.end(), same) ||
           std::any_of(loading_.begin(), loading_.end(), [&uuid](const auto& d) { return d->uuid == uuid; });
}

void PictureService::requestPicture(const std::string& uuid, const std::string& url) {
    if (slotCounter_ >= SLOT_COUNT) {
        Log::warning(Log::DEFAULT, "Picture Texture is full");
        return;
    }
    if (isRequested(uuid)) return;  // its download announces it to every view that waits
    Log::info(Log::DEFAULT, "load picture:", uuid);
    pending_.push_back({uuid, url});
    loadNext();
}

void PictureService::loadNext() {
    // Starts at most one download per call. That is enough, because each queued request and each
    // download that ends makes a call of its own, so a free place is filled again.
    if (loading_.size() >= MAX_LOADING || pending_.empty()) return;
    Request next = std::move(pending_.front());
    pending_.pop_front();
    auto download = std::make_unique<Download>();
    download->uuid = next.uuid;
    download->asset = std::make_shared<Asset>("picture_" + next.uuid, next.url, Asset::TYPE_MEDIA, 0, false);
    download->asset->setCheckPolicyFile(true);
    const std::string uuid = next.uuid;
    download->listeners.add(download->asset->addEventListener(Asset::COMPLETE, [this, uuid](platform::Event&) { onLoaded(uuid); }));
    for (const char* failure : {Asset::IO_ERROR, Asset::SECURITY_ERROR})
        download->listeners.add(download->asset->addEventListener(failure, [this, uuid](platform::Event&) { onFailed(uuid); }));
    pictures_[uuid] = std::nullopt;
    // The download is listed before load, because onLoaded and onFailed look it up there; the
    // local pointer keeps the asset alive should an event during load remove the download.
    auto asset = download->asset;
    loading_.push_back(std::move(download));
    asset->load();
}

std::vector<std::unique_ptr<PictureService::Download>>::iterator PictureService::findDownload(const std::string& uuid) {
    return std::find_if(loading_.begin(), loading_.end(), [&uuid](const auto& d) { return d->uuid == uuid; });
}

void PictureService::onLoaded(const std::string& uuid) {
    auto it = findDownload(uuid);
    if (it == loading_.end()) return;
    // Taken out of the list but kept until the method ends: the bitmap belongs to its asset, and a
    // listener that asks for further pictures already finds the place free.
    std::unique_ptr<Download> done = std::move(*it);
    loading_.erase(it);
    if (const platform::Bitmap* bitmap = done->asset->bitmap()) {  // a completed picture always has one
        // Stored before the event, so a view that asks from its listener can be served at once.
        pictures_[uuid] = *bitmap;
        dispatchEventWith(ADDED_NEW_PICTURE, false, uuid);
    }
    loadNext();
}

void PictureService::onFailed(const std::string& uuid) {
    auto it = findDownload(uuid);
    if (it == loading_.end()) return;
    // With FailCount at 1 the same asset loads again and keeps its place within MAX_LOADING; at 2
    // the place is given up.
    if ((*it)->asset->FailCount() < 2) {
        (*it)->asset->loadDelay(RETRY_DELAY);  // stays among the downloads under way
        return;
    }
    loading_.erase(it);
    pictures_.erase(uuid);  // no picture: asking again starts a new download
    loadNext();
}

void PictureService::onContextRestored() {
    dropAtlas();
    // The ids are copied first, because a listener that calls getTexture can change pictures_
    // during the loop.
    std::vector<std::string> ids;
    for (const auto& [uuid, picture] : pictures_) ids.push_back(uuid);
    for (const auto& uuid : ids) dispatchEventWith(ADDED_NEW_PICTURE, false, uuid);
}

}  // namespace tozzle
