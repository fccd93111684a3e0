// A press of the primary pointer is seen by the frame that runs next, and by that frame alone.

#include "platform/services/PointerInput.h"

#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Platform;

namespace {

struct PressWatcher final : Component {
    std::vector<uint64_t> framesDown;
    void OnFrame() override {
        if (GetEngine().System<PointerInput>().PrimaryWentDown()) {
            framesDown.push_back(GetTime().frameCount);
        }
    }
};

class PointerInputTest : public Support::EngineFixture {
protected:
    PointerInputTest() : watcher(Make("Watcher").AddComponent<PressWatcher>()) { Frames(1); }

    void Press() { engine.System<PointerInput>().Press(); }

    PressWatcher& watcher;
};

TEST_F(PointerInputTest, PressesCountForTheNextFrameOnlyAndOnceAFrame) {
    Frames(3);
    EXPECT_TRUE(watcher.framesDown.empty());

    Press();
    Press(); // two before one frame are that frame's one press
    const uint64_t next = engine.time.frameCount + 1;
    Frames(3);
    EXPECT_EQ(watcher.framesDown, std::vector<uint64_t>{next});
}

} // namespace
