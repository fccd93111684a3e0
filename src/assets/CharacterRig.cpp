/*
 * Assembles a humanoid under a given character object from two constant tables, one of bones and
 * one of body parts, and separately describes the physics bodies of its ragdoll. A one-use builder
 * makes the bones first, then hangs meshes on them, fastens the accessory groups and eyes to the
 * head or hips, and adds the animator and the optional ragdoll last. The steps share a
 * name-to-bone map and the struct of pointers that is finally returned, so each step relies on
 * what earlier ones stored. Child order matters as well, because the head is later reached by
 * child indices and not by name.
 */
#include "assets/CharacterRig.h"

#include "assets/CharacterAssets.h"
#include "assets/CharacterClips.h"
#include "assets/CrowdClips.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Skeleton.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/graphics/LodChain.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/MeshRenderer.h"

#include <map>
#include <string>

namespace Project::Scripts {

using Platform::Object;
using Platform::Vec3;

namespace {

// One row of the skeleton table. Names double as lookup keys while building, so a parent must be
// spelled exactly as its own row's name.
struct BoneLayout {
    const char* name;
    const char* parent; // null: the armature
    Vec3 position;      // rest position in the parent's frame
};

// Knee and elbow hinges about the bone's x, in degrees from the straight limb: a knee bends with +x
// (the shin swings back), an elbow with -x (the forearm comes forward).
constexpr float KneeLower = 0.0f;
// These four limits feed only the ragdoll's hinges; nothing here holds the animation clips to
// them.
constexpr float KneeUpper = 150.0f;
constexpr float ElbowLower = -145.0f;
constexpr float ElbowUpper = 0.0f;

using R = CharacterRig;
using Slot = CharacterBody;

// Half the distance between the shoulder joints; the left side uses it negated, so both arms stay
// symmetric. HipX does the same for the legs.
constexpr float ShoulderX = 0.2f;
constexpr float PartRounding = 0.045f; // a rounded box part's edge radius, metres
constexpr float HipX = 0.1f;

// Parents first; each chain bone is its parent's first child, as the close-up path needs.
const BoneLayout Bones[R::BoneCount] = {
    {R::Hips, nullptr, {0.0f, 0.85f, 0.0f}},
    {R::Spine, R::Hips, {0.0f, 0.1f, 0.0f}},
    {R::Chest, R::Spine, {0.0f, 0.18f, 0.0f}},
    {R::Neck, R::Chest, {0.0f, 0.2f, 0.0f}},
    {R::Head, R::Neck, {0.0f, 0.06f, 0.0f}},
    {R::LeftUpperArm, R::Chest, {-ShoulderX, 0.15f, 0.0f}},
    {R::LeftLowerArm, R::LeftUpperArm, {0.0f, -0.25f, 0.0f}},
    {R::LeftHand, R::LeftLowerArm, {0.0f, -0.25f, 0.0f}},
    {R::RightUpperArm, R::Chest, {ShoulderX, 0.15f, 0.0f}},
    {R::RightLowerArm, R::RightUpperArm, {0.0f, -0.25f, 0.0f}},
    {R::RightHand, R::RightLowerArm, {0.0f, -0.25f, 0.0f}},
    {R::LeftUpperLeg, R::Hips, {-HipX, -0.05f, 0.0f}},
    {R::LeftLowerLeg, R::LeftUpperLeg, {0.0f, -0.38f, 0.0f}},
    {R::LeftFoot, R::LeftLowerLeg, {0.0f, -0.36f, 0.0f}},
    {R::RightUpperLeg, R::Hips, {HipX, -0.05f, 0.0f}},
    {R::RightLowerLeg, R::RightUpperLeg, {0.0f, -0.38f, 0.0f}},
    {R::RightFoot, R::RightLowerLeg, {0.0f, -0.36f, 0.0f}},
};

// The body table uses all of these but Cone, which is there for the skirt.
enum class Shape { Sphere, Capsule, Cylinder, Cone, RoundedBox };

// One visible piece of the body, placed in its bone's frame. The slot decides which of the body's
// materials it belongs to, and several parts may share a bone.
struct PartLayout {
    const char* bone;
    Shape shape;
    size_t slot;
    Vec3 position;
    Vec3 size; // metres: the part's extent (a rounded box's edges; a capsule's width, length, depth)
};

// Sizes and offsets must agree with the bone table. For example, the foot bone rests at 0.85 -
// 0.05 - 0.38 - 0.36 = 0.06, and its box, centred 0.02 lower and 0.08 high, puts the sole at
// height 0.
const PartLayout Parts[] = {
    {R::Hips, Shape::RoundedBox, Slot::PantsSlot, {0.0f, -0.01f, 0.0f}, {0.3f, 0.2f, 0.2f}},
    {R::Spine, Shape::RoundedBox, Slot::ShirtSlot, {0.0f, 0.08f, 0.0f}, {0.29f, 0.18f, 0.19f}},
    {R::Chest, Shape::RoundedBox, Slot::ShirtSlot, {0.0f, 0.08f, 0.0f}, {0.36f, 0.25f, 0.21f}},
    {R::Neck, Shape::Cylinder, Slot::SkinSlot, {0.0f, 0.03f, 0.0f}, {0.1f, 0.09f, 0.1f}},
    {R::Head, Shape::Sphere, Slot::SkinSlot, {0.0f, 0.17f, 0.0f}, {0.36f, 0.36f, 0.35f}},
    {R::Head, Shape::Sphere, Slot::SkinSlot, {0.0f, 0.15f, 0.175f}, {0.06f, 0.06f, 0.06f}}, // the nose
    {R::LeftUpperArm, Shape::Capsule, Slot::ShirtSlot, {0.0f, -0.12f, 0.0f}, {0.11f, 0.3f, 0.11f}},
    {R::LeftLowerArm, Shape::Capsule, Slot::SkinSlot, {0.0f, -0.12f, 0.0f}, {0.09f, 0.28f, 0.09f}},
    {R::LeftHand, Shape::Sphere, Slot::SkinSlot, {0.0f, -0.01f, 0.0f}, {0.1f, 0.11f, 0.1f}},
    {R::RightUpperArm, Shape::Capsule, Slot::ShirtSlot, {0.0f, -0.12f, 0.0f}, {0.11f, 0.3f, 0.11f}},
    {R::RightLowerArm, Shape::Capsule, Slot::SkinSlot, {0.0f, -0.12f, 0.0f}, {0.09f, 0.28f, 0.09f}},
    {R::RightHand, Shape::Sphere, Slot::SkinSlot, {0.0f, -0.01f, 0.0f}, {0.1f, 0.11f, 0.1f}},
    {R::LeftUpperLeg, Shape::Capsule, Slot::PantsSlot, {0.0f, -0.19f, 0.0f}, {0.15f, 0.44f, 0.15f}},
    {R::LeftLowerLeg, Shape::Capsule, Slot::PantsSlot, {0.0f, -0.18f, 0.0f}, {0.12f, 0.42f, 0.12f}},
    {R::LeftFoot, Shape::RoundedBox, Slot::ShoesSlot, {0.0f, -0.02f, 0.04f}, {0.11f, 0.08f, 0.22f}},
    {R::RightUpperLeg, Shape::Capsule, Slot::PantsSlot, {0.0f, -0.19f, 0.0f}, {0.15f, 0.44f, 0.15f}},
    {R::RightLowerLeg, Shape::Capsule, Slot::PantsSlot, {0.0f, -0.18f, 0.0f}, {0.12f, 0.42f, 0.12f}},
    {R::RightFoot, Shape::RoundedBox, Slot::ShoesSlot, {0.0f, -0.02f, 0.04f}, {0.11f, 0.08f, 0.22f}},
};

// Carries the state of a single build. It keeps a reference to the definition, not a copy, so it
// must not outlive the call that created it, and a second Build on the same builder would add a
// second set of objects.
class Builder {
public:
    Builder(Object& character, const CharacterRigDef& def)
        : _character(character), _engine(character.GetEngine()),
          _meshes(_engine.System<Platform::MeshFactory>()), _assets(_engine.System<CharacterAssets>()),
          _def(def) {}

