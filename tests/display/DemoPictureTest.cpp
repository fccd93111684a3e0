// The demo scene rendered offscreen, desktop GL and GLES alike, judged by the structure of the
// picture: the right colours where the floor, the shapes, the texts and the UI are.

#include "display/DisplayFixture.h"
#include "platform/app/DemoScene.h"
#include "platform/graphics/LodChain.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MaterialLibrary.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/MeshRenderer.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace Platform;
using namespace Support;

namespace {

// The demo has faded in and its confetti is in the air by then.
constexpr int SettledFrames = 45;

// The corners start inverted, min at 1 << 30 and max at -1, so the first Add sets all four. While
// count is 0, Width() and Height() are large negative numbers, so tests assert on count before
// they trust the size.
struct Box {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    int count = 0;

    void Add(int x, int y) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        ++count;
    }
    // Both end columns belong to the box, hence the + 1: minX 3 and maxX 7 make a width of 5.
    int Width() const { return maxX - minX + 1; }
    int Height() const { return maxY - minY + 1; }
};

// Collects the pixels the judge accepts in a square of 2 * reach + 1 pixels a side round the
// centre. The box spans all of them, connected or not, so one stray match far from the shape
// widens it.
template <class Judge>
Box Find(const PixelImage& image, PixelPoint centre, int reach, Judge judge) {
    Box box;
    // Clipping to the image keeps At within bounds when the centre is near an edge or outside; a
    // window wholly outside yields an empty box.
    for (int y = std::max(0, centre.y - reach); y <= std::min(image.Height() - 1, centre.y + reach); ++y) {
        for (int x = std::max(0, centre.x - reach); x <= std::min(image.Width() - 1, centre.x + reach); ++x) {
            if (judge(image.At(x, y))) {
                box.Add(x, y);
            }
        }
    }
    return box;
}

// GoogleTest builds a new fixture for each test and dialect, so the objects one test adds to the
// scene never reach another.
class DemoPicture : public ::testing::TestWithParam<GlslDialect>, protected DisplayFixture {
protected:
    void SetUp() override {
        std::string problem = Open(GetParam());
        // A fatal failure here leaves SetUp at once and GoogleTest skips the test body, so nothing
        // goes on to use a renderer that was not created.
        ASSERT_TRUE(problem.empty()) << problem;
        LoadDemo();
        // 45 steps of 1/60 s are 0.75 s of game time. Render calls no Step, so several renders
        // within one test show the same moment.
        Step(SettledFrames);
    }
};

TEST_P(DemoPicture, EachHalfOfTheFloorShowsItsColour) {
    PixelImage image = Render(540, 960);
    struct Half {
        Vec3 point;
        bool (*judge)(Pixel);
        const char* name;
    };
    const Half halves[] = {{DemoScene::PlayerFloorPoint, IsPlayerCourt, "player's half"},
                           {DemoScene::OpponentFloorPoint, IsOpponentCourt, "opponent's half"}};
    for (const Half& half : halves) {
        SCOPED_TRACE(half.name);
        PixelPoint at = WorldToPixel(image, half.point);
        Box patch = Find(image, at, 3, half.judge);
        // Reach 3 gives a 7 by 7 window, so 49 means every pixel has the half's colour. A point
        // closer than 3 pixels to the image's edge would fail too, since clipping leaves fewer
        // pixels.
        EXPECT_EQ(patch.count, 49) << "at " << at.x << ", " << at.y;
    }
    // The near half is at the bottom of the screen, the far one above it.
    EXPECT_GT(WorldToPixel(image, DemoScene::PlayerFloorPoint).y,
              WorldToPixel(image, DemoScene::OpponentFloorPoint).y);
}

TEST_P(DemoPicture, TheSphereIsRoundAndShadedFromAbove) {
    PixelImage image = Render(540, 960);
    PixelPoint centre = WorldToPixel(image, DemoScene::SpherePosition);
    Box sphere = Find(image, centre, 80, IsMint);
    ASSERT_GT(sphere.count, 200);
    float ratio = static_cast<float>(sphere.Width()) / static_cast<float>(sphere.Height());
    EXPECT_NEAR(ratio, 1.0f, 0.12f);
    // The sun is above: the top of the ball is brighter than its bottom.
    int midX = (sphere.minX + sphere.maxX) / 2;
    // Rows count downwards, so minY is the top. Both samples lie a fifth of the height inside the
    // outline, away from its blended edge: a ball 50 rows high is sampled 10 rows in from each
    // end.
    Pixel top = image.At(midX, sphere.minY + sphere.Height() / 5);
    Pixel bottom = image.At(midX, sphere.maxY - sphere.Height() / 5);
    EXPECT_GT(Luminance(top), Luminance(bottom));
}

