/*
 * Places boxes before a fixed eye and asks whether a board set as occluder hides them. Set comes
 * first and reports whether the occluder can be used; Hides then judges a box against it, with the
 * same camera passed to both. A yes needs the box's outline wholly inside the board's and the box
 * wholly behind it.
 */
#include "platform/graphics/ScreenOccluder.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

// An eye at the origin looking down -z; a board 2 m wide, 1 m high and 0.2 m deep, 5 m away.
struct Scene {
    Vec3 eye{0.0f};
    Vec3 forward{0.0f, 0.0f, -1.0f};
    Mat4 viewProjection = glm::perspective(glm::radians(60.0f), 0.75f, 0.1f, 100.0f) *
                          glm::lookAt(Vec3(0.0f), Vec3(0.0f, 0.0f, -1.0f), Vec3(0.0f, 1.0f, 0.0f));
    Bounds unit{Vec3(-0.5f), Vec3(0.5f)};

    // Scales first, then turns, then moves, so sizes run along the box's own axes and turning does
    // not skew it.
    Mat4 Place(Vec3 at, Vec3 size, float yawDegrees = 0.0f) const {
        Mat4 m = glm::translate(Mat4(1.0f), at);
        m = glm::rotate(m, glm::radians(yawDegrees), Vec3(0.0f, 1.0f, 0.0f));
        return glm::scale(m, size);
    }
    Mat4 Board(float yawDegrees = 0.0f) const {
        return Place({0.0f, 0.0f, -5.0f}, {2.0f, 1.0f, 0.2f}, yawDegrees);
    }
};

TEST(ScreenOccluder, HidesOnlyWhatLiesWhollyBehindItsFace) {
    Scene scene;
    ScreenOccluder board;
    ASSERT_TRUE(board.Set(scene.unit, scene.Board(), scene.viewProjection, scene.eye, scene.forward));
    struct Case {
        const char* name;
        Vec3 at;
        Vec3 size;
        bool hidden;
    };
    // Twice as far, the board covers 4 m by 2 m of what lies there.
    const Case cases[] = {
        {"small, straight behind", {0.0f, 0.0f, -10.0f}, Vec3(0.4f), true},
        {"near the edge of what it covers", {1.7f, 0.0f, -10.0f}, Vec3(0.4f), true},
        {"across the edge", {2.0f, 0.0f, -10.0f}, Vec3(0.4f), false},
        {"above it", {0.0f, 1.5f, -10.0f}, Vec3(0.4f), false},
        {"wider than it", {0.0f, 0.0f, -10.0f}, {5.0f, 0.4f, 0.4f}, false},
        {"in front", {0.0f, 0.0f, -3.0f}, Vec3(0.2f), false},
        {"through it", {0.0f, 0.0f, -5.2f}, Vec3(0.3f), false},
        {"behind the eye", {0.0f, 0.0f, 10.0f}, Vec3(0.4f), false},
    };
    // The front faces stand at 4.9 m and 9.8 m, so the board covers 2 m to each side there: a box
    // ending at 1.9 m is hidden, one from 1.8 to 2.2 m is not. The boxes in front and through the
    // board lie inside its outline, so depth alone rules them out.
    for (const Case& c : cases) {
        EXPECT_EQ(board.Hides(scene.unit, scene.Place(c.at, c.size), scene.viewProjection, scene.eye,
                              scene.forward),
                  c.hidden)
            << c.name;
    }
}

TEST(ScreenOccluder, AnOccluderItCannotSeeWholeHidesNothing) {
    Scene scene;
    Mat4 behindTheEye = scene.Place({0.0f, 0.0f, 5.0f}, {2.0f, 1.0f, 0.2f});
    Mat4 straddlingTheEye = scene.Place({0.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 20.0f});
    Mat4 hidden = scene.Place({0.0f, 0.0f, -10.0f}, Vec3(0.4f));
    // One box is wholly behind the eye, the other, 20 m deep, has the eye inside it. Set must
    // refuse both, and Hides must then say no.
    for (const Mat4& model : {behindTheEye, straddlingTheEye}) {
        ScreenOccluder occluder;
        EXPECT_FALSE(occluder.Set(scene.unit, model, scene.viewProjection, scene.eye, scene.forward));
        EXPECT_FALSE(occluder.Hides(scene.unit, hidden, scene.viewProjection, scene.eye, scene.forward));
    }
    EXPECT_FALSE(ScreenOccluder().Hides(scene.unit, hidden, scene.viewProjection, scene.eye, scene.forward))
        << "never set";
}

// Turned, the face toward the eye is foreshortened: what it covers shrinks with it.
TEST(ScreenOccluder, ATurnedBoardCoversLess) {
    Scene scene;
    ScreenOccluder board;
    ASSERT_TRUE(board.Set(scene.unit, scene.Board(70.0f), scene.viewProjection, scene.eye, scene.forward));
    // Turned by 70 degrees, the 2 m face shows about 2 * cos 70 = 0.68 m, which covers roughly 1.4
    // m at twice the distance: enough for 0.2 m, too little for 1.6 m.
    Mat4 small = scene.Place({0.0f, 0.0f, -10.0f}, Vec3(0.2f));
    Mat4 wide = scene.Place({0.0f, 0.0f, -10.0f}, {1.6f, 0.2f, 0.2f});
    EXPECT_TRUE(board.Hides(scene.unit, small, scene.viewProjection, scene.eye, scene.forward));
    EXPECT_FALSE(board.Hides(scene.unit, wide, scene.viewProjection, scene.eye, scene.forward));
}

} // namespace