    // The order is binding: the body component must exist before parts are added to it, the
    // skeleton component before its bones, and the bones before meshes, attachments and ragdoll
    // can refer to them.
    CharacterRigParts Build() {
        _parts.ballPos = &Child("BallPos", _character, 0);
        _parts.ballPos->SetLocalPosition(
            {CharacterRig::BallHoldX, CharacterRig::BallHoldY, CharacterRig::BallHoldZ});
        // Goes before the meshes are made, since BuildBodyParts and BuildAccessories register
        // their renderers with this component.
        BuildBody(Child("Body", _character, 1));
        Object& model = Child("Model", _character, 2);
        _parts.model = &model;
        _parts.skeleton = &model.AddComponent<Platform::Skeleton>();

        // Attachment groups first, the armature sixth.
        Object& glasses = Make("Glasses", model);
        Object& hair = Make("Hair", model);
        Object& hats = Make("Hats", model);
        Object& skirt = Make("Skirt", model);
        Object& eyes = Make("Eyes", model);
        // Creating it after the five groups gives it index 5, the second step of CloseUpPath.
        // Another group made before it would send that path astray.
        BuildSkeleton(Make("Armature", model));
        // Runs only once all bones exist, so the meshes come after the child bones and index 0
        // under a chain bone remains the next bone.
        BuildBodyParts();

        int head = _parts.skeleton->FindBone(CharacterRig::Head);
        int hips = _parts.skeleton->FindBone(CharacterRig::Hips);
        for (Object* group : {&glasses, &hair, &hats, &eyes}) {
            AttachAt(*group, head);
        }
        AttachAt(skirt, hips);
        BuildAccessories(glasses, hair, hats, skirt);
        BuildEyes(eyes);

        _parts.animator = &model.AddComponent<Platform::Animator>();
        // The fallback controller is one shared object, while the animator that plays it belongs
        // to this character.
        _parts.animator->SetController(_def.controller ? _def.controller : CharacterClips::Controller());
        // Without a ragdoll the returned pointer stays null, which callers have to check.
        if (_def.ragdoll) {
            _parts.ragdoll =
                &model.AddComponent<Platform::ActiveRagdoll>(CharacterRig::RagdollDef(_def.ragdollLayer));
            _parts.ragdoll->Build();
        }
        return _parts;
    }

private:
    Object& Make(const std::string& name, Object& parent) {
        return _engine.GetScene().CreateObject(name, &parent);
    }

