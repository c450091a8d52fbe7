/*
 * Pulls a step's parts apart and puts them back by borrowing them: an operation hangs the parts
 * under their explosion's root, moves the root, then returns each part to its own parent at the
 * place it has reached. The root stays in its exploded pose afterwards, so a revert can hang the
 * same parts on it and carry them back to the rig pose. Primary calls record in
 * `_shouldHaveExplosions` what a step has, and secondary calls only replay it. `Construct` has to
 * run before the other operations, since it creates the arrow controller that they use.
 */
#include "timeline/explosions/ExplosionsManager.h"

#include "engine/scene/SceneObject.h"
#include "framework/helpers/TransformHelpers.h"
#include "rendering/arrows/LineData.h"
#include "scene/ScenePart.h"
#include "timeline-data/queries/StepExtensions.h"
#include "timeline/data/ViewInfo.h"

namespace QudaPlatform {

namespace {

bool Passes(const MekLib::Explode& explode, ExplosionMask mask) {
    return mask == ExplosionMask::All || HasArrows(explode) == (mask == ExplosionMask::Arrows);
}

void SetLocalPose(Transform& transform, const MekLib::Transformation& pose) {
    transform.SetLocalPositionAndRotation(pose.Position.VexelValue(), pose.Rotation.VexelValue());
}

Matrix4x4 InverseRigMatrix(const MekLib::Explode& explode) {
    const MekLib::Transformation& rig = explode.RigTransformation;
    return Matrix4x4::TRS(rig.Position.VexelValue(), rig.Rotation.VexelValue(), Vector3::One).Inverse();
}

/// The root bone and all that hang from it, in the order of the part's bones.
std::vector<Transform*> SkeletonOf(const ScenePart& part) {
    const Transform* geometry = part.CurrentGeometry->GetTransform();
    const Transform* skeleton = geometry->Find("Rig/Skeleton");
    if (!skeleton) skeleton = geometry->Find("Bones");
    if (!skeleton || skeleton->ChildCount() == 0) return {};

    std::vector<Transform*> joints{skeleton->GetChild(0)};
    Append(joints, GetRecursiveChildren(joints.front()));
    return joints;
}

/// An arrow whose head is placed, and whose tail still rides on its bone.
struct PendingArrow {
    const MekLib::Arrow& Arrow;
    MekLib::Part* Part;
    const Transform& Bone;
    // Members are initialised in the order of declaration, so `Arrow` and `Bone` must stay above
    // `OnBone`, and `OnBone` above `Head`. The head and its tangent are thereby fixed in world
    // space when the struct is made, while `Finish` asks the bone again for the tail.
    Vector3 OnBone = Arrow.Position.VexelValue() - Bone.LocalPosition();
    Vector3 Head = Bone.TransformPoint(OnBone);
    Vector3 HeadTangent = Head + Bone.TransformDirection(Arrow.Head.Tangent.VexelValue());

