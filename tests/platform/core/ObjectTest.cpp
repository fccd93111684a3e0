/*
 * Tests the transform and the hierarchy of objects: the Euler convention, world poses through
 * parents, reparenting, child order, activity and searches. World poses are compared with values
 * worked out by hand or with PoseFromChain, which rebuilds them from the local poses. Activity
 * tests read a journal of enable and disable hooks, where the order of the changes decides what is
 * written.
 */
#include "platform/core/Assert.h"
#include "support/EngineFixture.h"
#include "support/HookRecorder.h"
#include "support/VectorExpect.h"

#include <functional>
#include <glm/gtc/epsilon.hpp>

using namespace Platform;

namespace {

class ObjectTest : public Support::EngineFixture {};

using Support::ExpectNear;

// Fixes both the signs and the order: z turns first, then x, then y, so the rotation is y * x * z
// applied to a vector. Changing either would turn every pose that is written as angles.
TEST(EulerConvention, TurnsAxesAsTheCourtExpects) {
    struct Case {
        Vec3 euler;
        Vec3 input;
        Vec3 expected;
        const char* why;
    };
    // For {65, 180, 0}, x turns +z into (0, -sin 65, cos 65) = (0, -0.906, 0.423), then the half
    // turn about y flips z to -0.423.
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}, "+90 about y turns +z into +x"},
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}, "+90 about x turns +z into -y"},
        {{90, 180, 0}, {0, 0, 1}, {0, -1, 0}, "the straight-down camera looks at the floor"},
        {{65, 180, 0}, {0, 0, 1}, {0, -0.906308f, -0.422618f}, "the playing camera looks down the court"},
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}, "+90 about z turns +x into +y"},
        // z applies first: +x goes to +y by z, then x turns +y to +z.
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}, "z is applied before x"},
        // x first turns +y into +z; y then turns +z into +x.
        {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}, "x is applied before y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ExpectNear(EulerToQuat(c.euler) * c.input, c.expected);
    }
}

TEST(EulerConvention, RoundTripsThroughQuaternions) {
    const Vec3 angles[] = {{10, 20, 30}, {65, 180, 0}, {0, 270, 45}, {300, 15, 200}, {0, 0, 0}};
    for (Vec3 euler : angles) {
        Quat q = EulerToQuat(euler);
        // The angles may come back in another form, such as -60 for 300, so rotations are
        // compared. The dot product of equal rotations is 1 or -1, because q and -q turn alike;
        // hence the absolute value.
        Quat back = EulerToQuat(QuatToEuler(q));
        // The same rotation, whatever angles represent it.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f);
    }
}

TEST_F(ObjectTest, WorldPoseComposesThroughParents) {
    Object& root = Make("root");
    root.SetLocalPosition({0, 0, 8.4f});
    root.SetLocalEulerAngles({0, -180, 0});
    root.SetLocalScale(Vec3(2.0f));
    Object& child = Make("child", &root);
    // Scaled by 2 this is (0, 2, 2), the half turn makes it (0, 2, -2), and the root's 8.4 brings
    // z to 6.4.
    child.SetLocalPosition({0, 1, 1});

    // Turned half round, the child's +z offset points toward -z, doubled by the scale.
    ExpectNear(child.GetPosition(), {0, 2, 6.4f});
    ExpectNear(child.Forward(), {0, 0, -1});
    ExpectNear(child.GetLossyScale(), Vec3(2.0f));

    // The way back undoes the steps in reverse: less the root's position (1, 0, 0), turned back
    // (-1, 0, 0), divided by the scale (-0.5, 0, 0).
    child.SetPosition({1, 0, 8.4f});
    ExpectNear(child.GetLocalPosition(), {-0.5f, 0, 0});
    ExpectNear(child.InverseTransformPoint(child.TransformPoint({3, 4, 5})), {3, 4, 5});
}

