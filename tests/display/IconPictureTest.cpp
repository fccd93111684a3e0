// The icon character's stage as the window draws it: the character stands in view, facing the
// camera, and a touch puts a dark bomb with a lit fuse in the air beside it.

#include "characters/IconBomb.h"
#include "characters/PlayerIcon.h"
#include "display/DisplayFixture.h"
#include "platform/services/PointerInput.h"
#include "scene/IconScene.h"

#include <algorithm>

using namespace Platform;
using namespace Support;
using Project::Scripts::IconScene;

namespace {

bool IsSky(Pixel p) {
    return p.b > p.r + 60;
}

class IconPicture : public ::testing::TestWithParam<GlslDialect>, protected DisplayFixture {
protected:
    void SetUp() override {
        std::string problem = Open(GetParam());
        ASSERT_TRUE(problem.empty()) << problem;
        parts = IconScene::Build(engine);
        Step(2);
    }

    IconScene::Parts parts;
};

TEST_P(IconPicture, TheCharacterFacesTheCameraAndATouchTossesABomb) {
    PixelImage still = Render(540, 960);
    PixelPoint head = WorldToPixel(still, parts.rig.head->GetPosition() + Vec3(0.0f, 0.0f, 0.1f));
    ASSERT_TRUE(head.x >= 0 && head.x < still.Width() && head.y >= 0 && head.y < still.Height());
    Pixel face = still.At(head.x, head.y);
    EXPECT_FALSE(IsSky(face)) << "the head hides the sky behind it";
    EXPECT_GT(face.r, face.b) << "a face, lit from the front";

    engine.System<PointerInput>().Press();
    Step(30); // the serve's event and the whole toss
    Object* bomb = parts.icon->GetBomb();
    ASSERT_NE(bomb, nullptr);
    PixelImage served = Render(540, 960);
    PixelPoint at = WorldToPixel(served, bomb->GetPosition());
    ASSERT_TRUE(at.x >= 0 && at.x < served.Width() && at.y >= 0 && at.y < served.Height());
    EXPECT_LT(Luminance(served.At(at.x, at.y)), 90) << "the bomb is dark against the stage";

    // Its fuse is lit: a patch of flame-coloured pixels round the fuse's tip.
    auto* icon = bomb->GetComponent<Project::Scripts::IconBomb>();
    ASSERT_NE(icon, nullptr);
    PixelPoint tip = WorldToPixel(served, icon->fuse->GetPosition());
    int flame = 0;
    constexpr int Reach = 30;
    for (int y = std::max(0, tip.y - Reach); y <= std::min(served.Height() - 1, tip.y + Reach); ++y) {
        for (int x = std::max(0, tip.x - Reach); x <= std::min(served.Width() - 1, tip.x + Reach); ++x) {
            Pixel p = served.At(x, y);
            flame += p.r > 200 && p.g > 70 && p.g < 225 && p.b < 110 ? 1 : 0;
        }
    }
    EXPECT_GE(flame, 60) << "flame pixels round the fuse's tip";
}

INSTANTIATE_TEST_SUITE_P(BothGlFlavours, IconPicture,
                         ::testing::Values(GlslDialect::Core330, GlslDialect::Es300),
                         [](const ::testing::TestParamInfo<GlslDialect>& testCase) {
                             return DialectName(testCase.param);
                         });

} // namespace