TEST_P(DemoPicture, ShapesCastSoftShadowsOnTheFloor) {
    PixelImage image = Render(540, 960);
    // In front of the sphere as the camera sees it: on the shadow's visible rim.
    Vec3 shadowed = DemoScene::SpherePosition + Vec3(0.0f, -DemoScene::SpherePosition.y, 0.45f);
    // Taking away the sphere's own y puts both points on the plane y = 0, in line along z; this
    // one is 2.05 units further out than the shadowed one.
    Vec3 bare = DemoScene::SpherePosition + Vec3(0.0f, -DemoScene::SpherePosition.y, 2.5f);
    Pixel inShadow = image.At(WorldToPixel(image, shadowed).x, WorldToPixel(image, shadowed).y);
    Pixel inLight = image.At(WorldToPixel(image, bare).x, WorldToPixel(image, bare).y);
    // Red must still lead green and blue by more than 50, so a dark pixel of something else cannot
    // pass for shadow.
    EXPECT_TRUE(IsPlayerCourt(inShadow)) << "still the floor, only darker";
    // The product comes before the integer division: against a lit floor of 150 the shadow may be
    // 134 at most.
    EXPECT_LT(Luminance(inShadow), Luminance(inLight) * 9 / 10);
}

TEST_P(DemoPicture, TheTitleIsWrittenOnItsPanel) {
    PixelImage image = Render(540, 960);
    // CanvasToPixel uses the canvas size set by the latest Render, so the picture has to be
    // rendered first.
    PixelPoint centre = CanvasToPixel(image, DemoScene::PanelCentre);
    PixelPoint corner = CanvasToPixel(image, DemoScene::PanelCentre + DemoScene::PanelSize * 0.5f);
    int halfWidth = corner.x - centre.x;
    // The canvas has y up and the image y down. The corner is the panel's top right, so its row is
    // the smaller one and the difference comes out positive.
    int halfHeight = centre.y - corner.y;
    // The square reaches 10 pixels past the panel's longer half, so white that spills over the
    // edge is found and fails the bounds below instead of being cut off unseen.
    Box text = Find(image, centre, std::max(halfWidth, halfHeight) + 10, IsNearWhite);
    ASSERT_GT(text.count, 500) << "the letters";
    // All of it inside the panel, across most of its width.
    EXPECT_GT(text.minX, centre.x - halfWidth);
    EXPECT_LT(text.maxX, centre.x + halfWidth);
    EXPECT_GT(text.minY, centre.y - halfHeight);
    EXPECT_LT(text.maxY, centre.y + halfHeight);
    EXPECT_GT(text.Width(), halfWidth);
    // Between the letters and the panel's edge: the panel's dark blue.
    Pixel margin = image.At(centre.x - halfWidth + 8, centre.y);
    EXPECT_GT(margin.b, margin.r);
    EXPECT_LT(Luminance(margin), 90);
    // Just above the panel: no panel.
    Pixel above = image.At(centre.x, centre.y - halfHeight - 6);
    // The panel's margin had to be darker than 90, so a sample above 120 cannot be more of the
    // same panel.
    EXPECT_GT(Luminance(above), 120);
}

TEST_P(DemoPicture, TheWorldTextStandsWhereItIsPlaced) {
    PixelImage image = Render(540, 960);
    PixelPoint at = WorldToPixel(image, DemoScene::WorldTextPosition);
    // Blue below 90 keeps white lettering out, as near-white needs every channel above 215.
    Box yellow = Find(image, at, 90, [](Pixel p) { return p.r > 200 && p.g > 160 && p.b < 90; });
    ASSERT_GT(yellow.count, 300);
    // Centred on its place and wider than tall, as a word is.
    EXPECT_NEAR((yellow.minX + yellow.maxX) / 2, at.x, 12);
    EXPECT_NEAR((yellow.minY + yellow.maxY) / 2, at.y, 12);
    EXPECT_GT(yellow.Width(), 2 * yellow.Height());
}

