/*
 * Defines shared property constants, each a pair of stateless functions that read and write one
 * value of a scene object. ClipBuilder::Animate copies the two functions into a track, and PartOf
 * looks the component up at each call, so no constant holds on to an object. Being constinit, they
 * are ready before any dynamic initialiser runs, so static clips can use them.
 */
#include "engine/animation/AnimatedProperties.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace Engine::Animated {
namespace {

// Getters and setters both come through here, so merely reading a canvas group's value adds the
// group when it is missing.
template <class T>
T& PartOf(SceneObject& object) {
    if constexpr (std::is_same_v<T, SceneObject>)
        return object;
    else if constexpr (std::is_same_v<T, Transform>)
        return *object.GetTransform();
    else if constexpr (std::is_same_v<T, CanvasGroup>)
        return *object.GetOrAddComponent<T>();
    else
        return *object.RequireComponent<T>();
}

/// The property behind a getter and a setter of a component.
template <class Owner, auto Getter, auto Setter, class T = std::invoke_result_t<decltype(Getter), Owner&>>
constexpr AnimatedProperty<T> PropertyOf(PropertyBlend blend = AnimatedProperty<T>{}.Blend) {
    // The members are template arguments, so the lambdas capture nothing and convert to plain
    // function pointers. The setter's address also identifies the property in
    // ClipBuilder::Animate.
    return {[](SceneObject& object) { return (PartOf<Owner>(object).*Getter)(); },
            [](SceneObject& object, T value) { (PartOf<Owner>(object).*Setter)(value); }, blend};
}

} // namespace

constinit const AnimatedProperty<bool> Active =
    PropertyOf<SceneObject, &SceneObject::ActiveSelf, &SceneObject::SetActive>();
constinit const AnimatedProperty<Vector3> Position =
    PropertyOf<Transform, &Transform::LocalPosition, &Transform::SetLocalPosition>();
// Keys are mixed as plain numbers, so going from 0 to 720 degrees makes two full turns.
constinit const AnimatedProperty<Vector3> Rotation =
    PropertyOf<Transform, &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles>(PropertyBlend::Angles);
constinit const AnimatedProperty<Vector3> Scale =
    PropertyOf<Transform, &Transform::LocalScale, &Transform::SetLocalScale>();

// Writing sets the x and y angles to zero, so any tilt about those axes is lost.
constinit const AnimatedProperty<float> Angle{
    [](SceneObject& object) { return object.GetTransform()->LocalEulerAngles().z; },
    [](SceneObject& object, float degrees) { object.GetTransform()->SetLocalEulerAngles({0, 0, degrees}); },
    PropertyBlend::Angles};
// Only x is read: a scale of (2, 1, 1) reads as 2 and becomes (2, 2, 2) when written back.
constinit const AnimatedProperty<float> UniformScale{
    [](SceneObject& object) { return object.GetTransform()->LocalScale().x; },
    [](SceneObject& object, float scale) { object.GetTransform()->SetLocalScale(Vector3::One * scale); }};

constinit const AnimatedProperty<Vector2> AnchoredPosition =
    PropertyOf<RectTransform, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition>();
constinit const AnimatedProperty<Vector2> SizeDelta =
    PropertyOf<RectTransform, &RectTransform::SizeDelta, &RectTransform::SetSizeDelta>();
constinit const AnimatedProperty<float> Alpha = PropertyOf<CanvasGroup, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha>();
constinit const AnimatedProperty<bool> BlocksRaycasts =
    PropertyOf<CanvasGroup, &CanvasGroup::BlocksRaycasts, &CanvasGroup::SetBlocksRaycasts>();
constinit const AnimatedProperty<Color> Tint = PropertyOf<Graphic, &Graphic::GetColor, &Graphic::SetColor>();
constinit const AnimatedProperty<float> FillAmount = PropertyOf<Image, &Image::FillAmount, &Image::SetFillAmount>();

} // namespace Engine::Animated