    // Moves the new object to the given place, ahead of children the character may already have.
    // Build calls it with 0, 1, 2 in ascending order, so each insertion leaves the earlier ones
    // where they are: an existing child X ends up fourth.
    Object& Child(const std::string& name, Object& parent, size_t index) {
        Object& child = Make(name, parent);
        child.SetSiblingIndex(index);
        return child;
    }

    void BuildBody(Object& object) {
        _parts.body = &object.AddComponent<CharacterBody>();
        // Indexed by slot number, so this order must match the numbering of CharacterBody's slots.
        // It holds pointers to the definition's own shared pointers, which avoids copying them.
        const std::shared_ptr<Platform::Material>* given[CharacterBody::SlotCount] = {
            &_def.pants, &_def.shirt, &_def.skin, &_def.shoes};
        for (size_t slot = 0; slot < CharacterBody::SlotCount; ++slot) {
            _parts.body->SetSharedMaterial(*given[slot] ? *given[slot] : _assets.BodyDefault(slot), slot);
        }
    }

    void BuildSkeleton(Object& armature) {
        for (const BoneLayout& layout : Bones) {
            // A row placed before its parent's row makes at() throw std::out_of_range, because the
            // parent is not in the map yet.
            Object& parent = layout.parent ? *_bones.at(layout.parent) : armature;
            Object& bone = Make(layout.name, parent);
            bone.SetLocalPosition(layout.position);
            _bones[layout.name] = &bone;
            // Bones are registered in table order, parents before children.
            _parts.skeleton->AddBone(bone);
        }
        _parts.racketHand = _bones.at(CharacterRig::RightHand);
        _parts.spine = _bones.at(CharacterRig::Spine);
        _parts.head = _bones.at(CharacterRig::Head);
    }

