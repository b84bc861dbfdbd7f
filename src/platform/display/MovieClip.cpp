#include "platform/display/MovieClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace platform {

namespace {
const TexturePtr& firstFrame(const std::vector<TexturePtr>& frames, double fps) {
    if (frames.empty()) throw std::invalid_argument("MovieClip: no frames");
    for (const auto& f : frames) {
        if (!f) throw std::invalid_argument("MovieClip: a frame is null");
    }
    if (!(fps > 0)) throw std::invalid_argument("MovieClip: fps must be above 0");
    return frames.front();
}
}  // namespace

MovieClip::MovieClip(std::vector<TexturePtr> frames, double fps)
    : Image(firstFrame(frames, fps)), frames_(std::move(frames)), fps_(fps) {}

void MovieClip::setCurrentFrame(int frame) {
    frame = std::clamp(frame, 0, numFrames() - 1);
    currentTime_ = frame / fps_;
    showFrame(frame);
}

void MovieClip::setFps(double fps) {
    if (!(fps > 0)) return;
    currentTime_ = currentTime_ * fps_ / fps;  // stay on the same frame
    fps_ = fps;
}

void MovieClip::stop() {
    playing_ = false;
    setCurrentFrame(0);
}

void MovieClip::showFrame(int frame) {
    if (frame == currentFrame_) return;
    currentFrame_ = frame;
    setTexture(frames_[frame]);
}

double MovieClip::quietTime() const {
    if (isDisposed() || !playing_ || isComplete()) return kForever;
    return std::max(0.0, totalTime() - currentTime_);
}

void MovieClip::advanceTime(double seconds) {
    if (isDisposed() || !playing_ || !(seconds > 0) || isComplete()) return;
    // A COMPLETE listener may remove and dispose the clip; keep it alive until we return.
    auto keep = weak().lock();
    double remaining = seconds;
    while (remaining > 0) {
        const double total = totalTime();
        const double toEnd = total - currentTime_;
        // Times that reach the end but for rounding count as reaching it.
        if (remaining < toEnd - 1e-9) {
            currentTime_ += remaining;
            // The small bias keeps a time of exactly k frames on frame k despite rounding.
            showFrame(std::min(numFrames() - 1, static_cast<int>(std::floor(currentTime_ * fps_ + 1e-9))));
            return;
        }
        remaining -= toEnd;
        if (loop_) {
            currentTime_ = 0;
            showFrame(0);
        } else {
            currentTime_ = total;
            showFrame(numFrames() - 1);
        }
        dispatchEventWith(Event::COMPLETE);
        // The listener may have stopped, paused, disposed or un-looped the clip.
        if (isDisposed() || !playing_ || !loop_) return;
    }
}

}  // namespace platform