TEST_P(DemoPicture, TheButtonShowsItsColourAndCaption) {
    PixelImage image = Render(540, 960);
    PixelPoint centre = CanvasToPixel(image, DemoScene::ButtonCentre);
    PixelPoint corner = CanvasToPixel(image, DemoScene::ButtonCentre + DemoScene::ButtonSize * 0.5f);
    // This is 12 pixels in from the left edge on the middle row: with a half width of 100 the
    // sample is at centre.x - 88, away from the caption's centre.
    Pixel face = image.At(centre.x - (corner.x - centre.x) + 12, centre.y);
    EXPECT_GT(face.g, face.r + 80);
    EXPECT_GT(face.g, face.b + 60);
    // The reach keeps the search 4 columns inside the button's sides. The window is square, so it
    // goes equally far up and down whatever the button's height.
    Box caption = Find(image, centre, (corner.x - centre.x) - 4, IsNearWhite);
    EXPECT_GT(caption.count, 100);
}

TEST_P(DemoPicture, TallAndWideWindowsShowMoreOfTheSceneUnstretchedAndUnbarred) {
    struct Size {
        int width;
        int height;
    };
    // Portrait, a 19.5:9 phone at half size, landscape twice, square, and a little portrait.
    const Size sizes[] = {{540, 960}, {585, 1266}, {960, 540}, {1280, 720}, {960, 960}, {300, 533}};
    // Measured in canvas units, what is seen keeps its size and its place relative to the centre,
    // 3D and UI alike: tall windows keep the width of the portrait view, wide ones its height.
    Vec2 baseSphere(0.0f);
    float baseSphereWidth = 0.0f;
    float baseTitleWidth = 0.0f;
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        PixelImage image = Render(size.width, size.height);
        // The tighter side decides: 540x960 gives 0.5, 585x1266 gives 585 / 1080 = 0.54, and
        // 960x540 gives 540 / 1920 = 0.28.
        const float scale = std::min(static_cast<float>(size.width) / 1080.0f,
                                     static_cast<float>(size.height) / 1920.0f); // pixels per unit
        // No bars: the sky reaches the top corners, the floor the bottom edge's middle.
        for (PixelPoint at :
             {PixelPoint{0, 0}, PixelPoint{image.Width() - 1, 0},
              PixelPoint{image.Width() / 2, image.Height() - 1}, PixelPoint{0, image.Height() / 2},
              PixelPoint{image.Width() - 1, image.Height() / 2}}) {
            EXPECT_FALSE(IsBlack(image.At(at.x, at.y))) << at.x << ", " << at.y;
        }

        Box sphere = Find(image, WorldToPixel(image, DemoScene::SpherePosition),
                          static_cast<int>(200.0f * scale), IsMint);
        ASSERT_GT(sphere.count, 20);
        EXPECT_NEAR(static_cast<float>(sphere.Width()) / static_cast<float>(sphere.Height()), 1.0f, 0.15f)
            << "round";
        // The box's centre is taken from the image's centre and divided by scale. In a 540 wide
        // image, column 300 becomes (300 - 270) / 0.5 = 60 units.
        Vec2 sphereAt = (Vec2(static_cast<float>(sphere.minX + sphere.maxX) * 0.5f,
                              static_cast<float>(sphere.minY + sphere.maxY) * 0.5f) -
                         Vec2(static_cast<float>(image.Width()), static_cast<float>(image.Height())) * 0.5f) /
                        scale;
        float sphereWidth = static_cast<float>(sphere.Width()) / scale;
        Box title = Find(image, CanvasToPixel(image, DemoScene::PanelCentre),
                         static_cast<int>(540.0f * scale), IsNearWhite);
        ASSERT_GT(title.count, 20);
        float titleWidth = static_cast<float>(title.Width()) / scale;
        // Zero means no baseline yet. The assertion on title.count makes every measured width
        // positive, so only the first size, 540x960, sets it and the later ones are held against
        // it.
        if (baseTitleWidth == 0.0f) {
            baseSphere = sphereAt;
            baseSphereWidth = sphereWidth;
            baseTitleWidth = titleWidth;
        }
        // Eight units are 4 pixels at scale 0.5 but only about 2 at 960x540.
        EXPECT_NEAR(sphereAt.x, baseSphere.x, 8.0f);
        EXPECT_NEAR(sphereAt.y, baseSphere.y, 8.0f);
        EXPECT_NEAR(sphereWidth, baseSphereWidth, baseSphereWidth * 0.08f);
        EXPECT_NEAR(titleWidth, baseTitleWidth, baseTitleWidth * 0.05f);
    }
}

