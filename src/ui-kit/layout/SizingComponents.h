#pragma once

#include "engine/ui/UiComponent.h"

namespace Engine {
class ScrollView;
}

namespace QudaPlatform {

using namespace Engine;

/// Lets a scroll view move vertically only while its content is taller than it is.
class ScrollViewHandler final : public UiComponent {
public:
    Handle<ScrollView> scrollRect;
    Handle<RectTransform> scrollRectTransform;
    Handle<RectTransform> content;

private:
    void OnUpdate() override;
};

/// Keeps its rectangle as large as its active children are together.
class SizeFitFromChildren final : public UiComponent {
public:
    bool fitWidth = true;
    bool fitHeight = true;
    float padding = 0;

private:
    void OnFirstFrame() override { OnUpdate(); }
    void OnUpdate() override;
};

/// Gives its layout element the size for this kind of device, as far as its parent has room.
class ComputeLayoutSizeForDevice final : public UiComponent {
public:
    float width = 796;
    float height = 342;
    float tabletWidth = 977;
    float tabletHeight = 466;

private:
    void OnFirstFrame() override;
};

/// Enlarges its object on tablets.
class ScaleWithBreakpoint final : public UiComponent {
public:
    float TabletScale = 1.25f;

private:
    void OnFirstFrame() override;
};

} // namespace QudaPlatform
