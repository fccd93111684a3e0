/*
 * Checks how a camera maps world points to the viewport and back, and how cameras, renderers and
 * lights enter and leave the graphics world. The projection tests place a camera, send points
 * through WorldToViewport or ViewportDirection at a given aspect, and compare with known sides,
 * distances or field tangents. The remaining tests switch components and objects on and off and
 * ask the engine which of them still count.
 */
#include "platform/graphics/Camera.h"

#include "platform/graphics/GraphicsWorld.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MeshRenderer.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <glm/trigonometric.hpp>

using namespace Platform;

namespace {

class CameraTest : public Support::EngineFixture {
protected:
    // Angles are in degrees and local to the object. The field of view stays at the camera's
    // default unless the test sets it.
    Camera& MakeCamera(Vec3 position, Vec3 euler, const char* name = "camera") {
        Object& object = Make(name);
        object.SetLocalPosition(position);
        object.SetLocalEulerAngles(euler);
        return object.AddComponent<Camera>();
    }
    GraphicsWorld& World() { return engine.System<GraphicsWorld>(); }
};

TEST_F(CameraTest, ProjectsTheGameFrameTheWayItIsSeen) {
    struct Case {
        Vec3 position;
        Vec3 euler;
        Vec3 point;
        int side;   // +1 right of the middle, -1 left
        int height; // +1 above the middle, -1 below, 0 not looked at
        const char* why;
    };
    // A yaw of 180 turns the view from +z to -z, which also swaps the sides: -x is then on the
    // right. The last two rows pitch that view 65 degrees down, so a point further away on the
    // floor appears higher.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 0, 5}, +1, 0, "looking down +z, +x is on the right"},
        {{0, 0, 0}, {0, 0, 0}, {-1, 1, 5}, -1, +1, "and +y is up"},
        {{0, 0, 0}, {0, 90, 0}, {5, 0, -1}, +1, 0, "turned to face +x, -z is on the right"},
        {{0, 9.91f, 8.95f},
         {65, 180, 0},
         {-2, 0, 4.3f},
         +1,
         0,
         "behind the player looking down the court, -x is on the right"},
        {{0, 9.91f, 8.95f}, {65, 180, 0}, {2, 0, -3}, -1, +1, "and the far end is higher up the screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Camera& camera = MakeCamera(c.position, c.euler);
        // x and y run from 0 to 1 with 0.5 in the middle and y growing upwards; z is the distance
        // ahead, so a positive value means in front.
        Vec3 at = camera.WorldToViewport(c.point, 9.0f / 16.0f);
        EXPECT_GT(at.z, 0.0f) << "in front";
        EXPECT_EQ(at.x > 0.5f ? 1 : -1, c.side) << at.x;
        if (c.height != 0) {
            EXPECT_EQ(at.y > 0.5f ? 1 : -1, c.height) << at.y;
        }
    }
}

TEST_F(CameraTest, TheForwardAxisLandsInTheMiddleAtItsDistance) {
    Camera& camera = MakeCamera({0, 9.91f, 8.95f}, {65, 180, 0});
    // Seven units straight along the view axis, which has to land at the centre whatever the field
    // of view or aspect.
    Vec3 ahead = camera.GetObject().GetPosition() + camera.GetObject().Forward() * 7.0f;
    Vec3 at = camera.WorldToViewport(ahead, 0.5625f);
    EXPECT_NEAR(at.x, 0.5f, 1e-5f);
    EXPECT_NEAR(at.y, 0.5f, 1e-5f);
    EXPECT_NEAR(at.z, 7.0f, 1e-4f);
    // GL's eye space looks down -z.
    Vec4 eye = camera.ViewMatrix() * Vec4(ahead, 1.0f);
    EXPECT_NEAR(eye.z, -7.0f, 1e-4f);
}

TEST_F(CameraTest, ViewportDirectionsRoundTrip) {
    Camera& camera = MakeCamera({1, 2, 3}, {20, 150, 5});
    camera.fieldOfView = 87.0f;
    const Vec2 points[] = {{0.5f, 0.5f}, {0.1f, 0.9f}, {0.95f, 0.2f}};
    for (Vec2 point : points) {
        // The factor 4 is arbitrary: a point at any positive distance along the direction projects
        // to the same place. The roll of 5 degrees and the off-centre points would expose swapped
        // or flipped axes.
        Vec3 world = camera.GetObject().GetPosition() + camera.ViewportDirection(point, 0.5625f) * 4.0f;
        Vec3 back = camera.WorldToViewport(world, 0.5625f);
        EXPECT_NEAR(back.x, point.x, 1e-4f);
        EXPECT_NEAR(back.y, point.y, 1e-4f);
    }
}

TEST_F(CameraTest, TallViewsKeepTheWidthOfThePortraitViewAndWideOnesItsHeight) {
    Camera& camera = MakeCamera({0, 9.91f, 8.95f}, {65, 180, 0});
    camera.fieldOfView = 87.0f;
    const float tanHalf = std::tan(glm::radians(87.0f) * 0.5f);
    // Tangents are used because they scale directly with the aspect, as angles do not: horizontal
    // tangent = vertical tangent x aspect.
    struct Case {
        float aspect;      // width over height
        float verticalTan; // tan of half the vertical field
        float horizontalTan;
        const char* shape;
    };
    // tan 43.5 is about 0.949, so the reference width is 0.949 x 9/16 = 0.534. At aspect 1/3 that
    // width is kept and the vertical tangent grows to 0.534 x 3 = 1.60. From the reference upwards
    // the height stays at 0.949 and the width grows.
    const Case cases[] = {
        {9.0f / 16.0f, tanHalf, tanHalf * 9.0f / 16.0f, "the portrait reference"},
        {1170.0f / 2532.0f, tanHalf * (9.0f / 16.0f) * 2532.0f / 1170.0f, tanHalf * 9.0f / 16.0f,
         "a 19.5:9 phone: as wide, taller"},
        {1.0f / 3.0f, tanHalf * (9.0f / 16.0f) * 3.0f, tanHalf * 9.0f / 16.0f, "very tall"},
        {1.0f, tanHalf, tanHalf, "square: as high, wider"},
        {16.0f / 9.0f, tanHalf, tanHalf * 16.0f / 9.0f, "landscape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        EXPECT_NEAR(std::tan(glm::radians(camera.VerticalFieldOfView(c.aspect)) * 0.5f), c.verticalTan,
                    1e-4f);
        // The projection and the viewport mapping agree: the view's edges are where the field says.
        Vec3 right = camera.ViewportDirection({1.0f, 0.5f}, c.aspect);
        Vec3 top = camera.ViewportDirection({0.5f, 1.0f}, c.aspect);
        Vec3 forward = camera.GetObject().Forward();
        Vec3 across = camera.GetObject().Right();
        Vec3 up = camera.GetObject().Up();
        // Dividing by the forward part gives the tangent whatever the direction's length.
        EXPECT_NEAR(glm::dot(right, across) / glm::dot(right, forward), c.horizontalTan, 1e-3f);
        EXPECT_NEAR(glm::dot(top, up) / glm::dot(top, forward), c.verticalTan, 1e-3f);
        Vec3 edge = camera.GetObject().GetPosition() + right * 5.0f;
        EXPECT_NEAR(camera.WorldToViewport(edge, c.aspect).x, 1.0f, 1e-4f);
    }
    // A reference of 0 turns the widening off. At 0.3, narrower than 9/16, the field would
    // otherwise exceed 87 degrees.
    camera.referenceAspect = 0.0f;
    EXPECT_FLOAT_EQ(camera.VerticalFieldOfView(0.3f), 87.0f) << "switched off: vertical at every shape";
}

TEST_F(CameraTest, TheMainCameraIsTheTaggedOneElseTheFirst) {
    EXPECT_EQ(Camera::Main(engine), nullptr);
    Camera& first = MakeCamera({}, {}, "first");
    Camera& tagged = MakeCamera({}, {}, "tagged");
    EXPECT_EQ(Camera::Main(engine), &first);
    tagged.GetObject().tag = GraphicsWorld::MainCameraTag;
    EXPECT_EQ(Camera::Main(engine), &tagged);
    // An inactive object's camera does not count even when tagged, so the choice falls back to the
    // first one.
    tagged.GetObject().SetActive(false);
    EXPECT_EQ(Camera::Main(engine), &first);
}

TEST_F(CameraTest, ComponentsLeaveTheWorldWhenDisabledOrDestroyed) {
    Object& prop = Make("prop");
    auto& renderer = prop.AddComponent<MeshRenderer>();
    auto& sun = Make("sun").AddComponent<Light>();
    // Checked without running a frame: adding the component is enough to register it.
    EXPECT_EQ(World().Renderers().size(), 1u);
    EXPECT_EQ(World().Sun(), &sun);

    renderer.SetEnabled(false);
    EXPECT_TRUE(World().Renderers().empty());
    renderer.SetEnabled(true);
    EXPECT_EQ(World().Renderers().front(), &renderer);

    GetScene().Destroy(prop);
    // Destroy is followed by a frame before the check, so the test does not require the renderer
    // to be gone the moment the call returns.
    Frames(1);
    EXPECT_TRUE(World().Renderers().empty());
    // Here the object is deactivated and not the component; that too must take the light out of
    // the world.
    sun.GetObject().SetActive(false);
    EXPECT_EQ(World().Sun(), nullptr);
}

TEST_F(CameraTest, TheSunShinesAlongItsObjectsForward) {
    Object& object = Make("sun");
    // Unrotated forward is +z, and a pitch of +90 turns it to -y.
    object.SetLocalEulerAngles({90, 0, 0});
    auto& sun = object.AddComponent<Light>();
    Vec3 direction = sun.Direction();
    EXPECT_NEAR(direction.y, -1.0f, 1e-5f) << "+90 about x points straight down";
}

} // namespace
