#pragma once

#include <cstdint>
#include <string_view>

#include "engine/math/Matrix4x4.h"
#include "engine/scene/Component.h"

namespace Engine {

/// An object's pose and its place in the hierarchy. The world pose is cached, and worked out only when asked for.
class Transform : public Component {
public:
    Vector3 LocalPosition() const { return _localPosition; }
    Quaternion LocalRotation() const { return _localRotation; }
    Vector3 LocalScale() const { return _localScale; }
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalPosition(Vector3 position);
    void SetLocalRotation(Quaternion rotation);
    void SetLocalScale(Vector3 scale);
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    void SetLocalPositionAndRotation(Vector3 position, Quaternion rotation);
    /// No offset, no rotation and a scale of one.
    void ResetLocalPose();

    Vector3 Position() const { return World().Matrix.Position(); }
    Quaternion Rotation() const { return World().Rotation; }
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    /// The world scale, as far as three numbers can tell it under a skewing parent.
    Vector3 LossyScale() const;
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);

    Vector3 Right() const { return Rotation() * Vector3::Right; }
    Vector3 Up() const { return Rotation() * Vector3::Up; }
    Vector3 Forward() const { return Rotation() * Vector3::Forward; }
    const Matrix4x4& LocalToWorldMatrix() const { return World().Matrix; }
    Matrix4x4 WorldToLocalMatrix() const { return World().Matrix.Inverse(); }
    /// Never 0, and differs from its last value whenever the world pose may: the key for whatever is cached from it.
    std::uint64_t ChangeStamp() const { return World().Stamp; }

    /// A mark of this moment for `HasChangedBelowSince`.
    static std::uint64_t MarkChanges();
    /// False while nothing at or below this transform has had another local pose, parent or component, nor been
    /// switched on or off, nor has a renderer there been given materials that draw otherwise, since `mark`: what is
    /// kept from a whole subtree then still holds. It may be true though nothing has changed.
    bool HasChangedBelowSince(std::uint64_t mark) const { return _changedAt >= mark; }
    /// Tells `HasChangedBelowSince` of a change at this transform, such as one of its components makes.
    void NoteChange();

    /// Points take the whole pose, vectors rotation and scale, directions only the rotation.
    Vector3 TransformPoint(Vector3 point) const { return World().Matrix.MultiplyPoint3x4(point); }
    Vector3 TransformVector(Vector3 vector) const { return World().Matrix.MultiplyVector(vector); }
    Vector3 TransformDirection(Vector3 direction) const { return Rotation() * direction; }
    Vector3 InverseTransformPoint(Vector3 point) const { return InverseTransformVector(point - Position()); }
    Vector3 InverseTransformVector(Vector3 vector) const;
    Vector3 InverseTransformDirection(Vector3 direction) const { return Rotation().Inverse() * direction; }

    enum class Space { Self, World };
    void Translate(Vector3 offset, Space space = Space::Self);
    void Rotate(Vector3 eulerAngles, Space space = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
    /// Both the point and the axis are in world space.
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 worldPoint, Vector3 up = Vector3::Up);

    Transform* Parent() const { return _parent; }
    Transform* Root();
    /// Becomes the last child, or a root for null. Throws when the parent lies under this transform.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    /// True for the transform itself too.
    bool IsChildOf(const Transform* ancestor) const;
    int ChildCount() const { return static_cast<int>(_children.size()); }
    /// Throws for an index out of range.
    Transform* GetChild(int index) const;
    /// A copy, so the hierarchy may change during a loop over it.
    std::vector<Transform*> Children() const { return _children; }
    /// A child by name, or a descendant by a path such as "Rig/Skeleton"; inactive ones too.
    Transform* Find(std::string_view path) const;
    /// The first descendant of that name, depth first; inactive ones too.
    Transform* FindDescendant(std::string_view name) const;
    /// The names from the root down, joined by "/".
    std::string Path() const;

    int SiblingIndex() const;
    /// An index out of range means the last place.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(-1); }

protected:
    /// The position was changed through any of the public setters.
    virtual void OnLocalPositionSet() {}
    /// This transform has a new parent, or its first place; it hears so before any `OnParentChanged`.
    virtual void OnReparented(bool /*keptWorldPose*/) {}
    /// The world pose has changed, for the first time since it was last read. It must not be read from here.
    virtual void OnWorldPoseOutdated() {}
    /// Sets the position without `OnLocalPositionSet`, for a subclass that derives it.
    void StoreLocalPosition(Vector3 position);

    void CopyFrom(const Component& original, const CopyMap& map) override;
    void Teardown() override;

private:
    friend class Scene;
    friend class SceneObject;

    struct WorldPose {
        Matrix4x4 Matrix;
        Quaternion Rotation;
        /// Set by re-parenting, so that doing it again starts from the very same value.
        Vector3 KeptScale;
        bool HasKeptScale = false;
        bool IsOutdated = true;
        std::uint64_t Stamp = 0;
    };

    const WorldPose& World() const {
        if (_world.IsOutdated) UpdateWorld();
        return _world;
    }
    void UpdateWorld() const;
    void OutdateWorld();
    /// A new local pose.
    void Move();
    void StoreWorldPose(Vector3 position, Quaternion rotation, const Vector3* scale);
    std::vector<Transform*>* Siblings() const;
    void Link(Transform* parent);
    void Unlink();
    void NotifyParentChanged();
    void NotifyChildrenChanged();

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::One;
    mutable WorldPose _world;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    /// The last mark before a change at this transform or below it. Whenever it is the latest mark, so is that of
    /// every transform above, and a change need not be noted any further up.
    std::uint64_t _changedAt = 0;
};

} // namespace Engine
