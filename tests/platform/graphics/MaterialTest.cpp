/*
 * Checks how materials are looked up by name, shared between renderers and copied for a single
 * one, and how a renderer's bounds follow its object. The comparisons are mainly between pointers,
 * which tells a shared material from a copy with equal values. SetSharedMaterial puts the given
 * material itself in a slot, while GetMaterial and GetMaterials replace what the slot holds with
 * an instance belonging to that renderer.
 */
#include "platform/graphics/Material.h"

#include "platform/graphics/MaterialLibrary.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/MeshRenderer.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

class MaterialTest : public Support::EngineFixture {
protected:
    MaterialLibrary& Library() { return engine.System<MaterialLibrary>(); }
};

TEST_F(MaterialTest, LibraryLoadsByNameAndOutlivesTheScene) {
    EXPECT_EQ(Library().Load("CourtPlayerMat"), nullptr);
    auto court = Library().Create("CourtPlayerMat", {1, 0, 0, 1});
    // Loading an empty scene swaps out the current one, so the lookup that follows shows that a
    // library entry does not depend on the scene it was created in.
    engine.RegisterScene("Empty", [](Engine&) {});
    engine.LoadSceneNow("Empty");
    EXPECT_EQ(Library().Load("CourtPlayerMat"), court);

    // A second registration under the name takes its place.
    auto replacement = std::make_shared<Material>("CourtPlayerMat", Vec4(0, 0, 1, 1));
    Library().Register(replacement);
    EXPECT_EQ(Library().Load("CourtPlayerMat"), replacement);
    EXPECT_EQ(Library().Count(), 1u);
}

TEST_F(MaterialTest, ASharedMaterialShowsOnEveryRendererUntilOneTakesItsOwn) {
    auto court = Library().Create("CourtOpponentMat", {1, 1, 1, 1});
    auto& left = Make("left").AddComponent<MeshRenderer>();
    auto& right = Make("right").AddComponent<MeshRenderer>();
    left.SetSharedMaterial(court);
    right.SetSharedMaterial(court);

    court->color = {0, 1, 0, 1};
    EXPECT_EQ(left.MaterialForSubMesh(0)->color, Vec4(0, 1, 0, 1));
    EXPECT_EQ(right.MaterialForSubMesh(0)->color, Vec4(0, 1, 0, 1));

    // The reference points at the instance held in the slot, so the test stops using it once the
    // slot is given the shared material again.
    Material& own = left.GetMaterial();
    own.color = {1, 0, 0, 1};
    EXPECT_TRUE(left.IsInstanced(0));
    EXPECT_EQ(&left.GetMaterial(), &own) << "the instance is made once";
    EXPECT_EQ(left.SharedMaterial().get(), &own) << "the slot now draws with the instance";
    EXPECT_EQ(court->color, Vec4(0, 1, 0, 1)) << "the shared material is untouched";
    EXPECT_EQ(right.MaterialForSubMesh(0), court.get());
    EXPECT_EQ(own.name, "CourtOpponentMat (Instance)");

    // Giving the slot a shared material again drops the instance.
    left.SetSharedMaterial(court);
    EXPECT_FALSE(left.IsInstanced(0));
    EXPECT_EQ(left.MaterialForSubMesh(0), court.get());
}

TEST_F(MaterialTest, SlotsServeSubMeshesInOrderAndTheLastServesTheRest) {
    auto pants = Library().Create("pants", Vec4(1));
    auto shirt = Library().Create("shirt", Vec4(1));
    auto& body = Make("body").AddComponent<MeshRenderer>();
    EXPECT_EQ(body.MaterialForSubMesh(0), nullptr);
    body.SetSharedMaterials({pants, shirt});
    EXPECT_EQ(body.MaterialForSubMesh(0), pants.get());
    EXPECT_EQ(body.MaterialForSubMesh(1), shirt.get());
    // With two slots, sub-mesh 5 is past the end and gets slot 1, the last one.
    EXPECT_EQ(body.MaterialForSubMesh(5), shirt.get());

    // Instances of every slot, each its own copy.
    std::vector<std::shared_ptr<Material>> own = body.GetMaterials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], pants);
    EXPECT_NE(own[1], shirt);
    EXPECT_TRUE(body.IsInstanced(0) && body.IsInstanced(1));

    // A slot past the end is made on demand, with a plain material.
    Material& extra = body.GetMaterial(3);
    // Asking for slot 3 when there were two grows the list to four. Slot 3 gets a white material,
    // while slot 2, which was only passed over, stays null.
    EXPECT_EQ(body.MaterialCount(), 4u);
    EXPECT_EQ(extra.color, Vec4(1.0f));
    EXPECT_EQ(body.SharedMaterial(2), nullptr);
}

TEST_F(MaterialTest, WorldBoundsFollowTheObject) {
    Object& box = Make("box");
    box.SetLocalPosition({1, 2, 3});
    box.SetLocalScale({2, 4, 6});
    auto& renderer = box.AddComponent<MeshRenderer>();
    renderer.mesh = engine.System<MeshFactory>().Box();
    Bounds bounds = renderer.WorldBounds();
    // The unit box reaches 0.5 from its middle, so a scale of 2 at x = 1 gives 1 - 1 = 0. On y it
    // is 2 + 2 = 4, and the depth on z is the scale itself, 6.
    EXPECT_NEAR(bounds.min.x, 0.0f, 1e-5f);
    EXPECT_NEAR(bounds.max.y, 4.0f, 1e-5f);
    EXPECT_NEAR(bounds.Size().z, 6.0f, 1e-5f);
}

} // namespace