TEST_P(DemoPicture, ACrowdOfAlikePropsCostsOneDraw) {
    Render(540, 960);
    // Comparing with a later frame works only because the figure covers a single Render, not a
    // running total.
    int before = renderer->Stats().drawCalls;
    auto material = engine.System<MaterialLibrary>().Create("Spectator", {0.9f, 0.3f, 0.6f, 1.0f});
    auto mesh = engine.System<MeshFactory>().Capsule(12);
    for (int i = 0; i < 300; ++i) {
        Object& spectator = engine.GetScene().CreateObject("Spectator");
        // Ten rows of 30: x runs from -6 to 5.6 and z from -12 to -21.
        spectator.SetLocalPosition(
            {-6.0f + static_cast<float>(i % 30) * 0.4f, 0.5f, -12.0f - static_cast<float>(i / 30)});
        auto& body = spectator.AddComponent<MeshRenderer>();
        body.mesh = mesh;
        body.SetSharedMaterial(material);
    }
    Render(540, 960);
    // Exact equality fails both when the props are drawn in several batches and when they are not
    // drawn at all.
    EXPECT_EQ(renderer->Stats().drawCalls, before + 1);
}

// Far off, the crowd is drawn with its coarse levels: a fraction of the triangles, the same picture.
TEST_P(DemoPicture, AFarCrowdDrawsFewerTrianglesAndLooksTheSame) {
    PixelImage empty = Render(540, 960);
    const int scene = renderer->Stats().triangles;
    auto material = engine.System<MaterialLibrary>().Create("Spectator", {0.35f, 0.1f, 0.55f, 1.0f});
    auto& meshes = engine.System<MeshFactory>();
    // These pointers are used to switch the levels on later, so the spectators must stay in the
    // scene until then.
    std::vector<MeshRenderer*> crowd;
    for (int i = 0; i < 300; ++i) {
        Object& spectator = engine.GetScene().CreateObject("Spectator");
        spectator.SetLocalPosition(
            {-3.0f + static_cast<float>(i % 30) * 0.2f, 0.3f, -4.0f - 0.5f * static_cast<float>(i / 30)});
        spectator.SetLocalScale({0.08f, 0.12f, 0.08f});
        auto& body = spectator.AddComponent<MeshRenderer>();
        body.mesh = meshes.Capsule();
        body.SetSharedMaterial(material);
        crowd.push_back(&body);
    }
    // Counts pixels whose three channel differences add up to more than 48: 16 on each channel
    // does not count, 17 on each does. Both images must have the same size, as only the first
    // one's bounds are used.
    auto differing = [](const PixelImage& a, const PixelImage& b) {
        int count = 0;
        for (int y = 0; y < a.Height(); ++y) {
            for (int x = 0; x < a.Width(); ++x) {
                Pixel p = a.At(x, y);
                Pixel q = b.At(x, y);
                count += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 48 ? 1 : 0;
            }
        }
        return count;
    };
    PixelImage full = Render(540, 960);
    const int fullTriangles = renderer->Stats().triangles - scene;
    // The levels are all that changes between the two renders, so any difference in triangles or
    // pixels comes from them.
    for (MeshRenderer* body : crowd) {
        body->lods = meshes.CapsuleLods();
    }
    PixelImage coarse = Render(540, 960);
    const int coarseTriangles = renderer->Stats().triangles - scene;

    EXPECT_LT(coarseTriangles, fullTriangles / 2);
    const int covered = differing(empty, full);
    // A crowd that is barely visible would make the tolerances below meaningless. At 1001 covered
    // pixels they are 50 and 100.
    ASSERT_GT(covered, 1000) << "the crowd is in the picture";
    EXPECT_NEAR(differing(empty, coarse), covered, covered / 20) << "as many pixels covered";
    // An equal count alone would also accept a crowd drawn somewhere else, so the two crowds are
    // compared pixel by pixel as well.
    EXPECT_LT(differing(full, coarse), covered / 10) << "and the same ones, in the same colours";
}

// Runs every test above once per dialect. The suffixes Core330 and Es300 have to be distinct and
// free of punctuation, as GoogleTest requires of parameter names.
INSTANTIATE_TEST_SUITE_P(BothGlFlavours, DemoPicture,
                         ::testing::Values(GlslDialect::Core330, GlslDialect::Es300),
                         [](const ::testing::TestParamInfo<GlslDialect>& testCase) {
                             return DialectName(testCase.param);
                         });

} // namespace