    // For callers that have no use for the coarser meshes, such as the skirt.
    std::shared_ptr<const Platform::Mesh> MeshOf(Shape shape, Vec3 size, Vec3& scale) {
        std::shared_ptr<const Platform::LodChain> unused;
        return MeshOf(shape, size, scale, unused);
    }

    // The part's mesh, its scale, and the coarser meshes it may be drawn with when small on screen.
    std::shared_ptr<const Platform::Mesh> MeshOf(Shape shape, Vec3 size, Vec3& scale,
                                                 std::shared_ptr<const Platform::LodChain>& lods) {
        // Default for shapes whose shared mesh is one unit across, where the extent is itself the
        // scale. The cases below override it where that does not hold.
        scale = size;
        lods = nullptr;
        switch (shape) {
        case Shape::Sphere:
            lods = _meshes.SphereLods();
            return _meshes.Sphere();
        case Shape::Capsule:
            // The shared capsule is two units tall, so the length is halved: an upper arm of 0.11
            // by 0.3 by 0.11 gets the scale 0.11, 0.15, 0.11. The cylinder works alike.
            scale = {size.x, size.y * 0.5f, size.z};
            lods = _meshes.CapsuleLods();
            return _meshes.Capsule();
        case Shape::Cylinder:
            scale = {size.x, size.y * 0.5f, size.z};
            lods = _meshes.CylinderLods();
            return _meshes.Cylinder();
        case Shape::Cone:
            // Leaves the coarser meshes null, so a cone is always drawn with its one mesh.
            return _meshes.Cone();
        case Shape::RoundedBox:
            // This mesh is made at its final size, hence scale one. Stretching a unit box instead
            // would stretch its rounded edges too and make the radius differ by axis.
            scale = Vec3(1.0f);
            lods = _meshes.RoundedBoxLods(size, PartRounding);
            return _meshes.RoundedBox(size, PartRounding);
        }
        // Reached only by a value outside the enum; the scale is then still the full size.
        return _meshes.Box();
    }

    // Sets no material. The caller must either set one or hand the renderer to the body under a
    // slot.
    Platform::MeshRenderer& AddRenderer(Object& parent, const std::string& name,
                                        std::shared_ptr<const Platform::Mesh> mesh, Vec3 position,
                                        Vec3 scale) {
        Object& object = Make(name, parent);
        object.SetLocalPosition(position);
        object.SetLocalScale(scale);
        auto& renderer = object.AddComponent<Platform::MeshRenderer>();
        renderer.mesh = std::move(mesh);
        return renderer;
    }

    void BuildBodyParts() {
        for (const PartLayout& part : Parts) {
            Object& bone = *_bones.at(part.bone);
            Vec3 scale;
            std::shared_ptr<const Platform::LodChain> lods;
            auto mesh = MeshOf(part.shape, part.size, scale, lods);
            // The name comes from the bone alone, so the head and the nose are both "HeadMesh"; a
            // search by that name cannot tell them apart.
            auto& renderer =
                AddRenderer(bone, std::string(part.bone) + "Mesh", std::move(mesh), part.position, scale);
            renderer.lods = std::move(lods);
            _parts.body->AddPart(renderer, part.slot);
        }
        // The blob shadow follows the pelvis.
        if (Object* hipsMesh =
                _bones.at(CharacterRig::Hips)->FindChild(std::string(CharacterRig::Hips) + "Mesh")) {
            // The hips have a single part in the table, so the name found is unambiguous, and
            // AddRenderer has given that object its renderer.
            auto* renderer = hipsMesh->GetComponent<Platform::MeshRenderer>();
            renderer->castsBlobShadow = true;
            renderer->blobShadowRadius = 0.35f;
        }
    }

