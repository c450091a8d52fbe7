#pragma once

#include "engine/ui/UiComponent.h"

namespace Engine {

/// What something asks of a layout along one axis.
struct LayoutSize {
    static constexpr float UNSET = -1;

    float Min = UNSET;
    float Preferred = UNSET;
    /// Its share of the room that is left over.
    float Flexible = UNSET;
};

/// A component that knows what size its rectangle should have.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    /// Heights are asked for once widths are settled.
    virtual LayoutSize Measure(Axis axis) const = 0;
    /// Among the components of one object the highest priority decides, and among equals the largest value.
    virtual int LayoutPriority() const { return 0; }
};

/// A component that has a say in the layout, which is rebuilt whenever it changes.
class LayoutComponent : public UiComponent {
protected:
    void OnEnable() override { OnSettingChanged(); }
    void OnDisable() override { OnSettingChanged(); }
    void OnSettingChanged() override;
};

/// A component that sizes its own rectangle or places its children.
class LayoutController : public LayoutComponent {
public:
    /// Runs for all widths first, then for all heights.
    virtual void ApplyLayout(Axis axis) = 0;
    /// Those that size their own rectangle run before those that place children.
    virtual bool PlacesChildren() const { return false; }

protected:
    /// Marks values of a rectangle as set by this component, until it releases them or is disabled.
    void Drive(RectTransform* rect, DrivenProperties properties);
    void ReleaseDriven();

    void OnDisable() override;
    void OnDestroy() override { ReleaseDriven(); }

private:
    std::vector<Handle<RectTransform>> _driven;
};

/// Layouts are rebuilt before the frame is drawn, and only where something has changed.
namespace Layout {

void MarkForRebuild(RectTransform* rect);
/// Lays out an active rectangle and what lies below it, at once.
void RebuildImmediate(RectTransform* rect);
void RebuildPending();
/// Whether a layout is being rebuilt: true inside a controller's pass and in whatever that calls.
bool IsRebuilding();

/// What the components of an object ask for together, with no value left unset. One that asks for nothing keeps the
/// size that it has, unless it is `stretched`.
LayoutSize Measure(const RectTransform* rect, Axis axis, bool stretched = false);
inline float PreferredWidth(const RectTransform* rect) { return Measure(rect, Axis::Horizontal).Preferred; }
inline float PreferredHeight(const RectTransform* rect) { return Measure(rect, Axis::Vertical).Preferred; }

} // namespace Layout

} // namespace Engine
