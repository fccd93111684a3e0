// Particles and trails rendered in a scene of their own, seen from steeply above: a particle is a
// quad turned to the camera (so never foreshortened), in the shape its sprite asks for; a trail is
// a ribbon along the path its object took.

#include "assets/EffectTemplates.h"
#include "display/DisplayFixture.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/TrailRenderer.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsWorld.h"

using namespace Platform;
using namespace Support;

namespace {

struct Blob {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0;
    int Width() const { return maxX - minX + 1; }
    int Height() const { return maxY - minY + 1; }
    float Fill() const { return static_cast<float>(count) / static_cast<float>(Width() * Height()); }
};

template <class Judge>
Blob FindAround(const PixelImage& image, PixelPoint centre, int reach, Judge judge) {
    Blob blob;
    for (int y = std::max(0, centre.y - reach); y <= std::min(image.Height() - 1, centre.y + reach); ++y) {
        for (int x = std::max(0, centre.x - reach); x <= std::min(image.Width() - 1, centre.x + reach); ++x) {
            if (judge(image.At(x, y))) {
                blob.minX = std::min(blob.minX, x);
                blob.minY = std::min(blob.minY, y);
                blob.maxX = std::max(blob.maxX, x);
                blob.maxY = std::max(blob.maxY, y);
                ++blob.count;
            }
        }
    }
    return blob;
}

bool IsMagenta(Pixel p) {
    return p.r > 200 && p.b > 200 && p.g < 60;
}
bool IsCyan(Pixel p) {
    return p.g > 150 && p.b > 150 && p.r < 60;
}
bool IsYellow(Pixel p) {
    return p.r > 200 && p.g > 200 && p.b < 60;
}

class EffectsPicture : public ::testing::TestWithParam<GlslDialect>, protected DisplayFixture {
protected:
    void SetUp() override {
        std::string problem = Open(GetParam());
        ASSERT_TRUE(problem.empty()) << problem;
        AddMainCamera({0.0f, 8.0f, -4.6f}, {60.0f, 0.0f, 0.0f}); // looking down at the origin from above
    }

    // One big particle that stays where it is born. Built as a scene is, so that its settings are in
    // place when it is enabled and plays.
    void Particle(Vec3 at, ParticleSprite sprite, Vec4 color) {
        engine.GetScene().Build([&] { MakeParticle(at, sprite, color); });
    }
    void MakeParticle(Vec3 at, ParticleSprite sprite, Vec4 color) {
        Object& object = engine.GetScene().CreateObject("particle");
        object.SetLocalPosition(at);
        auto& system = object.AddComponent<ParticleSystem>();
        system.main.looping = false;
        system.main.startLifetime = 100.0f;
        system.main.startSpeed = 0.0f;
        system.main.startSize = 1.2f;
        system.main.startColor = ColorRange(color);
        system.main.simulationSpace = SimulationSpace::World;
        system.main.maxParticles = 1;
        system.main.playOnEnable = true;
        system.emission.rateOverTime = 0.0f;
        system.emission.bursts = {{0.0f, 1}};
        system.shape.type = EmitterShape::Point;
        system.look.sprite = sprite;
    }
};

TEST_P(EffectsPicture, ParticlesFaceTheCameraInTheirSpritesShape) {
    const Vec3 squareAt{-1.5f, 0.0f, 0.0f};
    const Vec3 dotAt{1.5f, 0.0f, 0.0f};
    Particle(squareAt, ParticleSprite::Square, {1.0f, 0.0f, 1.0f, 1.0f});
    Particle(dotAt, ParticleSprite::SoftDot, {0.0f, 1.0f, 1.0f, 1.0f});
    Step(3);
    PixelImage image = Render(540, 960);

    Blob square = FindAround(image, WorldToPixel(image, squareAt), 120, IsMagenta);
    ASSERT_GT(square.count, 400);
    // Seen from 60 degrees above, a quad lying in the world would be squashed; this one is not.
    EXPECT_NEAR(static_cast<float>(square.Width()) / static_cast<float>(square.Height()), 1.0f, 0.08f);
    EXPECT_GT(square.Fill(), 0.95f) << "a square fills its box";

    Blob dot = FindAround(image, WorldToPixel(image, dotAt), 120, IsCyan);
    ASSERT_GT(dot.count, 100);
    EXPECT_NEAR(static_cast<float>(dot.Width()) / static_cast<float>(dot.Height()), 1.0f, 0.12f);
    EXPECT_LT(dot.Fill(), 0.8f) << "a soft dot is round";
    // Same size in the world, about the same on the screen.
    EXPECT_LT(dot.Width(), square.Width() + 4);
}

TEST_P(EffectsPicture, ATrailIsARibbonAlongThePathTaken) {
    Object& mover = engine.GetScene().CreateObject("mover");
    const Vec3 from{-2.5f, 0.5f, 0.0f};
    const Vec3 to{2.5f, 0.5f, 0.0f};
    mover.SetLocalPosition(from);
    auto& trail = mover.AddComponent<TrailRenderer>();
    trail.time = 30.0f;
    trail.widthMultiplier = 0.4f;
    trail.minVertexDistance = 0.05f;
    trail.colorGradient = ColorGradient{{0.0f, {1.0f, 1.0f, 0.0f, 1.0f}}, {1.0f, {1.0f, 1.0f, 0.0f, 1.0f}}};
    constexpr int Steps = 40;
    for (int i = 0; i <= Steps; ++i) {
        mover.SetLocalPosition(glm::mix(from, to, static_cast<float>(i) / Steps));
        Step(1);
    }
    PixelImage image = Render(540, 960);
    // Yellow all along the way, and nowhere well off it.
    for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
        PixelPoint at = WorldToPixel(image, glm::mix(from, to, t));
        Blob here = FindAround(image, at, 6, IsYellow);
        EXPECT_GT(here.count, 20) << "at " << t;
    }
    PixelPoint off = WorldToPixel(image, Vec3(0.0f, 0.5f, 2.0f));
    EXPECT_EQ(FindAround(image, off, 6, IsYellow).count, 0);
}

