#pragma once

#include "engine/ui/UiComponent.h"

namespace Engine {
class LinearLayoutGroup;
}

namespace QudaPlatform {

using namespace Engine;

/// Gives a dialog's picture the height that its shape asks for, within the room that is left.
class ComputePopUpVisualContentHeight final : public UiComponent {
public:
    /// An image on the object overrides it.
    float AspectRatio = 1;
    /// The layout controller sets these two.
    float maxHeight = 0;
    float panelWidth = 0;
    bool noMargin = false;

    /// 0 stands for three tenths of its natural height.
    void SetMinHeight(float height) { _minHeight = height; }
    void SetMaxHeight(float height) { _maxImageHeight = height; }

private:
    void OnLateUpdate() override;

    float _minHeight = 0;
    float _maxImageHeight = 0;
};

/// Keeps the text on its object as high as its lines are.
class ComputeTextHeight final : public UiComponent {
    void OnUpdate() override;
};

/// Shares the height of the screen between a dialog's scrolling area, its picture and the rest.
class PopUpLayoutContentController final : public UiComponent {
public:
    Handle<ComputePopUpVisualContentHeight> popUpVisualContentControl;
    Handle<RectTransform> contentRectTransform;
    /// The scrolling area.
    Handle<RectTransform> rectTransform;
    /// The picture's column in a landscape dialog.
    Handle<RectTransform> rightSideRectTransform;
    Handle<LinearLayoutGroup> parentLayoutGroup;
    Handle<RectTransform> outerParent;
    bool portrait = true;
    float minHeight = 234;

    bool HasStabilized() const { return _sameHeightFrameCount > 2; }

private:
    void OnCreate() override { Apply(); }
    void OnUpdate() override;
    void Apply();
    void LimitVisualContent(float scrollMaximum);

    float _previousFrameHeight = 0;
    int _sameHeightFrameCount = 0;
};

} // namespace QudaPlatform