TEST_F(ObjectTest, ReparentingKeepsTheWorldPoseOnlyWhenAsked) {
    Object& a = Make("a");
    a.SetLocalPosition({5, 0, 0});
    a.SetLocalEulerAngles({0, 90, 0});
    Object& b = Make("b");
    b.SetLocalPosition({0, 0, 3});

    // Keeping the world pose means new local values: b's local position becomes (-3, 0, -5) under
    // the turned a.
    b.SetParent(&a, true);
    ExpectNear(b.GetPosition(), {0, 0, 3});
    EXPECT_EQ(a.GetChild(0), &b);

    Object& c = Make("c");
    c.SetLocalPosition({0, 0, 3});
    // Here the local position stays and the world pose changes: a turns (0, 0, 3) into (3, 0, 0)
    // and adds its own x of 5, giving 8.
    c.SetParent(&a, false);
    ExpectNear(c.GetLocalPosition(), {0, 0, 3});
    ExpectNear(c.GetPosition(), {8, 0, 0});

    ASSERT_EQ(a.ChildCount(), 2u);
    EXPECT_EQ(a.GetChild(1), &c);
    // Moves c ahead of b, which shifts b to index 1 without detaching it.
    c.SetSiblingIndex(0);
    EXPECT_EQ(a.GetChild(0), &c);
    EXPECT_EQ(b.GetSiblingIndex(), 1u);

    b.SetParent(nullptr, true);
    ExpectNear(b.GetPosition(), {0, 0, 3});
    EXPECT_EQ(a.ChildCount(), 1u);
}

// The world pose as the parent chain gives it, worked out afresh from the local poses.
struct ChainPose {
    Mat4 matrix{1.0f};
    Quat rotation = QuatIdentity();
    Vec3 scale{1.0f};
};

// Walks from the object up to its root, putting each parent on the left, so the result is root *
// ... * object. Scale is a plain product per axis that ignores rotation, which is what
// GetLossyScale is held to. It reads local values alone, so a stale cached world pose can't slip
// into the expected result.
ChainPose PoseFromChain(const Object& object) {
    ChainPose pose;
    for (const Object* walk = &object; walk; walk = walk->GetParent()) {
        pose.matrix = ComposeTrs(walk->GetLocalPosition(), walk->GetLocalRotation(), walk->GetLocalScale()) *
                      pose.matrix;
        pose.rotation = walk->GetLocalRotation() * pose.rotation;
        pose.scale = walk->GetLocalScale() * pose.scale;
    }
    return pose;
}