// The game's explosion over every court colour, pale ones included: its fire stays orange to red,
// where added light would have washed it out to white.
TEST_P(EffectsPicture, TheExplosionStaysOrangeOverEveryCourtColour) {
    Object* explosion = nullptr;
    engine.GetScene().Build([&] {
        Object& ground = engine.GetScene().CreateObject("ground");
        explosion = &Project::Scripts::BuildExplosion(engine.GetScene(), ground);
    });
    explosion->GetComponent<ParticleSystem>()->Play();
    Step(8); // the fireball at its fullest
    const Pixel courts[] = {{255, 255, 255, 255}, {255, 176, 246, 255}, {110, 255, 150, 255},
                            {60, 240, 255, 255},  {255, 236, 120, 255}, {255, 90, 90, 255},
                            {80, 176, 255, 255}};
    for (Pixel court : courts) {
        SCOPED_TRACE(testing::Message() << int(court.r) << "," << int(court.g) << "," << int(court.b));
        Camera::Main(engine)->backgroundColor = {court.r / 255.0f, court.g / 255.0f, court.b / 255.0f, 1.0f};
        PixelImage image = Render(540, 960);
        PixelPoint centre = WorldToPixel(image, {0.0f, 0.5f, 0.0f});
        int fire = 0;
        int white = 0;
        for (int dy = -60; dy <= 60; dy += 4) {
            for (int dx = -60; dx <= 60; dx += 4) {
                Pixel p = image.At(centre.x + dx, centre.y + dy);
                fire += p.r > 170 && p.g > 40 && p.g < 200 && p.b < 70 ? 1 : 0; // none of the courts
                white += IsNearWhite(p) ? 1 : 0;
            }
        }
        EXPECT_GE(fire, 500) << "of 961 pixels round the fireball's heart";
        EXPECT_EQ(white, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(BothGlFlavours, EffectsPicture,
                         ::testing::Values(GlslDialect::Core330, GlslDialect::Es300),
                         [](const ::testing::TestParamInfo<GlslDialect>& testCase) {
                             return DialectName(testCase.param);
                         });

} // namespace