    // A group that follows a bone: placed on the bone, so that its children are in the bone's frame.
    void AttachAt(Object& group, int bone) {
        // The group is a child of the model, so a pose in the model's frame can serve directly as
        // its local one. No animator exists yet, so this is the rest pose: the head stands at 0.85
        // + 0.1 + 0.18 + 0.2 + 0.06 = 1.39.
        Platform::BonePose pose = _parts.skeleton->ModelPose(bone);
        group.SetLocalPosition(pose.position);
        group.SetLocalRotation(pose.rotation);
        _parts.skeleton->Attach(group, bone);
    }

    // Makes all styles up front and hides those not worn, so changing looks later means switching
    // objects on and off, with nothing to build.
    void BuildAccessories(Object& glasses, Object& hair, Object& hats, Object& skirt) {
        _parts.glasses = &glasses;
        AddRenderer(glasses, "GlassesMesh", _assets.Glasses(), Vec3(0.0f), Vec3(1.0f))
            .SetSharedMaterial(_assets.GlassesMaterial());
        glasses.SetActive(false);

        // One material serves all hair styles, so a change to it shows whichever style is active.
        // Hats are treated the same way.
        auto hairMaterial = _def.hair ? _def.hair : _assets.HairDefault();
        for (int style = 0; style < CharacterRig::HairStyles; ++style) {
            auto& renderer = AddRenderer(hair, "Hair" + std::to_string(style), _assets.Hair(style),
                                         Vec3(0.0f), Vec3(1.0f));
            renderer.SetSharedMaterial(hairMaterial);
            renderer.lods = _assets.HairLods(style);
            // Style 0 starts visible. Both vectors are filled in step, so a style number indexes
            // the object and its renderer alike.
            renderer.GetObject().SetActive(style == 0);
            _parts.hair.push_back(&renderer.GetObject());
            _parts.hairRenderers.push_back(&renderer);
        }
        auto hatMaterial = _def.hat ? _def.hat : _assets.HatDefault();
        for (int style = 0; style < CharacterRig::HatStyles; ++style) {
            auto& renderer =
                AddRenderer(hats, "Hat" + std::to_string(style), _assets.Hat(style), Vec3(0.0f), Vec3(1.0f));
            renderer.SetSharedMaterial(hatMaterial);
            renderer.lods = _assets.HatLods(style);
            // Unlike hair, no hat is worn at first.
            renderer.GetObject().SetActive(false);
            _parts.hats.push_back(&renderer.GetObject());
            _parts.hatRenderers.push_back(&renderer);
        }

        _parts.skirt = &skirt;
        Vec3 scale;
        // The skirt shares the pants' slot, so the two take the same material. Its offset is in
        // the hips' frame, because the group was attached there.
        auto cone = MeshOf(Shape::Cone, {0.48f, 0.34f, 0.4f}, scale);
        _parts.body->AddPart(AddRenderer(skirt, "SkirtMesh", std::move(cone), {0.0f, -0.1f, 0.0f}, scale),
                             CharacterBody::PantsSlot);
        skirt.SetActive(false);
    }

    // The eyes get a skeleton and animator of their own, so blinking runs beside whatever the
    // body's controller plays.
    void BuildEyes(Object& eyes) {
        auto& skeleton = eyes.AddComponent<Platform::Skeleton>();
        for (float side : {-1.0f, 1.0f}) {
            Object& eye = Make(side < 0.0f ? CharacterRig::LeftEye : CharacterRig::RightEye, eyes);
            // In the head's frame. At this x and y the head's ellipsoid, centred at 0.17, has its
            // front surface at about z = 0.159, so an eye centred at 0.16 is half sunk in the
            // face.
            eye.SetLocalPosition({side * 0.068f, 0.2f, 0.16f});
            skeleton.AddBone(eye);
            auto& renderer =
                AddRenderer(eye, eye.name + "Mesh", _meshes.Sphere(), Vec3(0.0f), {0.05f, 0.07f, 0.035f});
            renderer.SetSharedMaterial(_assets.EyeMaterial());
            renderer.lods = _meshes.SphereLods();
        }
        _parts.eyes = &eyes.AddComponent<Platform::Animator>();
        _parts.eyes->SetController(CrowdClips::BlinkController());
        // A blink only shows: a run nobody watches skips it, the playing characters' too.
        _parts.eyes->cullingMode = Platform::AnimatorCullingMode::CullCompletely;
    }

