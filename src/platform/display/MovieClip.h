#pragma once
// A frame animation: an image that steps through a list of textures at a frame rate. Its
// owner adds it to a juggler. A clip that does not loop stops on its last frame and sends
// Event::COMPLETE once; a looping clip sends it at every wrap. Listeners may remove and
// dispose the clip from that event.
#include <memory>
#include <vector>

#include "platform/display/IAnimatable.h"
#include "platform/display/Image.h"

namespace platform {

class MovieClip : public Image, public IAnimatable {
public:
    // Throws std::invalid_argument when there are no frames, a frame is null or fps <= 0.
    // The clip takes the first frame's size and shows every frame at that size.
    MovieClip(std::vector<TexturePtr> frames, double fps = 12);

    int numFrames() const { return static_cast<int>(frames_.size()); }
    int currentFrame() const { return currentFrame_; }
    void setCurrentFrame(int frame);  // clamped to the frames there are
    double fps() const { return fps_; }
    void setFps(double fps);           // ignored when <= 0
    double totalTime() const { return numFrames() / fps_; }
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }

    bool isPlaying() const { return playing_; }
    // True when a clip that does not loop has shown its last frame to the end.
    bool isComplete() const { return !loop_ && currentTime_ >= totalTime(); }
    void play() { playing_ = true; }
    void pause() { playing_ = false; }
    void stop();  // pauses and goes back to the first frame

    void advanceTime(double seconds) override;
    double quietTime() const override;  // until the end or the wrap, which sends COMPLETE

private:
    void showFrame(int frame);

    std::vector<TexturePtr> frames_;
    double fps_;
    double currentTime_ = 0;  // seconds into the animation, 0..totalTime
    int currentFrame_ = 0;
    bool loop_ = true;
    bool playing_ = true;
};

using MovieClipPtr = std::shared_ptr<MovieClip>;

}  // namespace platform
