#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Masks.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroups.h"
#include "engine/ui/sprites/SpriteBuilder.h"

/// Views are described as trees of nodes, and then built. (Screens of the app use ui-kit/Kit.h, which adds the design
/// system's labels, panels and buttons to what is here.)
///
///     Ui::Node BagHintPresentation::Template() {      // a static member, so that it can name private fields
///         using namespace Ui;
///         using Self = BagHintPresentation;
///         return Node().Screen().Children({
///             Box("Dimmer", {0, 0, 0, 0.4f}).Stretch(),
///             Box("Card", Color::White, 24)
///                 .At(Align::Bottom, {0, 32})
///                 .Row({.Spacing = 12, .Padding = {24, 16}})
///                 .Fit()
///                 .Group()
///                 .Into(&Self::_fader)                // a Handle<CanvasGroup>: the field's type picks the component
///                 .Children({
///                     Picture("Icon", Sprites::Icon("shopping_bag"), Color::Black).Size(32),
///                     PlainText("Label", "", {.FontSize = 18}).Into(&Self::_label),
///                     Box("Close", Color::Red, 24).Size(48).With<Button>().Into(&Self::_close),
///                 }),
///         });
///     }
///
///     const Ui::ViewTemplate<BagHintPresentation> TEMPLATE{"Presentations/BagHint"};
namespace Engine::Ui {

namespace Detail {

/// The component that a step works on: the one that is there, else a new one.
template <class T>
T& ComponentOf(SceneObject& object) {
    if constexpr (std::is_same_v<T, SceneObject>)
        return object;
    else if constexpr (std::is_default_constructible_v<T>)
        return *object.GetOrAddComponent<T>();
    else
        return *object.RequireComponent<T>();
}

[[noreturn]] void ThrowMissing(const SceneObject& object, Type wanted);

/// An object, or its component of the kind that a field or a setter takes.
struct Part {
    SceneObject& Source;

    template <class T>
    T* As() const {
        if constexpr (std::is_same_v<T, SceneObject>)
            return &Source;
        else if (T* component = Source.GetComponent<T>())
            return component;
        else
            ThrowMissing(Source, TypeOf<T>());
    }
    template <class T, bool IsStrong>
    void StoreIn(Engine::Detail::Reference<T, IsStrong>& field) const {
        field = As<T>();
    }
    template <class T>
    void StoreIn(T*& field) const {
        field = As<T>();
    }
    template <class Item>
    void StoreIn(std::vector<Item>& list) const {
        StoreIn(list.emplace_back());
    }

    template <class Owner, class Field>
    void GiveTo(Owner& owner, Field Owner::* field) const {
        StoreIn(owner.*field);
    }
    template <class Owner, class T>
    void GiveTo(Owner& owner, void (Owner::*setter)(T*)) const {
        (owner.*setter)(As<T>());
    }
};

template <class Lambda, class T>
T ParameterOf(void (Lambda::*)(T&) const);

} // namespace Detail

/// The description of one object with a rectangle. Its steps run in the order in which they are written, then its
/// children are built; the components' callbacks wait until the whole tree stands. It starts 100 by 100, centred.
class Node {
public:
    explicit Node(std::string name = "View") : _name(std::move(name)) {}

    Node& Children(std::vector<Node> children);

    // Where it stands. In a row, column or grid only the size counts.

    /// Over the whole parent: `Stretch()`, `Stretch(8)`, `Stretch({16, 8})`, `Stretch({left, right, top, bottom})`.
    Node& Stretch(Insets insets = {});
    /// Puts that point of the node on the same point of the parent, then moves it; y is up.
    Node& At(Align point, Vector2 offset = {});
    /// A bar along the top, bottom, left or right edge of the parent.
    Node& Dock(Align edge, float thickness, Insets margins = {});
    /// Over a part of the parent, given in fractions of it.
    Node& Anchors(Vector2 min, Vector2 max, Insets insets = {});
    Node& Pivot(Vector2 pivot);
    Node& Offset(Vector2 anchoredPosition);
    /// A row or column keeps to these too; any side that is not given follows the content.
    Node& Size(float width, float height) { return Width(width).Height(height); }
    Node& Size(float side) { return Size(side, side); }
    Node& Width(float width) { return Length(Axis::Horizontal, width); }
    Node& Height(float height) { return Length(Axis::Vertical, height); }
    /// Counter-clockwise.
    Node& Rotate(float degrees);
    Node& Scale(float x, float y);
    Node& Scale(float factor) { return Scale(factor, factor); }

    // Layout.

    Node& Row(const LinearLayout& layout = {});
    Node& Column(const LinearLayout& layout = {});
    Node& Grid(const GridLayout& layout);
    /// Takes the size of its content. A row or column does that for its children anyway.
    Node& Fit() { return FitWidth().FitHeight(); }
    Node& FitWidth();
    Node& FitHeight();
    /// In a row or column: takes a share of the room that is left over.
    Node& GrowWidth(float share = 1);
    Node& GrowHeight(float share = 1);
    Node& IgnoreLayout();
    Node& Aspect(float widthOverHeight, AspectMode mode = AspectMode::FitInParent);

    // Drawing and touches.