    Object& _character;
    // Must stay declared before _meshes and _assets: members are initialised in declaration order,
    // and both are fetched through the engine.
    Platform::Engine& _engine;
    Platform::MeshFactory& _meshes;
    CharacterAssets& _assets;
    const CharacterRigDef& _def;
    CharacterRigParts _parts;
    // Filled by BuildSkeleton and read by later steps. The pointers only refer to objects made
    // through the scene.
    std::map<std::string, Object*, std::less<>> _bones;
};

Platform::RagdollShapeDef CapsuleShape(float radius, float height, Vec3 center,
                                       Platform::CapsuleAxis axis = Platform::CapsuleAxis::Y) {
    Platform::RagdollShapeDef shape;
    shape.shape = Platform::RagdollShape::Capsule;
    shape.radius = radius;
    shape.height = height;
    shape.axis = axis;
    shape.center = center;
    return shape;
}

// A limb or the torso: one capsule along the bone.
Platform::RagdollBodyDef Capsule(const char* bone, const char* parent, float radius, float height,
                                 float centerY, float mass) {
    // The joint is left at its default, so the caller has to set it before adding the body to the
    // definition.
    Platform::RagdollBodyDef body;
    body.bone = bone;
    body.parent = parent;
    body.shapes.push_back(CapsuleShape(radius, height, {0.0f, centerY, 0.0f}));
    body.mass = mass;
    return body;
}

// A ball-like joint for the spine, neck, shoulders and hips. The axis is the direction in which
// the bone extends at rest, up for torso and head and down for limbs, and twist is measured about
// it.
Platform::JointDef Cone(Vec3 axis, float swing1, float swing2, float twist) {
    Platform::JointDef joint;
    joint.kind = Platform::JointKind::ConeTwist;
    joint.axis = axis;
    joint.swingSpan1 = swing1;
    joint.swingSpan2 = swing2;
    joint.twistSpan = twist;
    return joint;
}

// Turns about x only, with zero as the straight limb, so the sign of the range decides which way a
// knee or elbow can fold.
Platform::JointDef Hinge(float lower, float upper) {
    Platform::JointDef joint;
    joint.kind = Platform::JointKind::Hinge;
    joint.axis = {1.0f, 0.0f, 0.0f};
    joint.lowerAngle = lower;
    joint.upperAngle = upper;
    return joint;
}

} // namespace

// The builder is gone when this returns; the pointers in the result refer to scene objects and
// components, not to anything it held.
CharacterRigParts CharacterRig::Build(Object& character, const CharacterRigDef& def) {
    return Builder(character, def).Build();
}

// Lists parents before children and gives 11 of the 17 bones a body; chest, neck, hands and feet
// have none. A parent here must itself have a body, so head and arms join to the spine, not to the
// neck or chest. The masses add up to 60: 29 for the trunk and head, 9 for the arms, 22 for the
// legs.
Platform::ActiveRagdollDef CharacterRig::RagdollDef(int layer) {
    Platform::ActiveRagdollDef def;
    def.layer = layer;
    def.selfCollision = false; // arms hang against the torso and hands against the thighs

    // The root of the ragdoll: it has no parent and no joint.
    Platform::RagdollBodyDef pelvis;
    pelvis.bone = Hips;
    Platform::RagdollShapeDef box;
    box.shape = Platform::RagdollShape::Box;
    box.size = {0.28f, 0.18f, 0.18f};
    pelvis.shapes.push_back(box);
    pelvis.mass = 10.0f;
    def.bodies.push_back(pelvis);

    // The torso is the thickest part every way it can lie, shoulders included, so that a body on
    // the ground always touches it with its spine's body: that contact is the landing.
    Platform::RagdollBodyDef torso;
    torso.bone = Spine;
    torso.parent = Hips;
    Platform::RagdollShapeDef chest;
    chest.shape = Platform::RagdollShape::Box;
    // In the spine's frame this box runs from -0.03 to 0.43, so it covers the chest bone, 0.18 up,
    // as well.
    chest.size = {0.34f, 0.46f, 0.24f};
    chest.center = {0.0f, 0.2f, 0.0f};
    torso.shapes.push_back(chest);
    // Lies across the body at the shoulder line, 0.33 being the chest's 0.18 plus the arm's 0.15.
    // It reaches to 0.3 on each side, beyond the box's 0.17.
    torso.shapes.push_back(CapsuleShape(0.08f, 0.6f, {0.0f, 0.33f, 0.0f}, Platform::CapsuleAxis::X));
    torso.mass = 14.0f;
    torso.joint = Cone({0.0f, 1.0f, 0.0f}, 30.0f, 30.0f, 20.0f);
    def.bodies.push_back(torso);

    Platform::RagdollBodyDef head;
    head.bone = Head;
    head.parent = Spine;
    Platform::RagdollShapeDef sphere;
    sphere.shape = Platform::RagdollShape::Sphere;
    // Smaller than the visible head, whose radius is about 0.18, though centred at the same
    // height, to keep the head thinner than the torso.
    sphere.radius = 0.14f;
    sphere.center = {0.0f, 0.17f, 0.0f};
    head.shapes.push_back(sphere);
    head.mass = 5.0f;
    head.joint = Cone({0.0f, 1.0f, 0.0f}, 40.0f, 40.0f, 50.0f);
    def.bodies.push_back(head);

    for (bool left : {true, false}) {
        // The centre, -0.125, is midway along the 0.25 from shoulder to elbow.
        Platform::RagdollBodyDef upperArm =
            Capsule(left ? LeftUpperArm : RightUpperArm, Spine, 0.055f, 0.3f, -0.125f, 2.5f);
        // Very wide swings, since the arms must be able to go overhead.
        upperArm.joint = Cone({0.0f, -1.0f, 0.0f}, 170.0f, 170.0f, 70.0f);
        def.bodies.push_back(upperArm);
        // Reaches 0.32 below the elbow, past the wrist at 0.25, and so stands in for the hand,
        // which has no body.
        Platform::RagdollBodyDef lowerArm =
            Capsule(left ? LeftLowerArm : RightLowerArm, left ? LeftUpperArm : RightUpperArm, 0.05f, 0.34f,
                    -0.15f, 2.0f);
        lowerArm.joint = Hinge(ElbowLower, ElbowUpper);
        def.bodies.push_back(lowerArm);
    }
    for (bool left : {true, false}) {
        Platform::RagdollBodyDef upperLeg =
            Capsule(left ? LeftUpperLeg : RightUpperLeg, Hips, 0.075f, 0.42f, -0.19f, 7.0f);
        // Much narrower than the shoulder, with the two swing directions limited differently.
        upperLeg.joint = Cone({0.0f, -1.0f, 0.0f}, 70.0f, 50.0f, 20.0f);
        def.bodies.push_back(upperLeg);
        // Extends to 0.41 below the knee, past the ankle at 0.36, in place of a foot body.
        Platform::RagdollBodyDef lowerLeg =
            Capsule(left ? LeftLowerLeg : RightLowerLeg, left ? LeftUpperLeg : RightUpperLeg, 0.065f, 0.42f,
                    -0.2f, 4.0f);
        lowerLeg.joint = Hinge(KneeLower, KneeUpper);
        def.bodies.push_back(lowerLeg);
    }
    return def;
}

// An empty path returns the starting object itself. CloseUpPath goes through the model and
// armature, then hips, spine, chest and neck to the head.
Object* CharacterRig::FollowPath(Object& from, std::span<const size_t> path) {
    Object* at = &from;
    for (size_t index : path) {
        // An index equal to the child count is already outside. The null test covers a child that
        // could not be fetched on the previous step.
        if (!at || index >= at->ChildCount()) {
            return nullptr;
        }
        at = at->GetChild(index);
    }
    return at;
}

} // namespace Project::Scripts