TEST_F(ObjectTest, WorldPoseFollowsEveryChangeAboveIt) {
    Object& root = Make("root");
    Object& mid = Make("mid", &root);
    Object& leaf = Make("leaf", &mid);
    Object& other = Make("other");
    other.SetLocalPosition({-3, 1, 2});
    other.SetLocalEulerAngles({0, 45, 0});
    mid.SetLocalPosition({0, 1, 0});
    leaf.SetLocalPosition({0, 0, 2});

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // One hierarchy through all the steps, read between them only at the leaf, so a pose that
    // was left half read above it has to be refreshed as well.
    const Step steps[] = {
        {"the root moves",
         [&] {
             root.SetLocalPosition({4, 0, 1});
         }},
        {"the root turns",
         [&] {
             root.SetLocalEulerAngles({0, 90, 0});
         }},
        {"the root grows",
         [&] {
             root.SetLocalScale({2, 2, 2});
         }},
        {"the root turns again, by quaternion",
         [&] {
             root.SetLocalRotation(EulerToQuat({30, 0, 10}));
         }},
        {"the middle is placed in the world",
         [&] {
             // Set in world space under a root that is turned and scaled, so the local position
             // has to be derived through the root's inverse.
             mid.SetPosition({1, 2, 3});
         }},
        {"the middle is turned in the world",
         [&] {
             mid.SetRotation(EulerToQuat({0, -60, 0}));
         }},
        {"the middle changes parent, keeping its pose",
         [&] {
             // From here on the root is no longer above the leaf; changes to the other object must
             // reach it instead.
             mid.SetParent(&other, true);
         }},
        {"the new parent moves",
         [&] {
             other.SetLocalPosition({5, 5, 5});
         }},
        {"the middle changes parent, keeping its local pose",
         [&] {
             mid.SetParent(&root, false);
         }},
        {"the middle's scale changes",
         [&] {
             // A y scale doesn't move the leaf, whose local offset is along z. It shows in the
             // lossy scale and in the transformed point, whose y is -2.
             mid.SetLocalScale({1, 3, 1});
         }},
        {"the leaf leaves the hierarchy",
         [&] {
             leaf.SetParent(nullptr, true);
         }},
        {"the leaf rejoins it under the other root",
         [&] {
             // Takes its current local pose under the new parent, so its world pose jumps.
             leaf.SetParent(&other, false);
         }},
        {"the other root moves",
         [&] {
             other.SetLocalPosition({0, -2, 7});
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Fill every cached value at the leaf, then change something above it (or it).
        (void)leaf.GetPosition();
        (void)leaf.GetRotation();
        (void)leaf.GetLossyScale();
        (void)leaf.InverseTransformPoint({1, 1, 1});
        step.change();

        // Worked out after the change, from the local poses it left.
        ChainPose expected = PoseFromChain(leaf);
        // Column 3 of a glm matrix holds the translation.
        ExpectNear(leaf.GetPosition(), Vec3(expected.matrix[3]));
        EXPECT_NEAR(std::abs(glm::dot(leaf.GetRotation(), expected.rotation)), 1.0f, 1e-5f);
        ExpectNear(leaf.GetLossyScale(), expected.scale);
        ExpectNear(leaf.TransformPoint({1, -2, 3}), Vec3(expected.matrix * Vec4(1, -2, 3, 1)));
        ExpectNear(leaf.InverseTransformPoint(leaf.TransformPoint({2, 0, -1})), {2, 0, -1});
    }
}

TEST_F(ObjectTest, ParentingUnderADescendantIsRefused) {
    // The refused call reports through Assert, so a handler that does nothing stands in for that
    // one call. The old one is put back before the checks, so later asserts are reported as usual.
    Assert::Handler previous =
        Assert::SetHandler([](std::string_view, std::string_view, const char*, int) {});
    Object& a = Make("a");
    Object& b = Make("b", &a);
    // Would close a loop of a under b under a, and a walk up the parents would never end. Both
    // links must stay as they were.
    a.SetParent(&b);
    Assert::SetHandler(previous);
    EXPECT_EQ(a.GetParent(), nullptr);
    EXPECT_EQ(b.GetParent(), &a);
}

TEST_F(ObjectTest, ReservedRoomTakesChildrenWithoutMovingTheList) {
    Object& parent = Make("parent");
    Object& first = Make("first", &parent);
    // The number is the total room, counting the child already there, so two more fit.
    parent.ReserveChildren(3);
    // The address of the list's storage: it would change if adding a child made the list grow.
    // Children are added both ways, by creation under the parent and by SetParent.
    const Object* const* storage = parent.Children().data();
    Object& second = Make("second", &parent);
    Object& third = Make("third");
    third.SetParent(&parent);
    EXPECT_EQ(parent.Children().data(), storage);
    EXPECT_EQ(parent.Children(), (std::vector<Object*>{&first, &second, &third}));
    parent.ReserveChildren(1); // never fewer than it holds
    EXPECT_EQ(parent.ChildCount(), 3u);
}

TEST_F(ObjectTest, ActivityFollowsTheHierarchyAndFiresEnableHooks) {
    std::vector<std::string> journal;
    Object& parent = Make("parent");
    Object& child = Make("child", &parent);
    child.AddComponent<Support::HookRecorder>(journal, "c");
    // Drops the lines written while the component was added, so the lists below hold just the
    // changes made here.
    journal.clear();

    // Four changes, two hooks. Turning the parent off disables the child; the child's own flag
    // then changes nothing, and turning the parent on leaves it inactive. Only the last call makes
    // it active in the hierarchy again.
    parent.SetActive(false);
    EXPECT_TRUE(child.IsActiveSelf());
    EXPECT_FALSE(child.IsActiveInHierarchy());
    child.SetActive(false);
    parent.SetActive(true);
    child.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:disable", "c:enable"}));

    // Moving under an inactive parent disables, moving out enables again.
    Object& hidden = Make("hidden");
    hidden.SetActive(false);
    child.SetParent(&hidden);
    child.SetParent(&parent);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:disable", "c:enable", "c:disable", "c:enable"}));
}

TEST_F(ObjectTest, FindsComponentsInDescendants) {
    std::vector<std::string> journal;
    Object& root = Make("root");
    Object& child = Make("child", &root);
    Object& grandchild = Make("grandchild", &child);
    auto& recorder = grandchild.AddComponent<Support::HookRecorder>(journal, "g");

    // GetComponent looks at the object itself, not below it.
    EXPECT_EQ(root.GetComponent<Support::HookRecorder>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Support::HookRecorder>(), &recorder);
    // The grandchild's own flag stays on, but its inactive parent hides it from the search unless
    // inactive objects are asked for.
    child.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Support::HookRecorder>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Support::HookRecorder>(true), &recorder);
    // Searches by name still find the grandchild while its parent is inactive.
    EXPECT_EQ(root.FindDescendant("grandchild"), &grandchild);
    EXPECT_EQ(GetScene().Find("grandchild"), &grandchild);
}

} // namespace
