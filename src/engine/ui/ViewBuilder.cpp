/*
 * Builder methods only record closures on the node; nothing in the scene changes until ApplyTo
 * replays them. On one object it makes sure of a rectangle, runs the steps in the order they were
 * written, builds the children depth first, and then runs the final steps. A later step therefore
 * overrides an earlier one, and a child can rely on whatever its parent's steps have added.
 * ApplyTo is const, so one node can be built many times. The free functions at the end return
 * nodes whose first steps are already filled in, which callers then extend.
 */
#include "engine/ui/ViewBuilder.h"

#include "engine/core/Collections.h"
#include "engine/text/Format.h"

namespace Engine::Ui {

void Detail::ThrowMissing(const SceneObject& object, Type wanted) {
    throw InvalidOperationException(
        Format("The view has no {0} at {1}.", wanted.Name(), object.GetTransform()->Path()));
}

// Calls add up: a second list goes after the first, so its nodes become later siblings.
Node& Node::Children(std::vector<Node> children) {
    std::ranges::move(children, std::back_inserter(_children));
    return *this;
}

Node& Node::Stretch(Insets insets) { return Anchors(Vector2::Zero, Vector2::One, insets); }

Node& Node::At(Align point, Vector2 offset) {
    return Set(&RectTransform::SetAnchorsAndPivot, PointOf(point)).Offset(offset);
}

// The bar spans the parent along one axis and has the given thickness along the other. For an edge
// point of (0.5, 1) the thickness runs vertically, the anchors become (0, 1) and (1, 1), and the
// thickness sets the height.
Node& Node::Dock(Align edge, float thickness, Insets margins) {
    const Vector2 point = PointOf(edge);
    const Axis across = point.x == 0.5f ? Axis::Vertical : Axis::Horizontal;
    Vector2 min = Vector2::Zero;
    Vector2 max = Vector2::One;
    // Both anchors get the edge's coordinate on this axis, so the parent's size adds nothing to
    // the thickness.
    On(across, min) = On(across, max) = On(across, point);
    // With the pivot on the edge, the margin there stays as it is when the thickness is set.
    return Pivot(point)
        .Anchors(min, max, margins)
        .Set(static_cast<void (RectTransform::*)(Axis, float)>(&RectTransform::SetSize), across, thickness);
}

Node& Node::Anchors(Vector2 min, Vector2 max, Insets insets) {
    return Set(&RectTransform::SetAnchors, min, max).Set(&RectTransform::SetInsets, insets);
}

Node& Node::Pivot(Vector2 pivot) { return Set(&RectTransform::SetPivot, pivot); }

Node& Node::Offset(Vector2 anchoredPosition) { return Set(&RectTransform::SetAnchoredPosition, anchoredPosition); }

Node& Node::Length(Axis axis, float length) {
    return With([=](RectTransform& rect) {
        rect.SetSize(axis, length);
        // The parent's own steps have run by now, so a group added by Row or Column is found here.
        // One added in a final step would come too late, and the layout would not be told of this
        // length.
        if (rect.Parent() && rect.Parent()->GetComponent<LinearLayoutGroup>())
            rect.GetSceneObject()->GetOrAddComponent<LayoutElement>()->SetFixedSize(axis, length);
    });
}

Node& Node::Rotate(float degrees) {
    return With([=](RectTransform& rect) { rect.SetLocalEulerAngles({0, 0, degrees}); });
}

Node& Node::Scale(float x, float y) {
    return With([=](RectTransform& rect) { rect.SetLocalScale({x, y, 1}); });
}

// With picks the component from the lambda's parameter type, so naming the group there is what
// adds it to the object.
Node& Node::Row(const LinearLayout& layout) {
    return With([=](HorizontalLayoutGroup& group) { group.SetSettings(layout); });
}

Node& Node::Column(const LinearLayout& layout) {
    return With([=](VerticalLayoutGroup& group) { group.SetSettings(layout); });
}

Node& Node::Grid(const GridLayout& layout) { return Set(&GridLayoutGroup::SetSettings, layout); }

Node& Node::FitWidth() { return Set(&ContentSizeFitter::SetFit, Axis::Horizontal, FitMode::PreferredSize); }

Node& Node::FitHeight() { return Set(&ContentSizeFitter::SetFit, Axis::Vertical, FitMode::PreferredSize); }

Node& Node::GrowWidth(float share) { return Set(&LayoutElement::SetFlexibleWidth, share); }

Node& Node::GrowHeight(float share) { return Set(&LayoutElement::SetFlexibleHeight, share); }

Node& Node::IgnoreLayout() { return Set(&LayoutElement::SetIgnoreLayout, true); }

Node& Node::Aspect(float widthOverHeight, AspectMode mode) {
    return Set(&AspectRatioFitter::SetAspectRatio, widthOverHeight).Set(&AspectRatioFitter::SetMode, mode);
}

Node& Node::Screen() { return Stretch().With<Canvas, GraphicRaycaster>(); }

Node& Node::Group(float alpha) { return Set(&CanvasGroup::SetAlpha, alpha); }

Node& Node::Clip(float cornerRadius) { return Set(&RectMask::SetCornerRadius, cornerRadius); }

Node& Node::Tint(Color color) { return Set(&Graphic::SetColor, color); }

// The range is worked out when the step runs, from the font size of that moment, so the format
// must be set in an earlier step. A size of 18 with 0.6 gives 10.8 to 18.
Node& Node::ShrinkToFit(float smallest) {
    return With([=](Text& text) { text.SetAutoSizeRange(text.FontSize() * smallest, text.FontSize()); });
}

Node& Node::SingleLine() { return Set(&Text::SetWordWrap, false).Set(&Text::SetOverflow, TextOverflow::Ellipsis); }

Node& Node::CatchTouches() {
    return Do([](SceneObject& object) {
        // Only a graphic from an earlier step is found, so this belongs after the steps that add
        // an image or a text.
        if (Graphic* graphic = object.GetComponent<Graphic>()) return graphic->SetRaycastTarget(true);
        object.AddComponent<TouchArea>();
    });
}

Node& Node::PassTouches() { return Set(&CanvasGroup::SetBlocksRaycasts, false); }

Node& Node::Active(bool active) {
    return Do([=](SceneObject& object) { object.SetActive(active); });
}

Node& Node::Do(std::function<void(SceneObject&)> step) {
    _steps.push_back(std::move(step));
    return *this;
}

Node& Node::Finally(std::function<void(SceneObject&)> step) {
    _finalSteps.push_back(std::move(step));
    return *this;
}

SceneObject* Node::Build(Transform* parent) const {
    return SceneObject::Build(_name, parent, [this](SceneObject& object) { ApplyTo(object); });
}

void Node::ApplyTo(SceneObject& object) const {
    // An object that already has a rectangle keeps its position and layer. ViewTemplate depends on
    // that, as it applies two nodes to the same root.
    if (!object.GetComponent<RectTransform>()) {
        Transform* parent = object.AddComponent<RectTransform>()->Parent();
        RectOf(&object)->SetAnchoredPosition(Vector2::Zero);
        if (parent) object.SetLayer(parent->GetSceneObject()->Layer());
    }
    // These run before any child exists, so that layout groups and the owners that Into looks for
    // are in place for the children.
    for (const auto& step : _steps) step(object);
    for (const Node& child : _children) {
        // The child is created with its rectangle, so its ApplyTo skips the block above. That is
        // why the name and the layer are given here; the layer is read after this object's steps
        // and so includes a change made by them.
        SceneObject* created = SceneObject::Create<RectTransform>(child._name, object.GetTransform());
        created->SetLayer(object.Layer());
        child.ApplyTo(*created);
    }
    // Children have finished their own final steps by now, so wiring runs from the leaves up to
    // the root.
    for (const auto& step : _finalSteps) step(object);
}

// The template holds a copy of the node and does not depend on this one's lifetime. A variable
// given to Into is still held by reference and must outlive the template's use.
ObjectTemplate Node::ToTemplate() const {
    return {_name, [node = *this](SceneObject& object) { node.ApplyTo(object); }};
}

Node Box(std::string name, Color color, float cornerRadius) {
    return Node(std::move(name)).With([=](Image& image) {
        image.SetColor(color);
        // Without a radius the image gets no sprite and stays a plain rectangle.
        if (cornerRadius <= 0) return;
        image.SetSprite(Sprites::RoundedRect(cornerRadius));
        // Slicing keeps the corners at their radius when the box is stretched.
        image.SetImageType(ImageType::Sliced);
    });
}

Node Picture(std::string name, Ref<Sprite> sprite, Color tint) {
    return Node(std::move(name)).With([=](Image& image) {
        image.SetSprite(sprite);
        image.SetColor(tint);
        image.SetRaycastTarget(false);
        image.SetPreserveAspect(true);
        // This needs the sprite set above. As it belongs to the node's first step, a Size or
        // Stretch chained by the caller still wins.
        image.SetNativeSize();
        if (sprite && sprite->Border != Vector4::Zero) image.SetImageType(ImageType::Sliced);
    });
}

Node RawPicture(std::string name, Ref<Texture> texture) {
    return Node(std::move(name)).Set(&RawImage::SetTexture, texture).Set(&Graphic::SetRaycastTarget, false);
}

// The text steps come first because Tint and the raycast setter ask only for a Graphic, and the
// Text is the one they are meant to find.
Node PlainText(std::string name, std::string text, const TextFormat& format, Color color) {
    return Node(std::move(name))
        .Set(&Text::SetText, std::move(text))
        .Set(&Text::SetFormat, format)
        .Tint(color)
        .Set(&Graphic::SetRaycastTarget, false);
}

Node Spacer(float share) {
    // Size(0) must come first. In a row or column it also sets the flexible share to 0, which
    // would wipe out the share given here. Spacer(2) in a row ends with a flexible width of 2 and
    // zero for everything else.
    return Node("Spacer").Size(0).With([=](LayoutElement& element) {
        // The node needs a parent, and any parent without a horizontal group is treated as a
        // column.
        const bool inRow = element.GetTransform()->Parent()->GetComponent<HorizontalLayoutGroup>();
        inRow ? element.SetFlexibleWidth(share) : element.SetFlexibleHeight(share);
    });
}

} // namespace Engine::Ui
