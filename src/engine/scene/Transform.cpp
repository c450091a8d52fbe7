/*
 * Holds each object's local pose and its links in the tree, and derives world poses from them on
 * demand. A local setter stores its value, and `Move` then notes the change upwards for the marks
 * and outdates the cached world poses downwards; the next read through `World` rebuilds them,
 * parents first. World setters go through `StoreWorldPose`, which works back to a local pose and
 * then puts the wanted values into the cache. Changing the parent reads the old world pose before
 * any link is cut, relinks, and sends its notices last. The three counters are shared by all
 * transforms.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/WorldPoseChanges.h"

namespace Engine {
namespace {

// Raised before it is used, so the first pose worked out gets 1, and 0 is left to a cache that was
// never filled.
std::uint64_t lastStamp = 0;
std::uint64_t worldPoseChanges = 0;
// Starts above the 0 of a new transform's `_changedAt`, so that the first change there does not
// look noted already.
std::uint64_t lastChangeMark = 1;

/// How far a matrix stretches along the axes that the rotation gives.
Vector3 ScaleAlong(Quaternion rotation, const Matrix4x4& matrix) {
    const Matrix4x4 axes = Matrix4x4::Rotate(rotation);
    Vector3 scale;
    // The signed length along the axis, not the length of the column: a mirrored axis gives a
    // negative scale, and skew to the side is left out. With an axis of (0, 1, 0, 0) and a column
    // of (0.5, 2, 0, 0) the scale is 2.
    for (int axis = 0; axis < 3; ++axis) scale[axis] = Vector4::Dot(axes.Columns[axis], matrix.Columns[axis]);
    return scale;
}

/// Values that were unit length up to rounding are stored as they are, so that they read back exactly.
Quaternion AsUnit(Quaternion rotation) {
    // The dot product is the squared length. At 1.0000005 the value is kept bit for bit; at 1.01
    // it is normalized.
    return Math::Abs(Quaternion::Dot(rotation, rotation) - 1) < 1e-6f ? rotation : rotation.Normalized();
}

/// The product of the scales, as long as no turned object lies under an unevenly scaled one.
std::optional<Vector3> UnskewedScale(const Transform& transform) {
    // Works from the root down. Under a scale of (2, 2, 2) a turned child of scale (1, 3, 1) gives
    // (2, 6, 2). Under (1, 2, 1) the same child gives nothing, and so does all that lies below it.
    if (!transform.Parent()) return transform.LocalScale();
    const std::optional<Vector3> above = UnskewedScale(*transform.Parent());
    if (!above) return std::nullopt;
    const bool isEven = above->x == above->y && above->y == above->z;
    if (!isEven && !transform.LocalRotation().Equals(Quaternion::Identity)) return std::nullopt;
    return Vector3::Scale(*above, transform.LocalScale());
}

} // namespace

std::uint64_t WorldPoseChanges() { return worldPoseChanges; }

// The new mark is greater than any `_changedAt` stored so far. If the last was 4, this gives 5,
// and `HasChangedBelowSince(5)` stays false until `NoteChange` writes a 5.
std::uint64_t Transform::MarkChanges() { return ++lastChangeMark; }

void Transform::NoteChange() {
    _changedAt = lastChangeMark;
    // Stops at the first ancestor that has the latest mark, since those above it have it too. The
    // transform's own mark is no reason to stop: after `Link` it may have the latest one while its
    // new parent does not.
    for (Transform* above = _parent; above && above->_changedAt != lastChangeMark; above = above->_parent)
        above->_changedAt = lastChangeMark;
}

void Transform::Move() {
    NoteChange();
    OutdateWorld();
}

void Transform::StoreLocalPosition(Vector3 position) {
    // An equal value leaves the cached world poses, stamps and marks as they are.
    if (position.Equals(_localPosition)) return;
    _localPosition = position;
    Move();
}

void Transform::SetLocalPosition(Vector3 position) {
    StoreLocalPosition(position);
    OnLocalPositionSet();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    if (rotation.Equals(_localRotation)) return;
    _localRotation = AsUnit(rotation);
    Move();
}

void Transform::SetLocalScale(Vector3 scale) {
    if (scale.Equals(_localScale)) return;
    _localScale = scale;
    Move();
}

void Transform::SetLocalPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetLocalRotation(rotation);
    SetLocalPosition(position);
}

void Transform::ResetLocalPose() {
    SetLocalScale(Vector3::One);
    SetLocalPositionAndRotation(Vector3::Zero, Quaternion::Identity);
}

// An up-to-date transform has only up-to-date ancestors, because `UpdateWorld` reads the parent
// through `World`. That is why the walk down may end at the first outdated one, and why many moves
// between two reads cost one walk.
void Transform::OutdateWorld() {
    // Whatever lies under an outdated transform is outdated already.
    if (std::exchange(_world.IsOutdated, true)) return;
    ++worldPoseChanges;
    OnWorldPoseOutdated();
    for (Transform* child : _children) child->OutdateWorld();
}

void Transform::UpdateWorld() const {
    _world.Matrix = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    _world.Rotation = _localRotation;
    if (_parent) {
        // Brings outdated ancestors up to date first, up to the root if need be.
        const WorldPose& above = _parent->World();
        _world.Matrix = above.Matrix * _world.Matrix;
        _world.Rotation = above.Rotation * _localRotation;
    }
    // Every rebuild drops the kept scale, so `StoreWorldPose` has to set it after its last call of
    // this.
    _world.HasKeptScale = false;
    _world.IsOutdated = false;
    _world.Stamp = ++lastStamp;
}

Vector3 Transform::LossyScale() const {
    // The call of `World` also refreshes the cache that the last line reads directly. A kept scale
    // comes first, then the exact product of the scales, and the matrix, with its rounding, only
    // when there is skew.
    if (World().HasKeptScale) return _world.KeptScale;
    const std::optional<Vector3> exact = UnskewedScale(*this);
    return exact ? *exact : ScaleAlong(_world.Rotation, _world.Matrix);
}

/// The cache is given the wanted values themselves, so they read back exactly and rounding errors cannot add up.
void Transform::StoreWorldPose(Vector3 position, Quaternion rotation, const Vector3* scale) {
    rotation = AsUnit(rotation);
    _localPosition = _parent ? _parent->InverseTransformPoint(position) : position;
    _localRotation = _parent ? AsUnit(_parent->Rotation().Inverse() * rotation) : rotation;
    // Has to come before `UpdateWorld`: it outdates the children, while `UpdateWorld` then clears
    // the flag of this transform alone.
    Move();
    if (scale) {
        // With a local scale of one, `LossyScale` tells what the parents contribute. If that is
        // (2, 2, 2) and (6, 6, 6) is wanted, the local scale becomes (3, 3, 3). The `UpdateWorld`
        // between also drops an older kept scale, which `LossyScale` would otherwise return.
        _localScale = Vector3::One;
        UpdateWorld();
        _localScale = Vector3::InverseScale(*scale, LossyScale());
    }
    UpdateWorld();
    // Under a parent that is scaled to nothing the wanted position cannot be reached.
    if (_parent && _parent->LocalToWorldMatrix().Determinant() == 0) return;
    // The last column is the translation; the other three stay as worked out from the local pose.
    _world.Matrix.Columns[3] = Vector4(position, 1);
    _world.Rotation = rotation;
    _world.HasKeptScale = scale != nullptr;
    if (scale) _world.KeptScale = *scale;
}

void Transform::SetPosition(Vector3 position) {
    if (position.Equals(Position())) return;
    const Quaternion localRotation = _localRotation;
    StoreWorldPose(position, Rotation(), nullptr);
    // `StoreWorldPose` worked the local rotation out anew from the world one. Putting the old
    // value back keeps rounding from turning an object that is only moved. No `Move` is needed, as
    // the cache already holds the result.
    _localRotation = localRotation;
    OnLocalPositionSet();
}

void Transform::SetRotation(Quaternion rotation) {
    if (rotation.Equals(Rotation())) return;
    const Vector3 localPosition = _localPosition;
    StoreWorldPose(Position(), rotation, nullptr);
    // Turning in place leaves the local position exactly as it was, so `OnLocalPositionSet` is not
    // called either.
    _localPosition = localPosition;
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    if (position.Equals(Position()) && rotation.Equals(Rotation())) return;
    StoreWorldPose(position, rotation, nullptr);
    OnLocalPositionSet();
}

Vector3 Transform::InverseTransformVector(Vector3 vector) const {
    // Undoes one level at a time from the root down, at each level the rotation and then the
    // scale, the reverse of how `TRS` applies them. This also holds under skew, which one world
    // rotation and three scales could not express.
    if (_parent) vector = _parent->InverseTransformVector(vector);
    return Vector3::InverseScale(_localRotation.Inverse() * vector, _localScale);
}

void Transform::Translate(Vector3 offset, Space space) {
    // An offset in own space is turned but not scaled: 1 forward is one world unit at any scale.
    SetPosition(Position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(Vector3 eulerAngles, Space space) {
    const Quaternion turn = Quaternion::Euler(eulerAngles);
    // A turn multiplied on the right is about the object's own axes, one on the left about those
    // of the world.
    space == Space::Self ? SetLocalRotation(_localRotation * turn) : SetRotation(turn * Rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
    const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    space == Space::Self ? SetLocalRotation(_localRotation * turn) : SetRotation(turn * Rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    // Turns the offset from the point, then the object itself. Half a turn about the y axis at (1,
    // 0, 0) takes (3, 0, 0) to (-1, 0, 0).
    SetPositionAndRotation(point + turn * (Position() - point), turn * Rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
    // At its own position there is no direction to look in, and the rotation stays.
    if (worldPoint != Position()) SetRotation(Quaternion::LookRotation(worldPoint - Position(), up));
}

Transform* Transform::Root() { return _parent ? _parent->Root() : this; }

bool Transform::IsChildOf(const Transform* ancestor) const {
    return this == ancestor || (_parent && _parent->IsChildOf(ancestor));
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    SceneObject* object = GetSceneObject();
    if (parent == _parent || object->_ending) return;
    if (parent) parent->GetSceneObject()->RequireIntact();
    // Also true when the parent is this transform itself. A loop in the tree would leave the walks
    // up to the root without an end.
    if (parent && parent->IsChildOf(this))
        throw InvalidOperationException("'" + ObjectName() + "' cannot become a child of its own descendant.");

    // Read while the old parent is still linked, since the world pose depends on it.
    const Vector3 position = keepWorldPose ? Position() : Vector3::Zero;
    const Quaternion rotation = keepWorldPose ? Rotation() : Quaternion::Identity;
    const Vector3 scale = keepWorldPose ? LossyScale() : Vector3::One;
    Transform* oldParent = _parent;
    // Taken before `Unlink` clears the object's scene, so that a new root stays in the scene it
    // was in. Under a parent the field is null.
    Scene* scene = parent ? nullptr : object->GetScene();
    Unlink();
    object->_scene = scene;
    object->_ownedByScene = object;
    Link(parent);
    // `Link` only notes the change for the marks. The local pose is the same, but under another
    // parent it means another world pose.
    OutdateWorld();
    if (keepWorldPose) StoreWorldPose(position, rotation, &scale);

    OnReparented(keepWorldPose);
    object->RefreshActivity();
    NotifyParentChanged();
    if (oldParent) oldParent->NotifyChildrenChanged();
    if (parent) parent->NotifyChildrenChanged();
}

std::vector<Transform*>* Transform::Siblings() const {
    if (_parent) return &_parent->_children;
    Scene* scene = GetSceneObject()->_scene;
    return scene ? &scene->_roots : nullptr;
}

void Transform::Link(Transform* parent) {
    _parent = parent;
    NoteChange();
    Scene*& scene = GetSceneObject()->_scene;
    // Has to be filled in before `Siblings` is called, which finds a root's list through the
    // scene.
    if (!parent && !scene) scene = Scene::Active();
    Siblings()->push_back(this);
}

// The transform must be in its siblings' list. A reverse iterator's `base` lies one past what was
// found, hence the 1 taken off: for B in A, B, C it points at C.
void Transform::Unlink() {
    // From the back, where new objects and those being destroyed are.
    if (std::vector<Transform*>* siblings = Siblings())
        siblings->erase(std::find(siblings->rbegin(), siblings->rend(), this).base() - 1);
    // Comes before the link is cut, as the old parent has changed below too.
    if (_parent) _parent->NoteChange();
    _parent = nullptr;
    GetSceneObject()->_scene = nullptr;
}

void Transform::NotifyParentChanged() {
    const SceneObject* object = _sceneObject;
    // Goes by index and reads the size anew each time, because a callback may add or remove
    // components.
    for (std::size_t index = 0; object && index < object->_components.size(); ++index)
        Guarded([&] { object->_components[index]->OnParentChanged(); });
    for (std::size_t index = 0; index < _children.size(); ++index) _children[index]->NotifyParentChanged();
}

void Transform::NotifyChildrenChanged() {
    const SceneObject* object = _sceneObject;
    for (std::size_t index = 0; object && !object->_ending && index < object->_components.size(); ++index)
        Guarded([&] { object->_components[index]->OnChildrenChanged(); });
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount())
        throw ArgumentOutOfRangeException("'" + ObjectName() + "' has no child " + std::to_string(index) + ".");
    return _children[index];
}

Transform* Transform::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    for (Transform* child : _children) {
        // For "Rig/Skeleton" this compares "Rig" and looks for "Skeleton" below. If one "Rig"
        // lacks it, the next child of that name is tried. Without a slash `substr` gives the whole
        // path.
        if (child->ObjectName() != path.substr(0, slash)) continue;
        if (slash == std::string_view::npos) return child;
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Transform* Transform::FindDescendant(std::string_view name) const {
    for (Transform* child : _children) {
        if (child->ObjectName() == name) return child;
        if (Transform* found = child->FindDescendant(name)) return found;
    }
    return nullptr;
}

std::string Transform::Path() const { return _parent ? _parent->Path() + "/" + ObjectName() : ObjectName(); }

int Transform::SiblingIndex() const {
    const std::vector<Transform*>* siblings = Siblings();
    return siblings ? static_cast<int>(std::ranges::find(*siblings, this) - siblings->begin()) : 0;
}

void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>* siblings = Siblings();
    if (!siblings) return;
    const int last = static_cast<int>(siblings->size()) - 1;
    if (index < 0 || index > last) index = last;
    if ((*siblings)[index] == this) return;
    // The index is the place after the move. Taking A out of A, B, C, D and inserting it at 2
    // gives B, C, A, D. The last index equals the shortened list's size, which is its end.
    std::erase(*siblings, this);
    siblings->insert(siblings->begin() + index, this);
    NoteChange();
    if (_parent) _parent->NotifyChildrenChanged();
}

void Transform::CopyFrom(const Component& original, const CopyMap&) {
    const auto& source = static_cast<const Transform&>(original);
    // Only the local pose is taken over, not the parent or the children.
    _localPosition = source._localPosition;
    _localRotation = source._localRotation;
    _localScale = source._localScale;
    Move();
}

void Transform::Teardown() {
    // An object cannot go on without its transform.
    if (_sceneObject && _sceneObject->_transform == this) _sceneObject->DestroyImmediate();
    Component::Teardown();
}

} // namespace Engine
