/*
 * Builds a physics simulation of a step's bricks on demand and takes it apart again. SetStep only
 * remembers the step and joins the update loop; MoveNext watches for the debug input that starts
 * the build. SetupForStep then narrows the rigids and joints to the active bricks, merges
 * connected rigids, gives each remaining group a body, joins the bodies and hands the nodes to the
 * solver, the debug view and the driver on the fixed update. The stages pass data through members
 * such as the relevant rigids and the transform map, so their order matters.
 */
#include "scene/rigid/RigidSystemController.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Format.h"
#include "instructions/model/MekExtensions.h"
#include "scene/building/SceneBrickConnectivity.h"
#include "scene/connectivity/AxleField.h"
#include "scene/connectivity/BallField.h"
#include "scene/connectivity/FixedField.h"
#include "scene/connectivity/HingeField.h"
#include "scene/connectivity/PlanarField.h"
#include "scene/rigid/RigidRuntimeBuilder.h"

namespace QudaPlatform::BrickConnectivity {
namespace {

bool HasBoneIn(const RigidData::Rigid& rigid, const auto& boneIds) {
    return std::ranges::any_of(rigid.Bones, [&](const auto& bone) { return boneIds.contains(bone.BoneUuid); });
}

/// The persistent ids of the bones of a brick's parts, as their current geometries place them.
OrderedSet<std::string> SceneBoneIds(const SceneBrick& brick) {
    OrderedSet<std::string> ids;
    for (const ScenePart* part : brick.Parts) {
        if (!part || !part->CurrentGeometry) continue;
        for (const auto& [bone, transform] : part->CurrentGeometry->Bones) ids.insert(bone->PersistentId);
    }
    return ids;
}

std::string JoinUuids(const OrderedSet<const RigidData::Rigid*>& rigids) {
    OrderedSet<std::string> uuids;
    for (const auto* rigid : rigids) uuids.insert(rigid->Uuid);
    std::string joined;
    for (const auto& uuid : uuids) joined += (joined.empty() ? "" : ",\n\t") + uuid;
    return joined;
}

/// A hinge, or a cylindrical joint, on rigid A's body, about the anchor's axis where it has one.
template <class EngineJoint>
void CreateJoint(const JointRuntimeNode& node, std::string_view kind) {
    Rigidbody* first = BodyOf(node.RigidA.get());
    Rigidbody* second = BodyOf(node.RigidB.get());
    if (!first || !second) return;
    if (first == second) {
        Log::Info(Format("[VexelJoint] Cannot create {0} between same Rigidbody {1}.", kind, first->ObjectName()));
        return;
    }
    // Only rigid A's object receives the component, and that is what CountJoints later counts.
    auto* joint = first->GetSceneObject()->AddComponent<EngineJoint>();
    joint->ConnectedBody = second;
    joint->Anchor = node.AnchorA.LocalPosition;
    // An axis longer than 0.5 counts as set. BuildAnchorRuntime gives unit axes, so the node's own
    // axis serves an anchor left at its defaults.
    joint->Axis = (node.AnchorA.AxisA.SqrMagnitude() > 0.25f ? node.AnchorA.AxisA : node.AxisA).Normalized();
    Log::Info(Format("[VexelJoint] Created {0} on {1} connecting {1}<->{2} at anchor {3} axis {4}", kind,
                     node.RigidA->Uuid(), node.RigidB->Uuid(), joint->Anchor, joint->Axis));
}

bool IsPlanar(const ConnectionField* field) { return dynamic_cast<const PlanarField*>(field) != nullptr; }

// The kinds match those that GetRigidSystemCollapseCandidates follows; a new kind has to be added
// to both, or IsConnectedToSameRigid answers false for it.
bool IsOfAKnownKind(const ConnectionField* field) {
    return dynamic_cast<const PlanarField*>(field) || dynamic_cast<const AxleField*>(field) ||
           dynamic_cast<const FixedField*>(field) || dynamic_cast<const HingeField*>(field) ||
           dynamic_cast<const BallField*>(field);
}

int CountJoints(const RigidRuntimeNode* rigid) {
    const Rigidbody* body = BodyOf(rigid);
    return body ? static_cast<int>(body->GetSceneObject()->GetComponents<Joint>().size()) : 0;
}

} // namespace

RigidSystemController::RigidSystemController(std::shared_ptr<const RigidSystems> rigidSystems,
                                             std::function<void(HighRefreshRateType)> requestHighRefreshRate)
    : _rigidSystems(std::move(rigidSystems)), _requestHighRefreshRate(std::move(requestHighRefreshRate)) {}

void RigidSystemController::SetStep(IRigidSystemStep* step) {
    // Setting the same step again keeps a running system. For another step the old system goes at
    // once, but nothing is built until the debug input comes.
    if (step == _currentStep.Get()) return;
    TearDown();
    _currentStep = step;
    _moveNext = true;
    PlayerLoop::AddItem(FrameStage::Update, shared_from_this());
}

void RigidSystemController::SetupForCurrentStep() {
    if (!_currentStep) return;
    // The input can come while a system is running, and without this the old root would stay
    // beside the new one. TearDown leaves _currentStep alone, so the step is still there to build.
    TearDown();
    SetupForStep(_currentStep);
}

bool RigidSystemController::MoveNext() {
    // Disposed, the controller leaves the loop before it looks at the input: a trigger that it took would build a
    // system for a step that has gone, and take the trigger from the controller that is live in this frame.
    if (!_moveNext) return false;
    if (EnabledByDebugInput()) SetupForCurrentStep();
    return _moveNext;
}

void RigidSystemController::Dispose() {
    TearDown();
    // The controller is not removed from the loop here: its next MoveNext returns false and so
    // ends it.
    _moveNext = false;
}

bool RigidSystemController::EnabledByDebugInput() {
    // After a trigger, further calls in the same frame answer false, so one key press or tap
    // starts a single build.
    if (Time::FrameCount() == _lastActivationFrame) return false;
    const auto touches = Input::Touches();
    // The key is looked at only when no touches are reported; otherwise the first touch needs at
    // least four taps.
    const bool enabled = touches.empty() ? Input::GetKeyDown(KeyCode::R) : touches.front().TapCount > 3;
    if (enabled) _lastActivationFrame = Time::FrameCount();
    return enabled;
}

void RigidSystemController::SetupForStep(IRigidSystemStep* currentStep) {
    // The scope takes the bricks before CreateBodies moves them under the bodies, so that TearDown
    // can take them out again.
    _reparentScope.emplace();
    _currentStep = currentStep;
    const SceneBrickList activeBricks = currentStep->CurrentActiveBricks();
    for (const auto& brick : activeBricks) {
        if (brick) _reparentScope->Add(brick->GetTransform());
    }
    const BoneMap boneMap = CreateBoneToBrickMap(activeBricks);

    // Returning here leaves the scope set but no root, solver or debug view; TearDown tests for
    // each before using it.
    if (!_rigidSystems || _rigidSystems->Systems.empty()) {
        Log::Warning("[RigidSystem] No RigidSystems present in timeline data.");
        return;
    }
    _relevantRigids = GetRelevantRigids(_rigidSystems->EnumerateAllRigids(), boneMap);
    _relevantJoints = GetRelevantJoints(_rigidSystems->EnumerateAllJoints());

    _root = SceneObject::Create("RigidSystemRoot")->GetTransform();
    _rigidTransformMap.clear();
    DetectConnectivity(activeBricks);

    // Candidates name bricks, the bricks lead to the connected rigids, and merging leaves the keys
    // that get bodies. CreateBodies then fills _rigidTransformMap, from which the nodes below take
    // their transforms.
    CandidateMap rigids = FindConnectedRigids(FindCollapseCandidates(boneMap));
    CollapseRigids(rigids);
    ReportOverlaps(rigids);
    const std::vector<RuntimeRigidData> bodies = CreateBodies(rigids, boneMap);

    auto rigidNodes = std::make_shared<const RigidRuntimeMap>(
        RigidRuntimeBuilder::BuildRigidRuntimeNodes(bodies, _rigidTransformMap));
    auto jointNodes = std::make_shared<const JointRuntimeNodes>(
        RigidRuntimeBuilder::BuildJointRuntimeNodes(_relevantJoints, *rigidNodes));
    CreateVexelJoints(*jointNodes);
    StabilizeAndConfigureSystem(*jointNodes, *rigidNodes);

    // The solver records the rigids' rotations while it is constructed, so it has to come after
    // the bodies are posed.
    _constraintSolver = std::make_shared<RigidConstraintSolver>(rigidNodes, jointNodes);
    _debugVisualizer = _root->GetSceneObject()->AddComponent<RigidConstraintDebugVisualizer>();
    _debugVisualizer->Initialize(_constraintSolver, rigidNodes, jointNodes);

    // The driver gets only the token; the source stays here for TearDown to cancel.
    _cancellationTokenSource.emplace();
    RigidSystemDriverContext context{_relevantRigids, _relevantJoints, _currentStep,     _requestHighRefreshRate,
                                     rigidNodes,      jointNodes,      _constraintSolver};
    auto driver = std::make_shared<RigidSystemDriver>(_cancellationTokenSource->Token(), std::move(context));
    _driver = driver;
    PlayerLoop::AddItem(FrameStage::FixedUpdate, std::move(driver));
}

void RigidSystemController::TearDown() {
    // Cancelling comes first, before the solver and the bodies that the driver was given are taken
    // apart. Members are tested before use and then cleared, so a second call, or one before the
    // first build, finds nothing to do.
    if (_cancellationTokenSource) _cancellationTokenSource->Cancel();
    _cancellationTokenSource.reset();
    // The bricks leave before their bodies go, so that none is destroyed with them.
    if (_reparentScope) _reparentScope->Dispose();
    _reparentScope.reset();
    _relevantRigids.clear();
    _relevantJoints.clear();
    _rigidTransformMap.clear();
    _constraintSolver.reset();
    if (_debugVisualizer) _debugVisualizer->Destroy();
    _debugVisualizer = nullptr;
    if (_root) _root->GetSceneObject()->Destroy();
    _root = nullptr;
}

RigidSystemController::BoneMap RigidSystemController::CreateBoneToBrickMap(const SceneBrickList& activeBricks) {
    BoneMap boneMap;
    for (const auto& brick : activeBricks) {
        if (!brick || !brick->Brick) continue;
        for (const auto* part : brick->Brick->Parts) {
            // The first brick keeps a bone id; a later brick with the same id does not replace it.
            for (const auto* bone : part->Bones()) boneMap.try_emplace(bone->PersistentId, brick);
        }
    }
    return boneMap;
}

std::vector<const RigidData::Rigid*>
RigidSystemController::GetRelevantRigids(const std::vector<const RigidData::Rigid*>& rigids, const BoneMap& boneMap) {
    return Filter(rigids, [&](const auto* rigid) { return HasBoneIn(*rigid, boneMap); });
}

std::vector<const RigidData::Joint*>
RigidSystemController::GetRelevantJoints(const std::vector<const RigidData::Joint*>& joints) const {
    // One relevant end is enough here. BuildJointRuntimeNodes drops the joint later if either end
    // has no node.
    return Filter(joints, [&](const auto* joint) {
        return std::ranges::any_of(joint->RigidRefs, [&](const auto& reference) {
            return std::ranges::any_of(_relevantRigids,
                                       [&](const auto* rigid) { return rigid->Uuid == reference.RigidUuid; });
        });
    });
}

std::vector<std::pair<const RigidData::Rigid*, SceneBrickSet>>
RigidSystemController::FindCollapseCandidates(const BoneMap& boneMap) const {
    std::vector<std::pair<const RigidData::Rigid*, SceneBrickSet>> candidates;
    for (const auto* rigid : _relevantRigids) {
        std::vector<ConnectionField*> connected;
        // Collects the fields at the far end of this rigid's connections. Links within the rigid
        // are left out, since they would make it count as connected to itself.
        for (const auto& bone : rigid->Bones) {
            const auto* brick = Find(boneMap, bone.BoneUuid);
            if (!brick || !*brick) continue;
            for (const ScenePart* part : (*brick)->Parts) {
                const Connectivity* connectivity = part ? part->Connectivity() : nullptr;
                if (!connectivity) continue;
                for (auto* field : GetRigidSystemCollapseCandidates(*connectivity).ActiveConnections) {
                    if (!IsConnectedToSameRigid(field, *rigid)) connected.push_back(field);
                }
            }
        }
        // A rigid with no outside connection stays a candidate, with no bricks, so that it can
        // still get a body.
        if (connected.empty()) {
            candidates.emplace_back(rigid, SceneBrickSet());
            continue;
        }
        SceneBrickSet bricks;
        // Planar connections take precedence: with one planar and two axle fields, only the planar
        // one's brick counts. Without a planar field, a single other connection ties the rigid to
        // its brick.
        for (auto* field : connected) {
            if (IsPlanar(field)) bricks.insert(field->Brick());
        }
        if (bricks.empty()) {
            // Held by more than one joint of another kind, the rigid may move: it gets no body.
            if (connected.size() > 1) continue;
            bricks.insert(connected.front()->Brick());
        }
        candidates.emplace_back(rigid, std::move(bricks));
        Log::Info("[RigidSystem] Success for Rigid " + rigid->Uuid + " ");
    }
    // Rigids with the most bricks come first, and the stable sort keeps ties in the order of the
    // data. The order carries through the candidate map to merging and to the creation of bodies.
    std::ranges::stable_sort(candidates, std::greater{}, [](const auto& entry) { return entry.second.size(); });
    return candidates;
}

RigidSystemController::CandidateMap RigidSystemController::FindConnectedRigids(
    const std::vector<std::pair<const RigidData::Rigid*, SceneBrickSet>>& candidates) const {
    CandidateMap connected;
    for (const auto& [rigid, bricks] : candidates) {
        OrderedSet<std::string> boneIds;
        for (const auto& brick : bricks) {
            if (!brick) continue;
            for (auto& id : SceneBoneIds(*brick)) boneIds.insert(id);
        }
        RigidSet rigids;
        // The search runs over all relevant rigids, not just the candidates, so one that
        // FindCollapseCandidates passed over can still join another's body.
        for (const auto* other : _relevantRigids) {
            if (other->Uuid != rigid->Uuid && HasBoneIn(*other, boneIds)) rigids.insert(other);
        }
        Log::Info(Format("[RigidSystem] Rigid {0} has {1} connection fields eligible for collapse. Connected rigids: "
                         "\n\t{2}",
                         rigid->Uuid, static_cast<int>(bricks.size()), JoinUuids(rigids)));
        connected.insert_or_assign(rigid, std::move(rigids));
    }
    return connected;
}

void RigidSystemController::CollapseRigids(CandidateMap& rigids) {
    const auto overlaps = [](const RigidSet& a, const RigidSet& b) {
        return std::ranges::any_of(a, [&](const auto* rigid) { return b.contains(rigid); });
    };
    for (size_t k = 0; k < rigids.size();) {
        // The entry is copied because the erase below removes it while its members are still
        // needed.
        const auto [rigid, connected] = *(rigids.begin() + static_cast<std::ptrdiff_t>(k));
        // Looks for another group that holds this rigid or shares a member with it and is at least
        // as large, so that the smaller folds into the larger. With A:{C} and B:{C, D}, A goes
        // into B, which ends as {C, D, A}.
        const auto target = std::ranges::find_if(rigids, [&](const auto& entry) {
            const RigidSet& set = entry.second;
            return entry.first != rigid && (set.contains(rigid) || overlaps(set, connected)) &&
                   set.size() >= connected.size();
        });
        if (target == rigids.end()) {
            ++k;
            continue;
        }
        // The key is saved and looked up again after the erase, which may shift the entries and
        // invalidate the iterator.
        const auto* targetKey = target->first;
        rigids.erase(rigid);
        RigidSet& merged = rigids.at(targetKey);
        for (const auto* member : connected) merged.insert(member);
        merged.insert(rigid);
        // The grown set can now overlap groups that were passed before, so the search starts over.
        // It ends because each merge removes one entry.
        k = 0;
    }
}

void RigidSystemController::ReportOverlaps(const CandidateMap& rigids) {
    // Merging requires a target at least as large, so a pair such as X:{P, Q} and Y:{X} can
    // remain. Such pairs are logged, once in each order, and nothing is changed.
    for (const auto& [first, firstSet] : rigids) {
        for (const auto& [second, secondSet] : rigids) {
            if (first == second) continue;
            const bool shared =
                std::ranges::any_of(firstSet, [&](const auto* rigid) { return secondSet.contains(rigid); });
            if (firstSet.contains(second) || secondSet.contains(first) || shared)
                Log::Error("[RigidSystem] CollapseRigids overlap detected between " + first->Uuid + " and " +
                           second->Uuid + "!");
        }
    }
}

std::vector<RuntimeRigidData> RigidSystemController::CreateBodies(const CandidateMap& rigids, const BoneMap& boneMap) {
    std::vector<RuntimeRigidData> bodies;
    for (const auto& [rigid, members] : rigids) {
        bodies.push_back({rigid, members});
        SceneObject* object = SceneObject::Create("Rigid_" + rigid->Uuid, _root);
        Transform* body = object->GetTransform();
        _rigidTransformMap.insert_or_assign(rigid->Uuid, body);
        for (const auto* member : members) _rigidTransformMap.insert_or_assign(member->Uuid, body);
        const auto& pose = rigid->Transformation();
        // The body is posed before the bricks are attached; moving it afterwards would carry them
        // along.
        body->SetPositionAndRotation(MekLib::ToVexelVector3(MekLib::Position3D(pose.Position.VexelValue())),
                                     MekLib::ToVexelQuaternion(MekLib::Rotation3D(pose.Rotation.VexelValue())));

        Vector3 sum;
        int added = 0;
        const auto gather = [&](const RigidData::Rigid& owner) {
            for (const auto& bone : owner.Bones) {
                const auto* brick = Find(boneMap, bone.BoneUuid);
                if (!brick || !*brick) continue;
                (*brick)->GetTransform()->SetParent(body, true);
                // Read after the reparenting, the position is in the body's own space, the one in
                // which the center of mass is set.
                sum += (*brick)->GetTransform()->LocalPosition();
                ++added;
            }
        };
        gather(*rigid);
        for (const auto* member : members) gather(*member);

        auto* rigidbody = object->AddComponent<Rigidbody>();
        rigidbody->UseGravity = false;
        rigidbody->LinearDamping = 0.5f;
        rigidbody->AngularDamping = 0.5f;
        // The mean of the bricks' places, however many bone references each was reached by.
        rigidbody->CenterOfMass = added > 0 ? sum / static_cast<float>(added) : Vector3::Zero;
    }
    return bodies;
}

void RigidSystemController::CreateVexelJoints(const JointRuntimeNodes& jointRuntimeNodes) {
    for (const auto& joint : jointRuntimeNodes) {
        if (joint->Data->Type == "hinge") CreateHingeJoint(*joint);
        if (joint->Data->Type == "cylindrical") CreateCylindricalJoint(*joint);
    }
    // A joint sits on rigid A's object, so this counts the joints that a body carries, not those
    // that merely connect to it. With joints A-B, A-C and C-D, A has two and C one, so A is
    // frozen.
    Rigidbody* frozen = nullptr;
    int most = 0;
    for (const auto& joint : jointRuntimeNodes) {
        for (const RigidRuntimeNode* rigid : {joint->RigidA.get(), joint->RigidB.get()}) {
            const int count = CountJoints(rigid);
            // The strict comparison keeps the first of equals, and a body that carries no joint
            // never qualifies.
            if (count <= most) continue;
            most = count;
            frozen = BodyOf(rigid);
        }
    }
    if (!frozen) return;
    frozen->FreezePosition = true;
    frozen->FreezeRotation = true;
    Log::Info("[VexelJoint] Freezing rigidbody " + frozen->ObjectName() + " to stabilize the system.");
}

CollapseResult RigidSystemController::GetRigidSystemCollapseCandidates(const Connectivity& connectivity) {
    CollapseResult result;
    // The result holds the fields at the other end, not those on this brick, so that a caller can
    // ask them for their brick. Planar and axle fields can have several partners, the other kinds
    // one at most.
    for (ConnectionField* field : connectivity.Fields()) {
        if (const auto* planar = dynamic_cast<const PlanarField*>(field)) {
            for (const auto& tuple : planar->ConnectedTo) {
                if (!tuple.IsEmpty()) result.ActiveConnections.push_back(tuple.Field);
            }
        } else if (const auto* axle = dynamic_cast<const AxleField*>(field)) {
            for (const auto& tuple : axle->ConnectedTo) {
                if (tuple.Field) result.ActiveConnections.push_back(tuple.Field);
            }
        } else if (const auto* fixed = dynamic_cast<const FixedField*>(field)) {
            if (fixed->ConnectedField) result.ActiveConnections.push_back(fixed->ConnectedField);
        } else if (const auto* hinge = dynamic_cast<const HingeField*>(field)) {
            if (hinge->ConnectedField) result.ActiveConnections.push_back(hinge->ConnectedField);
        } else if (const auto* ball = dynamic_cast<const BallField*>(field)) {
            if (ball->ConnectedField) result.ActiveConnections.push_back(ball->ConnectedField);
        }
    }
    return result;
}

bool RigidSystemController::IsConnectedToSameRigid(const ConnectionField* connectionField,
                                                   const RigidData::Rigid& rigid) {
    if (!connectionField || !IsOfAKnownKind(connectionField)) return false;
    const SceneBrick* brick = connectionField->Brick();
    // One bone shared with the field's brick makes the connection internal; on false,
    // FindCollapseCandidates counts the field as an outside connection.
    return brick && HasBoneIn(rigid, SceneBoneIds(*brick));
}

void RigidSystemController::CreateHingeJoint(const JointRuntimeNode& jointNode) {
    CreateJoint<HingeJoint>(jointNode, "HingeJoint");
}

// Engine joints have no drives to switch off: the axis is free to slide and turn, the others are locked.
void RigidSystemController::CreateCylindricalJoint(const JointRuntimeNode& jointNode) {
    CreateJoint<CylindricalJoint>(jointNode, "CylindricalJoint");
}

void RigidSystemController::StabilizeAndConfigureSystem(const JointRuntimeNodes& joints,
                                                        const RigidRuntimeMap& rigids) {
    // These defaults are engine-wide and are set even when there are no rigids; the bodies get
    // their own, lower counts below.
    Physics::DefaultSolverIterations = 20;
    Physics::DefaultSolverVelocityIterations = 10;
    OrderedMap<std::string, int> counts;
    for (const auto& [uuid, rigid] : rigids) counts.insert_or_assign(uuid, 0);
    for (const auto& joint : joints) {
        ++counts[joint->RigidA->Uuid()];
        ++counts[joint->RigidB->Uuid()];
    }
    if (rigids.empty()) {
        Log::Info("[Stabilization] No connections - no stabilization needed.");
        return;
    }
    // Both ends of a joint were counted, unlike in CreateVexelJoints: joints A-B and A-C give A
    // two and the others one. Of equals the first stays hub. The hub is only logged and does not
    // decide which body is frozen.
    auto hub = counts.begin();
    for (auto entry = counts.begin(); entry != counts.end(); ++entry) {
        if (entry->second > hub->second) hub = entry;
    }
    // A body that several collapsed rigids share is configured once for each of them. Its mass is
    // half a unit per bone with a floor of 1: six bones give 3, one bone gives 1.
    for (const auto& [uuid, rigid] : rigids) {
        Rigidbody* body = BodyOf(rigid.get());
        if (!body) continue;
        body->SolverIterations = 15;
        body->SolverVelocityIterations = 8;
        body->Interpolate = true;
        // Collapsed rigids share a body: the last of them sets its mass.
        body->Mass = Math::Max(1.0f, 0.5f * static_cast<float>(rigid->Data->Bones.size()));
    }
    Log::Info(Format("[Stabilization] Hub: {0}, Connections: {1}", hub->first, hub->second));
}

} // namespace QudaPlatform::BrickConnectivity
