#pragma once
// The popup layer of the started application: the game runs to its splash (server down,
// nothing else open), the opening sounds are collected, and two small popup classes of the
// base record their data, whether they refused and how often they were disposed.
#include <any>
#include <map>
#include <string>
#include <vector>

#include "game/Common/Popups/PopBaseClass.h"
#include "game/Common/Popups/PopupsManager.h"
#include "game/Common/Utils/ButtonSound.h"
#include "game/flow/FlowTestKit.h"
#include "platform/display/Quad.h"

namespace tozzle::test {

// What the test popups did, by label (their init data).
struct PopupJournal {
    static std::map<std::string, int>& disposes() {
        static std::map<std::string, int> counts;
        return counts;
    }
};

// A popup whose data is its label; a label starting with "refuse" refuses to open. Its
// content is one quad of the size it is asked for (700 by 900 unless set).
template <int Kind>
class JournalPopup : public PopBaseClass {
public:
    bool init(std::any data) override {
        PopBaseClass::init(data);
        if (const auto* text = std::any_cast<std::string>(&data)) label = *text;
        content()->addChild(std::make_shared<platform::Quad>(contentSize.x, contentSize.y, 0x3366aa));
        return label.rfind("refuse", 0) != 0;
    }
    void dispose() override {
        ++PopupJournal::disposes()[label];  // every call counts, before the base's guard
        PopBaseClass::dispose();
    }
    void updateView(platform::Event& event) override {
        if (box) _contentWidth = _contentHeight = box;
        PopBaseClass::updateView(event);
    }

    const std::shared_ptr<CustomButton>& closeButton() const { return _btnClose; }
    double contentWidth() const { return _contentWidth; }
    double contentHeight() const { return _contentHeight; }
    const std::any& data() const { return initData(); }

    std::string label;
    static inline platform::Point contentSize{700, 900};
    static inline double box = 0;  // a content box set at every layout, when not 0
};
using PopA = JournalPopup<0>;
using PopB = JournalPopup<1>;

class PopupsTest : public FlowTest {
protected:
    PopupsTest() {
        PopupsManager::reset();
        PopupJournal::disposes().clear();
        PopA::contentSize = PopB::contentSize = {700, 900};
        PopA::box = PopB::box = 0;
        ButtonSound::setPlayer([this](const SoundEntry& e) { sounds.push_back(e.key()); });
    }
    ~PopupsTest() override {
        ButtonSound::setPlayer({});
        PopupsManager::reset();
    }
    // Starts on a screen of that size, up to the splash.
    void startOn(int width, int height) {
        useScreen(width, height);
        startWithServer(false);
    }
    // The same, drawing every frame into a surface of the screen's size (for screenshots,
    // which cannot follow a turn of the device).
    void startDrawingOn(int width, int height) {
        backend = platform::SoftwareRenderBackend::createHeadless(width, height);
        ASSERT_TRUE(backend);
        draws = true;
        startOn(width, height);
    }

    // Frames covering that many seconds of the shared clock.
    void run(double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) frame();
    }
    static const platform::SpritePtr& layer() { return Main::getInstance()->popupLayer(); }
    // The labels of the test popups on the layer, bottom to top.
    static std::vector<std::string> openLabels() {
        std::vector<std::string> labels;
        for (const auto& child : layer()->children()) {
            if (auto* a = dynamic_cast<PopA*>(child.get())) labels.push_back(a->label);
            if (auto* b = dynamic_cast<PopB*>(child.get())) labels.push_back(b->label);
        }
        return labels;
    }
    static std::vector<std::string> queuedLabels() {
        std::vector<std::string> labels;
        for (const auto& e : PopupsManager::dumpPopups()) labels.push_back(std::any_cast<std::string>(e.d));
        return labels;
    }
    static int disposes(const std::string& label) { return PopupJournal::disposes()[label]; }
    static bool stageTouchable() { return Main::getInstance()->stage()->touchable(); }
    template <class T>
    static std::shared_ptr<T> top() {
        return std::dynamic_pointer_cast<T>(layer()->getChildAt(-1));
    }

    std::vector<std::string> sounds;  // the opening and button sounds, in order
};

}  // namespace tozzle::test
