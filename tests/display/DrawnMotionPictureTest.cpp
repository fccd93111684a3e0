// Motion on the screen: a body the 50 Hz physics moves, rendered at 60 Hz, is seen further along
// on every frame by the same distance, and its child moves with it; undrawn, it would stand still
// on every sixth frame.

#include "display/DisplayFixture.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsWorld.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <vector>

using namespace Platform;
using namespace Support;

namespace {

bool IsMagenta(Pixel p) {
    return p.r > 200 && p.b > 200 && p.g < 60;
}
bool IsYellow(Pixel p) {
    return p.r > 200 && p.g > 200 && p.b < 60;
}

// The mean column of the pixels a judge picks, or -1 when there are none.
template <class Judge>
float MeanColumn(const PixelImage& image, Judge judge) {
    double sum = 0.0;
    int count = 0;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            if (judge(image.At(x, y))) {
                sum += x;
                ++count;
            }
        }
    }
    return count > 0 ? static_cast<float>(sum / count) : -1.0f;
}

std::shared_ptr<Material> Unlit(const char* name, Vec4 color) {
    auto material = std::make_shared<Material>(name, color);
    material->shading = MaterialShading::Unlit;
    return material;
}

class DrawnMotionPicture : public ::testing::TestWithParam<GlslDialect>, protected DisplayFixture {
protected:
    void SetUp() override {
        std::string problem = Open(GetParam());
        ASSERT_TRUE(problem.empty()) << problem;
        AddMainCamera({0.0f, 12.0f, 0.0f}, {90.0f, 0.0f, 0.0f}); // straight down
    }
};

TEST_P(DrawnMotionPicture, AFlyingBodyIsSeenFurtherOnEveryFrameAndItsChildWithIt) {
    MeshFactory& meshes = engine.System<MeshFactory>();
    Object& ball = engine.GetScene().CreateObject("ball");
    ball.SetPosition({-2.0f, 0.0f, 0.0f});
    MeshRenderer::AddTo(ball, meshes.Sphere(), Unlit("magenta", {1.0f, 0.0f, 1.0f, 1.0f}));
    ball.AddComponent<SphereCollider>(0.5f);
    RigidBodyDef def;
    def.useGravity = false;
    def.canSleep = false;
    ball.AddComponent<RigidBody>(def).SetVelocity({3.0f, 0.0f, 0.0f});
    Object& spark = engine.GetScene().CreateObject("spark", &ball);
    spark.SetLocalPosition({0.0f, 0.0f, 1.0f});
    spark.SetLocalScale(Vec3(0.4f));
    MeshRenderer::AddTo(spark, meshes.Sphere(), Unlit("yellow", {1.0f, 1.0f, 0.0f, 1.0f}));

    std::vector<float> seen;
    std::vector<float> sparks;
    for (int frame = 0; frame < 16; ++frame) {
        Step(1);
        PixelImage image = Render(540, 960);
        // The first frames have no two steps to draw between yet.
        if (frame >= 3) {
            seen.push_back(MeanColumn(image, IsMagenta));
            sparks.push_back(MeanColumn(image, IsYellow));
        }
    }
    ASSERT_GT(seen.front(), 0.0f);
    const float pace = (seen.back() - seen.front()) / static_cast<float>(seen.size() - 1);
    ASSERT_GT(pace, 2.0f) << "pixels a frame";
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_NEAR(seen[i] - seen[i - 1], pace, 0.2f * pace) << "frame " << i;
        EXPECT_NEAR(sparks[i] - sparks[i - 1], pace, 0.2f * pace) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(BothGlFlavours, DrawnMotionPicture,
                         ::testing::Values(GlslDialect::Core330, GlslDialect::Es300),
                         [](const ::testing::TestParamInfo<GlslDialect>& testCase) {
                             return DialectName(testCase.param);
                         });

} // namespace
