/*
 * Runs Bullet in step with the engine's objects and answers ray casts against the result. A step
 * pushes changed scales, layers and poses into Bullet, refreshes the joints, simulates, writes the
 * moving bodies back and gathers the contacts, which OnDispatchContacts hands out afterwards.
 * Colliders and bodies put themselves on change lists in WorldState, and the sync empties those
 * lists in a fixed order. WorldState holds plain pointers to bodies, colliders, joints and
 * constraints, so each has to be unregistered or forgotten before it dies.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/TouchConstraint.h"
#include "platform/physics/bullet/BodyState.h"
#include "platform/physics/bullet/ColliderShape.h"
#include "platform/physics/bullet/DebugLineDrawer.h"
#include "platform/physics/bullet/MaterialCombiner.h"
#include "platform/physics/bullet/PhysicsAllocator.h"
#include "platform/physics/bullet/PhysicsLink.h"
#include "platform/physics/bullet/WorldState.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Platform {

namespace {

// Far enough for any court; Bullet's ray test wants an end point.
constexpr float LongestRay = 1.0e5f;

// Keeps the nearest hit, as its base does, and also which child of a compound was hit, so that
// Raycast can name the collider and not just the body.
class RayQuery final : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayQuery(const btVector3& from, const btVector3& to, uint32_t layerMask, TriggerQuery triggers)
        : ClosestRayResultCallback(from, to), _layerMask(layerMask),
          _ignoreTriggers(triggers == TriggerQuery::Ignore) {}

    // Replaces Bullet's two-way filter: the object's group is tested against the ray's mask and
    // the object's own mask is ignored. An object on layer 3 has group 8, so a mask of 6 (layers 1
    // and 2) turns it down.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & _layerMask) == 0) {
            return false;
        }
        // Whole objects are judged here, before their children: a trigger collider in a body that
        // counts as solid is still reported under Ignore.
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return !(_ignoreTriggers && !object->hasContactResponse());
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // Every call is nearer than the last; compounds name their child through the shape info.
        part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        // The base lowers m_closestHitFraction to this hit, which is what makes Bullet drop
        // farther ones.
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    int part = -1;

private:
    uint32_t _layerMask;
    bool _ignoreTriggers;
};

bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The broadphase offers one query's layers only, for as long as the query runs.
class NarrowedRays {
public:
    NarrowedRays(LayeredBroadphase& broadphase, uint32_t layerMask) : _broadphase(&broadphase) {
        broadphase.NarrowRays(layerMask);
    }
    // Restored in the destructor, so that no way out of a query leaves the next one with the wrong
    // layers.
    ~NarrowedRays() { _broadphase->NarrowRays(LayeredBroadphase::AllGroups); }
    // A copy would widen the layers again when it died, while the first one's query might still be
    // running.
    NarrowedRays(const NarrowedRays&) = delete;
    NarrowedRays& operator=(const NarrowedRays&) = delete;

private:
    LayeredBroadphase* _broadphase;
};

} // namespace

// The comma operator runs Install before WorldState, and the Bullet objects in it, are made.
PhysicsWorld::PhysicsWorld(Engine& engine)
    : _engine(&engine), _state((PhysicsAllocator::Install(), std::make_unique<WorldState>())) {
    MaterialCombiner::Install();
    // Bit b of entry a says that layers a and b collide. SetLayersCollide writes both halves, so
    // the table stays symmetric.
    std::fill(std::begin(_layerMasks), std::end(_layerMasks), AllLayers);
    DynamicsWorld& world = _state->world;
    world.setGravity(ToBullet(_gravity));
    world.getSolverInfo().m_numIterations = DefaultSolverIterations;
    // Static colliders refresh their bounds themselves when their objects move.
    world.setForceUpdateAllAabbs(false);
    // Fast bodies meet walls through speculative contacts, which would otherwise never bounce.
    world.setApplySpeculativeContactRestitution(true);
    _state->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&_state->filter);
    _state->broadphase.SetListLimit(static_cast<size_t>(DefaultDirectRayLimit));
    _state->contacts.Reserve(256);
    // Room up front keeps these lists from allocating during play; a bigger scene just makes them
    // grow.
    _state->bodies.reserve(128);
    _state->colliders.reserve(128);
    _state->staticColliders.reserve(64);
    _state->writeOrder.reserve(128);
    // Every collider and body listed a few times over in one step, as the step's own writes do.
    _state->changedColliders.reserve(512);
    _state->changedBodies.reserve(512);
    _state->colliderScratch.reserve(256);
    _state->toldScratch.reserve(256);
    _state->bodyScratch.reserve(256);
    _state->frameLines.reserve(256);
}

// Defined here because unique_ptr needs the complete WorldState to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(Vec3 gravity) {
    _gravity = gravity;
    _state->world.setGravity(ToBullet(gravity));
    // Bullet only tells the bodies that are awake.
    for (RigidBody* body : _state->bodies) {
        // Sleeping bodies get the new value too but are not woken, so one at rest stays put until
        // something else activates it.
        body->_state->body->setGravity(body->_def.useGravity ? ToBullet(gravity) : btVector3(0, 0, 0));
    }
}

int PhysicsWorld::GetSolverIterations() const {
    return _state->world.getSolverInfo().m_numIterations;
}

void PhysicsWorld::SetSolverIterations(int iterations) {
    PLATFORM_ASSERT(iterations > 0, "the solver needs at least one iteration");
    _state->world.getSolverInfo().m_numIterations = std::max(iterations, 1);
}

int PhysicsWorld::GetDirectRayLimit() const {
    return static_cast<int>(_state->broadphase.GetListLimit());
}

void PhysicsWorld::SetDirectRayLimit(int objects) {
    PLATFORM_ASSERT(objects >= 0, "the direct ray limit is a number of objects");
    // Clamped before the cast: a negative number would turn into a huge unsigned limit.
    _state->broadphase.SetListLimit(static_cast<size_t>(std::max(objects, 0)));
}

void PhysicsWorld::SetLayersCollide(int layerA, int layerB, bool collide) {
    PLATFORM_ASSERT(layerA >= 0 && layerA < LayerCount && layerB >= 0 && layerB < LayerCount,
                    "physics layers are 0..31");
    if (layerA < 0 || layerA >= LayerCount || layerB < 0 || layerB >= LayerCount) {
        return;
    }
    // The old masks show which layers really changed. Switching off the pair 2 and 5 alters just
    // those two entries, so objects on other layers keep their pairs, and repeating a setting
    // disturbs nothing.
    uint32_t before[LayerCount];
    std::copy(std::begin(_layerMasks), std::end(_layerMasks), before);
    if (collide) {
        _layerMasks[layerA] |= LayerBit(layerB);
        _layerMasks[layerB] |= LayerBit(layerA);
    } else {
        _layerMasks[layerA] &= ~LayerBit(layerB);
        _layerMasks[layerB] &= ~LayerBit(layerA);
    }
    // Pairs that exist are only filtered again when their objects re-enter the broadphase.
    for (Collider* collider : _state->staticColliders) {
        int layer = collider->Shape().layer;
        if (layer >= 0 && before[layer] != _layerMasks[layer]) {
            // RefilterStatic leaves staticColliders as it is, so the loop may go on over it.
            collider->RefilterStatic();
        }
    }
    for (RigidBody* body : _state->bodies) {
        int layer = body->_state->layer;
        if (layer >= 0 && before[layer] != _layerMasks[layer]) {
            // Rebuild does not touch the list of bodies, though it takes the body's joints out
            // until the next RefreshJoints.
            body->Rebuild();
        }
    }
}

int PhysicsWorld::LayerOf(const Object& object) const {
    const int layer = object.layer;
    PLATFORM_ASSERT(layer >= 0 && layer < LayerCount, "an object's layer must be 0..31");
    // Callers shift by the result and index the masks with it, so it has to be in range: 40
    // becomes 31 and -2 becomes 0.
    return std::clamp(layer, 0, LayerCount - 1);
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= LayerCount || layerB < 0 || layerB >= LayerCount) {
        return false;
    }
    return (_layerMasks[layerA] & LayerBit(layerB)) != 0;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                           RaycastHit* hit, TriggerQuery triggers) const {
    float length = glm::length(direction);
    PLATFORM_ASSERT(IsFinite(origin) && IsFinite(direction) && length > 0.0f,
                    "Raycast needs a finite origin and a non-zero direction");
    PLATFORM_ASSERT(maxDistance > 0.0f, "Raycast needs a positive length");
    // Written as negated comparisons so that a NaN length or distance is refused as well.
    if (!IsFinite(origin) || !IsFinite(direction) || !(length > 0.0f) || !(maxDistance > 0.0f)) {
        return false;
    }
    // Turns an infinite maxDistance into a finite end point; a longer finite one is cut to the
    // same reach.
    float distance = std::min(maxDistance, LongestRay);
    Vec3 unit = direction / length;
    btVector3 from = ToBullet(origin);
    btVector3 to = ToBullet(origin + unit * distance);
    RayQuery query(from, to, layerMask, triggers);
    {
        // The query turns down every other layer, which lets the broadphase leave those out.
        NarrowedRays narrowed(_state->broadphase, layerMask);
        _state->world.rayTest(from, to, query);
    }
    if (!query.hasHit()) {
        return false;
    }
    // For a compound the part index picks the collider within the body; a hit that leads to no
    // collider counts as a miss.
    Collider* collider = ColliderOf(*query.m_collisionObject, query.part);
    if (!collider) {
        return false;
    }
    // A caller may pass null to ask just whether something is there. On a miss the struct is left
    // untouched.
    if (hit) {
        hit->collider = collider;
        hit->object = &collider->GetObject();
        hit->point = FromBullet(query.m_hitPointWorld);
        hit->normal = FromBullet(query.m_hitNormalWorld);
        // The fraction is of the capped length, not of maxDistance: with an infinite ray, a
        // fraction of 0.0001 means 10 units.
        hit->distance = query.m_closestHitFraction * distance;
    }
    return true;
}

void PhysicsWorld::AddDebugLine(Vec3 from, Vec3 to, Vec3 color) {
    if (_linesKept) {
        _state->frameLines.push_back({from, to, color});
    }
}

void PhysicsWorld::CollectDebugLines(std::vector<DebugLine>& out) {
    DebugLineDrawer drawer(out);
    _state->world.setDebugDrawer(&drawer);
    _state->world.debugDrawWorld();
    // The drawer lives on this stack frame, so Bullet must let go of it before the function
    // returns.
    _state->world.setDebugDrawer(nullptr);
    out.insert(out.end(), _state->frameLines.begin(), _state->frameLines.end());
}

const PhysicsWorld::SyncCounts& PhysicsWorld::GetSyncCounts() const {
    return _state->counts;
}

size_t PhysicsWorld::BodyCount() const {
    return _state->bodies.size();
}

size_t PhysicsWorld::ColliderCount() const {
    // The list also holds colliders that are out of the simulation, such as those at zero scale,
    // so its size would be too high.
    return static_cast<size_t>(std::count_if(_state->colliders.begin(), _state->colliders.end(),
                                             [](const Collider* c) { return c->IsInWorld(); }));
}

void PhysicsWorld::OnInput() {
    _state->frameLines.clear();
}

void PhysicsWorld::OnPhysicsStep(float fixedDeltaTime) {
    const auto start = std::chrono::steady_clock::now();
    SyncBeforeStep();
    // After the sync, because a body rebuilt there has taken its joints out; here they can come
    // back before the simulation runs.
    RefreshJoints();
    // With zero substeps Bullet advances by the whole time given instead of saving it up for ticks
    // of its own length.
    _state->world.stepSimulation(fixedDeltaTime, 0);
    WriteAfterStep();
    _state->contacts.Gather(_state->dispatcher, _state->world.PredictiveManifolds());
    // Contact handlers run in OnDispatchContacts, so their time is not counted.
    _steppingSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void PhysicsWorld::OnDispatchContacts() {
    _state->contacts.Dispatch(_engine->GetScene());
}

void PhysicsWorld::OnConstrain() {
    std::vector<TouchConstraint*>& constraints = _state->constraints;
    // By index, with the size read anew each turn: a constraint registered during Apply may move
    // the vector's storage, and it still gets its turn in this pass.
    for (size_t i = 0; i < constraints.size(); ++i) {
        if (constraints[i]->IsActiveAndEnabled()) {
            constraints[i]->Apply();
        }
    }
}

void PhysicsWorld::OnSceneUnloading() {
    // Contacts gathered but not yet handed out could name objects of the scene that is going away.
    _state->contacts.Clear();
    _state->frameLines.clear();
}

void PhysicsWorld::SyncBeforeStep() {
    // Only what changed is looked at, in the order of the world's lists: Bullet is told the same
    // things in the same order as by a walk of everything, so a run steps exactly as it would.
    WorldState& state = *_state;
    std::vector<Collider*>& colliders = state.colliderScratch;
    colliders.clear();
    // By index: taking the last one off shortens the list.
    for (size_t i = 0; i < state.changedColliders.size(); ++i) {
        ChangeWatch* watch = state.changedColliders[i];
        // A watch can stand in the list more than once. Its first visit unlists it, so later
        // entries are passed over, as are those unlisted since they were added.
        if (watch->IsListed()) {
            watch->Unlist();
            colliders.push_back(static_cast<ColliderShape::Watch*>(watch)->collider);
        }
    }
    state.changedColliders.clear();
    std::sort(colliders.begin(), colliders.end(),
              [](const Collider* a, const Collider* b) { return a->_shape->order < b->_shape->order; });
    // Bodies and the static list may change here, not the colliders looked at.
    std::vector<Collider*>& told = state.toldScratch;
    told.clear();
    for (Collider* collider : colliders) {
        ++state.counts.collidersLooked;
        if (collider->CheckScaleAndLayer()) {
            told.push_back(collider);
        }
    }
    // Asked after the first pass, which can change who is static. A collider in a body drops out
    // here, since the body carries its pose.
    std::erase_if(colliders, [](const Collider* c) { return !c->_shape->staticInWorld; });
    std::sort(colliders.begin(), colliders.end(), [](const Collider* a, const Collider* b) {
        return a->_shape->staticOrder < b->_shape->staticOrder;
    });
    for (Collider* collider : colliders) {
        // SyncStatic stands first so that it runs even for a collider already told. One whose
        // scale and position both changed then counts as a single push.
        if (collider->SyncStatic() && std::find(told.begin(), told.end(), collider) == told.end()) {
            told.push_back(collider);
        }
    }
    state.counts.colliderPushes += told.size();

    std::vector<RigidBody*>& bodies = state.bodyScratch;
    bodies.clear();
    // Bodies come after colliders: a refitted shape can shift the centre of mass, which the body's
    // sync needs to place it.
    for (size_t i = 0; i < state.changedBodies.size(); ++i) {
        ChangeWatch* watch = state.changedBodies[i];
        if (watch->IsListed()) {
            watch->Unlist();
            bodies.push_back(static_cast<BodyState::Watch*>(watch)->body);
        }
    }
    state.changedBodies.clear();
    std::sort(bodies.begin(), bodies.end(),
              [](const RigidBody* a, const RigidBody* b) { return a->_state->order < b->_state->order; });
    for (RigidBody* body : bodies) {
        ++state.counts.bodiesLooked;
        body->SyncBeforeStep();
    }
}

void PhysicsWorld::WriteAfterStep() {
    std::vector<RigidBody*>& order = _state->writeOrder;
    order.clear();
    for (RigidBody* body : _state->bodies) {
        if (!body->_def.isKinematic) {
            // Worked out once for each body, so that the sort does not climb the parents at each
            // comparison. Bodies of equal depth cannot be above one another, so their order is
            // free.
            body->_state->depth = body->HierarchyDepth();
            order.push_back(body);
        }
    }
    // Parents first: writing a parent moves its children, which then get their own poses.
    std::sort(order.begin(), order.end(),
              [](const RigidBody* a, const RigidBody* b) { return a->_state->depth < b->_state->depth; });
    for (RigidBody* body : order) {
        body->WriteBack();
    }
}

void PhysicsWorld::RefreshJoints() {
    for (Joint* joint : _state->joints) {
        joint->Refresh();
    }
}

void PhysicsWorld::Register(TouchConstraint& constraint) {
    _state->constraints.push_back(&constraint);
}

void PhysicsWorld::Unregister(TouchConstraint& constraint) {
    std::erase(_state->constraints, &constraint);
}

void PhysicsWorld::Register(Joint& joint) {
    _state->joints.push_back(&joint);
}

void PhysicsWorld::Unregister(Joint& joint) {
    std::erase(_state->joints, &joint);
}

void PhysicsWorld::Forget(Collider& collider) {
    for (TouchConstraint* constraint : _state->constraints) {
        if (constraint->_collider == &collider) {
            constraint->_collider = nullptr;
            // Records that a collider was there and went, which the null pointer alone does not
            // say.
            constraint->_colliderGone = true;
        }
    }
}

void PhysicsWorld::Forget(RigidBody& body) {
    for (Joint* joint : _state->joints) {
        joint->Drop(body);
    }
}

void PhysicsWorld::DetachJoints(RigidBody& body) {
    for (Joint* joint : _state->joints) {
        // The body may be at either end. The joint stays registered, so a later RefreshJoints can
        // bring it back.
        if (joint->_body == &body || joint->_def.connectedBody == &body) {
            joint->Leave();
        }
    }
}

} // namespace Platform
