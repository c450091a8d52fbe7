/*
 * Collects rectangles whose layout is out of date and lays them out later in one go. A changed
 * component reports its rectangle, the request climbs to the outermost parent that places
 * children, and that one waits in a shared queue. Settle empties the queue in passes, outermost
 * first, and each rebuild walks the tree once for widths and once for heights. Controllers call
 * Measure to learn what an object asks for, and record on each rectangle which values they drive.
 */
#include "engine/ui/layout/Layout.h"

#include "engine/core/Collections.h"
#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "engine/ui/Canvas.h"

namespace Engine {

void LayoutComponent::OnSettingChanged() { Layout::MarkForRebuild(GetRectTransform()); }

// The rectangle lists its drivers and the controller lists its rectangles. Both entries are made
// together and once per pair; a repeated call only adds flags, so one release clears everything.
void LayoutController::Drive(RectTransform* rect, DrivenProperties properties) {
    auto& drivers = Require(rect)._drivers;
    const auto found = std::ranges::find(drivers, this, [](const auto& driver) { return driver.first.Get(); });
    if (found != drivers.end()) {
        found->second |= properties;
    } else {
        drivers.emplace_back(this, properties);
        _driven.emplace_back(rect);
    }
}

void LayoutController::ReleaseDriven() {
    // The list is emptied before the loop, so a second release, as when OnDestroy follows
    // OnDisable, finds nothing to do.
    for (const Handle<RectTransform>& rect : std::exchange(_driven, {})) {
        if (rect) std::erase_if(rect->_drivers, [this](const auto& driver) { return driver.first.Get() == this; });
    }
}

void LayoutController::OnDisable() {
    ReleaseDriven();
    LayoutComponent::OnDisable();
}

namespace Layout {
namespace {

/// A pass that resizes something asks for another. Components that fight over a size are cut off after this many.
constexpr int MAX_PASSES = 8;

// Handles, because a rectangle may be destroyed while it waits. MarkForRebuild keeps the entries
// unique.
std::vector<Handle<RectTransform>> pending;
// A count and not a flag, since a controller may call RebuildImmediate in the middle of a rebuild.
int rebuildDepth = 0;

bool IsActive(const RectTransform* rect) {
    return rect && !rect->IsDestroyed() && rect->GetSceneObject()->ActiveInHierarchy();
}

std::vector<LayoutController*> ControllersOf(const RectTransform& rect) {
    return Filter(rect.GetComponents<LayoutController>(), &Component::Enabled);
}

bool PlacesChildren(const RectTransform* rect) {
    return IsActive(rect) && std::ranges::any_of(ControllersOf(*rect), &LayoutController::PlacesChildren);
}

void Apply(RectTransform& rect, Axis axis) {
    if (!IsActive(&rect)) return;
    const std::vector<LayoutController*> controllers = ControllersOf(rect);
    // The walk stops at a rectangle without enabled controllers; layouts further down are queued
    // on their own.
    if (controllers.empty()) return;
    // The rectangle's own size must be final before its children are placed in it, and the
    // children placed before their own layouts run.
    for (const bool placesChildren : {false, true})
        for (LayoutController* controller : controllers)
            if (!controller->IsDestroyed() && controller->PlacesChildren() == placesChildren)
                controller->ApplyLayout(axis);
    for (RectTransform* child : rect.ChildRects()) Apply(*child, axis);
}

void Rebuild(RectTransform& rect) {
    ++CanvasStatistics::Current().LayoutRebuilds;
    ++rebuildDepth;
    const ScopeExit done([] { --rebuildDepth; });
    Guarded([&] {
        Apply(rect, Axis::Horizontal);
        Apply(rect, Axis::Vertical);
    });
}

int DepthOf(const Transform* transform) { return transform ? 1 + DepthOf(transform->Parent()) : 0; }

/// Removes the pending rectangles on or below `top`, or all for null, and gives them outermost first.
std::vector<Handle<RectTransform>> TakePending(const RectTransform* top) {
    std::vector<Handle<RectTransform>> taken;
    // Dead handles go whatever `top` is, and live ones outside `top` stay queued. Inactive ones
    // are dropped without a rebuild, as enabling a layout component marks its rectangle again.
    std::erase_if(pending, [&](const Handle<RectTransform>& rect) {
        if (rect && top && !rect->IsChildOf(top)) return false;
        if (IsActive(rect)) taken.push_back(rect);
        return true;
    });
    std::ranges::stable_sort(taken, {}, [](const Handle<RectTransform>& rect) { return DepthOf(rect); });
    return taken;
}

// Each pass takes its entries out before rebuilding, so whatever a controller marks meanwhile
// falls to the next pass.
void Settle(const RectTransform* top) {
    for (int pass = 0; pass < MAX_PASSES && !pending.empty(); ++pass)
        for (const Handle<RectTransform>& rect : TakePending(top))
            if (rect) Rebuild(*rect);
    // Drops what is still asked for after the last pass, so that components in conflict do not
    // carry their requests into the next call.
    TakePending(top);
}

/// Gathers one of the three values from the components of an object.
class Vote {
public:
    void Cast(float value, int priority) {
        // A negative value is unset and leaves the priority alone, so a component of high priority
        // that is silent on a value does not block the others. Votes of 50 and 80 at priority 0
        // give 80; a further 30 at priority 1 gives 30.
        if (value < 0 || priority < _priority) return;
        Result = priority > _priority ? value : Math::Max(Result, value);
        _priority = priority;
    }

    float Result = LayoutSize::UNSET;

private:
    int _priority = std::numeric_limits<int>::min();
};

} // namespace

void MarkForRebuild(RectTransform* rect) {
    if (!rect || rect->IsDestroyed()) return;
    while (PlacesChildren(rect->ParentRect())) rect = rect->ParentRect();
    if (IsActive(rect) && !ControllersOf(*rect).empty() && !Contains(pending, rect)) pending.push_back(rect);
}

void RebuildImmediate(RectTransform* rect) {
    if (!IsActive(rect)) return;
    Rebuild(*rect);
    // The rebuild above does nothing for a rectangle without controllers, but requests waiting
    // below it are still settled here.
    Settle(rect);
}

void RebuildPending() { Settle(nullptr); }

bool IsRebuilding() { return rebuildDepth > 0; }

LayoutSize Measure(const RectTransform* rect, Axis axis, bool stretched) {
    Vote min;
    Vote preferred;
    Vote flexible;
    for (const Ref<Component>& component : Require(rect).GetSceneObject()->Components()) {
        const auto* element = component.As<ILayoutElement>();
        if (!element || !component->Enabled()) continue;
        const LayoutSize size = element->Measure(axis);
        min.Cast(size.Min, element->LayoutPriority());
        preferred.Cast(size.Preferred, element->LayoutPriority());
        flexible.Cast(size.Flexible, element->LayoutPriority());
    }
    // A flexible share of 0 counts as asking for nothing, whereas a minimum of 0 counts as a
    // request.
    if (min.Result < 0 && preferred.Result < 0 && flexible.Result <= 0 && !stretched) {
        const float own = Math::Max(0.0f, On(axis, rect->SizeDelta()));
        return {own, own, 0};
    }
    // The preferred size never falls below the minimum: a minimum of 50 with a preferred 30 gives
    // 50 for both.
    return {Math::Max(min.Result, 0.0f), Math::Max(preferred.Result, min.Result, 0.0f),
            Math::Max(flexible.Result, 0.0f)};
}

} // namespace Layout

} // namespace Engine