    /// The root of an agent's view: stretched, with a canvas and a ray caster of its own.
    Node& Screen();
    /// Adds a `CanvasGroup`.
    Node& Group(float alpha = 1);
    /// Clips the children to the rectangle, smoothly.
    Node& Clip(float cornerRadius = 0);
    /// The colour of its image or text.
    Node& Tint(Color color);
    /// Lets its text get smaller, down to that fraction of its size, where it would not fit.
    Node& ShrinkToFit(float smallest = 0.6f);
    /// Keeps its text on one line, which ends in "…" where it is too long.
    Node& SingleLine();
    /// Makes its graphic take touches, or adds an invisible one that does.
    Node& CatchTouches();
    /// Lets touches pass through it and all below it.
    Node& PassTouches();
    Node& Active(bool active);
    Node& Inactive() { return Active(false); }

    // Any component. All of these use the one that the node already has, and else add it.

    /// `With<Button, Animator>()`
    template <class... Components>
    Node& With() {
        return Do([](SceneObject& object) { (Detail::ComponentOf<Components>(object), ...); });
    }
    /// `With([](Slider& slider) { slider.SetMaxValue(10); })`
    template <class Lambda, class T = decltype(Detail::ParameterOf(&Lambda::operator()))>
    Node& With(Lambda configure) {
        return Do([configure](SceneObject& object) { configure(Detail::ComponentOf<T>(object)); });
    }
    /// Sets a field or calls a setter: `Set(&Card::_delay, 0.2f)`, `Set(&Text::SetAutoSizeRange, 10, 18)`.
    template <class T, class Member, class... Values>
    Node& Set(Member T::* member, Values... values) {
        return Do([=](SceneObject& object) {
            if constexpr (std::is_function_v<Member>)
                (Detail::ComponentOf<T>(object).*member)(values...);
            else
                Detail::ComponentOf<T>(object).*member = (values, ...);
        });
    }

    // Wiring. A field may be a handle to any component, to the `RectTransform` or to the `SceneObject`, or a vector of
    // such handles, which is added to. A setter that takes a pointer does as well. A missing component throws.

    /// Hands this node to the nearest component of that class on or above it: `Into(&Self::_title)`.
    template <class Owner, class Member>
    Node& Into(Member Owner::* member) {
        return Finally([member](SceneObject& object) {
            Owner* owner = object.GetComponentInParent<Owner>(true);
            if (!owner) Detail::ThrowMissing(object, TypeOf<Owner>());
            Detail::Part{object}.GiveTo(*owner, member);
        });
    }
    /// The same for a field of a record in that component: `Into(&Self::_phone, &Parts::Handle)`.
    template <class Owner, class Record, class Member>
    Node& Into(Record Owner::* record, Member Record::* member) {
        return Finally([=](SceneObject& object) {
            Detail::Part{object}.GiveTo(Require(object.GetComponentInParent<Owner>(true)).*record, member);
        });
    }
    /// Stores it in a variable, which must last until the view is built.
    template <class Variable>
        requires(!std::is_member_pointer_v<Variable>)
    Node& Into(Variable& variable) {
        return Finally([&variable](SceneObject& object) { Detail::Part{object}.StoreIn(variable); });
    }

    /// A step of your own, now or once the node's children stand.
    Node& Do(std::function<void(SceneObject&)> step);
    Node& Finally(std::function<void(SceneObject&)> step);

    SceneObject* Build(Transform* parent = nullptr) const;
    template <class T>
    T* Build(Transform* parent = nullptr) const {
        return Detail::Part{*Build(parent)}.As<T>();
    }
    /// Builds into an object that exists, as a template's function must; the object keeps its name.
    void ApplyTo(SceneObject& object) const;
    /// For a field that holds the template of an item, with `With<Item>()` on this node.
    ObjectTemplate ToTemplate() const;

private:
    Node& Length(Axis axis, float length);

    std::string _name;
    std::vector<std::function<void(SceneObject&)>> _steps;
    std::vector<std::function<void(SceneObject&)>> _finalSteps;
    std::vector<Node> _children;
};

/// A plain or rounded rectangle: an `Image`, which takes touches.
Node Box(std::string name, Color color, float cornerRadius = 0);
/// An `Image` that lets touches pass. It has the sprite's size and keeps its shape; a sprite with borders is sliced.
Node Picture(std::string name, Ref<Sprite> sprite = nullptr, Color tint = Color::White);
/// A `RawImage` that lets touches pass.
Node RawPicture(std::string name, Ref<Texture> texture = nullptr);
/// A `Text` that lets touches pass.
Node PlainText(std::string name, std::string text, const TextFormat& format = {}, Color color = Color::Black);
/// Takes up the room that is left over in a row or a column.
Node Spacer(float share = 1);

/// Registers a view under a resource path; define it at file scope. The root gets a `T` before its own steps run.
template <class T>
class ViewTemplate : public RegisteredTemplate {
public:
    explicit ViewTemplate(std::string path, Node (*describe)() = &T::Template)
        : RegisteredTemplate(
              std::move(path),
              [describe](SceneObject& root) {
                  Node().With<T>().ApplyTo(root);
                  describe().ApplyTo(root);
              },
              TypeOf<T>()) {}
};

} // namespace Engine::Ui