    std::shared_ptr<ArrowData> Finish() const {
        constexpr auto POINTED = MekLib::Arrow::TipStyle::Pointed;
        return std::make_shared<ArrowData>(
            Head, Bone.TransformPoint(OnBone), HeadTangent,
            Bone.TransformPoint(OnBone + Arrow.Tail.Tangent.VexelValue()), Arrow.Head.Offset, Arrow.Tail.Offset,
            Arrow.Head.Tip == POINTED, Arrow.Tail.Tip == POINTED, static_cast<ArrowColor>(Arrow.ColorId()), Part, true);
    }
};

} // namespace

ExplosionsManager::ExplosionsManager(Transform* root, const std::vector<Handle<ScenePart>>& parts,
                                     ExplosionRoots explosionRoots, ExplodeList arrowExplodes,
                                     MekLib::ModelHandle model)
    : _model(std::move(model)),
      _root(root),
      _explosionRoots(std::move(explosionRoots)),
      _arrowExplodes(std::move(arrowExplodes)) {
    RegisterParts(parts);
}

void ExplosionsManager::Construct() {
    _arrowController = std::make_unique<ArrowController>(_root);
    for (const MekLib::Explode* explode : std::exchange(_arrowExplodes, {})) {
        // One explosion at a time, because a part can hang under a single root only. `BuildArrows`
        // returns the root to its rig pose, so the parts go back to where they were.
        MoveToExplosionRoot(*explode, true);
        BuildArrows(*explode);
        RemoveFromExplosionRoots();
    }
}

Transform* ExplosionsManager::CreateRoot(const MekLib::Explode& explosion, Transform* parent, ExplosionRoots& roots) {
    Transform* root = SceneObject::Create("Explosion_" + explosion.Name.value_or(""), parent)->GetTransform();
    SetLocalPose(*root, explosion.RigTransformation);
    roots.try_emplace(&explosion, root);
    return root;
}

void ExplosionsManager::RegisterParts(const std::vector<Handle<ScenePart>>& parts) {
    for (const Handle<ScenePart>& part : parts) _parts.try_emplace(part->PartRef, part);
}

Transform* ExplosionsManager::RootOf(const MekLib::Explode* explode) const { return ValueOr(_explosionRoots, explode); }

ScenePart* ExplosionsManager::ScenePartOf(const MekLib::Part* part) const { return ValueOr(_parts, part); }

void ExplosionsManager::SetExplosions(const ViewInfo* view) { SetExplosions(Require(view).Explosions()); }

void ExplosionsManager::SetExplosions(const ExplodeList& explosions) {
    _shouldArrowsBeVisible = false;
    // Cleared even when the list proves to be the same; a primary apply has to fill it again
    // before a refresh finds anything to do.
    _shouldHaveExplosions.clear();
    Explosions next{explosions, &explosions};
    if (_currentExplosions == next) return;
    RevertExplosions(ExplosionMask::All);
    _currentExplosions = std::move(next);
}

void ExplosionsManager::ApplyExplosions(ExplosionMask mask, bool isPrimary) {
    if (!_currentExplosions) return;
    // Explosions outside the mask lend their parts too. Their roots stay still, so these parts
    // return unmoved, but in their variant shape.
    for (const MekLib::Explode* explode : _currentExplosions->List) MoveToExplosionRoot(*explode, true);
    for (const MekLib::Explode* explode : _currentExplosions->List)
        if (Passes(*explode, mask)) Apply(*explode, isPrimary);
    RemoveFromExplosionRoots();
}

void ExplosionsManager::RevertExplosions(ExplosionMask mask, bool isPrimary) {
    // `Construct` can leave parts in a variant shape before any list is current, so those are
    // ended here as well.
    if (!_currentExplosions) return UndoVariants();
    for (const MekLib::Explode* explode : _currentExplosions->List) MoveToExplosionRoot(*explode, false);
    // An outermost rig is given in the model's frame, hence the identity matrix in place of a
    // parent's.
    for (const MekLib::Explode* explode : _currentExplosions->List)
        if (Passes(*explode, mask)) Revert(*explode, Matrix4x4::Identity, isPrimary);
    RemoveFromExplosionRoots();
    UndoVariants();
    _arrowController->HideAll();
}

void ExplosionsManager::SetTemporaryExplosions(const ViewInfo* view, ExplosionMask mask) {
    static const ExplodeList none;
    SetTemporaryExplosions(view ? view->Explosions() : none, mask);
}

void ExplosionsManager::SetTemporaryExplosions(const ExplodeList& explosions, ExplosionMask mask) {
    // Undone while `_currentExplosions` still names the step's own list, and as a secondary
    // operation, so that the record of what the step had applied survives for
    // `RevertTemporaryExplosions`.
    UndoExplosions();
    _saved = Saved{std::exchange(_currentExplosions, Explosions{explosions, &explosions}),
                   std::exchange(_shouldArrowsBeVisible, false)};
    ApplyExplosions(mask);
}

void ExplosionsManager::RevertTemporaryExplosions() {
    if (!_saved) return;
    UndoExplosions();
    _currentExplosions = std::move(_saved->Current);
    _shouldArrowsBeVisible = _saved->ShouldArrowsBeVisible;
    _saved.reset();
    RefreshExplosions();
}

void ExplosionsManager::SetArrowsVisibility(bool areVisible) {
    _shouldArrowsBeVisible = areVisible;
    RefreshArrows();
}

std::vector<BaseConfigureRenderer*> ExplosionsManager::GetLines(const MekLib::Explode* explode) const {
    return _arrowController->GetLines(explode);
}

void ExplosionsManager::Cleanup() {
    RevertExplosions(ExplosionMask::All);
    SetArrowsVisibility(false);
    // The roots go after the revert, which needs them to carry the parts home. A nested root is
    // destroyed with its parent's, so its handle may be empty by its turn.
    for (const auto& [explode, root] : _explosionRoots)
        if (root) root->GetSceneObject()->DestroyImmediate();
    _explosionRoots.clear();
    _shouldHaveExplosions.clear();
    _currentExplosions.reset();
    _saved.reset();
    _arrowController->Clear();
}

void ExplosionsManager::MoveToExplosionRoot(const MekLib::Explode& explode, bool withVariants) {
    Transform* root = RootOf(&explode);
    if (!root) return;
    for (const MekLib::ExplodedPart& exploded : explode.ExplodedParts) {
        ScenePart* part = ScenePartOf(exploded.Part);
        if (!part) continue;
        if (withVariants && exploded.Variant) {
            part->UseVariantGeometry(&explode);
            _activeVariants.insert(part);
        }
        Transform* transform = part->GetTransform();
        // Keeps the first parent only. A part listed by both an explosion and a nested one already
        // hangs under the outer root the second time, and recording that root would strand it
        // there. It rides on the inner root meanwhile and still returns to its own parent.
        _originalPartsParents.try_emplace(transform, transform->Parent());
        transform->SetParent(root);
    }
    for (const MekLib::Explode* nested : explode.Explosions) MoveToExplosionRoot(*nested, withVariants);
}

void ExplosionsManager::RemoveFromExplosionRoots() {
    for (const auto& [part, parent] : _originalPartsParents) part->SetParent(parent);
    _originalPartsParents.clear();
}

void ExplosionsManager::Apply(const MekLib::Explode& explode, bool isPrimary) {
    // A primary call passes the test below by its own record; a secondary one stops at an
    // explosion that is not recorded, together with all that is nested in it.
    if (isPrimary) _shouldHaveExplosions.insert(&explode);
    Transform* root = RootOf(&explode);
    if (!root || !_shouldHaveExplosions.contains(&explode)) return;

    // The bones are placed relative to the root and then travel with it. Poses are set, not added,
    // so applying twice moves nothing the second time.
    SetBonesDeformation(explode);
    SetLocalPose(*root, explode.ExplodedTransformation);
    // Explosions are also applied to measure or to photograph a view; its arrows are seen only when asked for.
    _arrowController->Show(&explode);
    RefreshArrows();
    for (const MekLib::Explode* nested : explode.Explosions) Apply(*nested, isPrimary);
}

void ExplosionsManager::Revert(const MekLib::Explode& explode, const Matrix4x4& toParentRig, bool isPrimary) {
    if (isPrimary) _shouldHaveExplosions.erase(&explode);
    Transform* root = RootOf(&explode);
    if (!root) return;

    SetLocalPose(*root, explode.RigTransformation);
    // A nested rig is given in its parent's frame, so the matrices chain. With unturned rigs at
    // height 10 and, inside it, at 3, a bone at height 15 becomes 5 in the outer rig and 2 in the
    // inner one.
    const Matrix4x4 toRig = InverseRigMatrix(explode) * toParentRig;
    RevertBonesDeformation(explode, toRig);
    for (const MekLib::Explode* nested : explode.Explosions) Revert(*nested, toRig, isPrimary);
}

void ExplosionsManager::SetBonesDeformation(const MekLib::Explode& explode) const {
    PoseBones(explode, InverseRigMatrix(explode), true);
}

void ExplosionsManager::RevertBonesDeformation(const MekLib::Explode& explode, const Matrix4x4& toRig) const {
    PoseBones(explode, toRig, false);
}

void ExplosionsManager::PoseBones(const MekLib::Explode& explode, const Matrix4x4& toRig, bool deformed) const {
    const Transform* root = RootOf(&explode);
    for (const MekLib::ExplodedPart& exploded : explode.ExplodedParts) {
        const ScenePart* part = exploded.PartDeformation ? ScenePartOf(exploded.Part) : nullptr;
        if (!part) continue;

        const std::vector<Transform*> joints = SkeletonOf(*part);
        const MekLib::List<MekLib::Bone*>& bones = std::as_const(*exploded.Part).Bones();
        // Bones and joints are matched by their place in the two lists; what the longer one has
        // beyond the shorter is left as it is.
        for (std::size_t index = 0; index < std::min(bones.size(), joints.size()); ++index) {
            // A deformed bone is given in the rig's frame already, any other in the model's.
            const auto* bent = deformed ? Find(exploded.PartDeformation->DeformedBones, bones[index]) : nullptr;
            const MekLib::Transformation& pose = bent ? *bent : bones[index]->Transformation;
            const Matrix4x4& matrix = bent ? Matrix4x4::Identity : toRig;
            // Setting a joint's world pose also shifts the joints beneath it, so parents have to
            // be set before their children.
            joints[index]->SetPositionAndRotation(
                root->TransformPoint(matrix.MultiplyPoint3x4(pose.Position.VexelValue())),
                root->Rotation() * matrix.Rotation() * pose.Rotation.VexelValue());
        }
    }
}

void ExplosionsManager::UndoVariants() {
    for (ScenePart* part : _activeVariants)
        if (part) part->UseVariantGeometry(nullptr);
    _activeVariants.clear();
}

void ExplosionsManager::BuildArrows(const MekLib::Explode& explode) {
    Transform* root = RootOf(&explode);
    if (!root) return;

    std::vector<PendingArrow> arrows;
    for (const MekLib::ExplodedPart& exploded : explode.ExplodedParts) {
        const ScenePart* part = ScenePartOf(exploded.Part);
        if (!part) continue;
        for (const MekLib::Arrow& arrow : exploded.Arrows)
            if (const Transform* bone = ValueOr(part->CurrentGeometry->Bones, arrow.Bone))
                arrows.push_back({arrow, exploded.Part, *bone});
    }

    // The heads were read with the root in its rig pose; the tails are read now, in the exploded
    // pose. If the root rises by 5, an arrow on a bone at height 1 gets its head at 1 and its tail
    // at 6. Nested explosions are built while this root is out, so their heads lie where it has
    // carried them.
    SetLocalPose(*root, explode.ExplodedTransformation);
    for (const PendingArrow& arrow : arrows) _arrowController->AddLine(&explode, arrow.Finish());
    for (const MekLib::Explode* nested : explode.Explosions) BuildArrows(*nested);
    SetLocalPose(*root, explode.RigTransformation);
}

} // namespace QudaPlatform
