#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroups.h"

// Small components of the co-building screens' views, for the sizes that rows and columns cannot give. Each works on
// the rectangle of its own object.
namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// Gives the layout element beside it the height that its text wants at the present width.
class TextContainerLayoutElement final : public UiComponent {
public:
    Handle<Text> _text;

protected:
    void OnRectChanged() override;
};

/// Sizes its rectangle to the bounds of its direct children, plus padding; without children it keeps its size.
class CustomContentSizeFitter final : public UiComponent {
public:
    bool fitWidth = true;
    bool fitHeight = true;
    int widthPadding = 0;
    int heightPadding = 0;

protected:
    void OnUpdate() override;
};

/// Fits as many sub-build pictures as there is room for between two arrows, and widens the arrows to the room left.
class BackwardsPanelContentFitter final : public UiComponent {
public:
    Handle<RectTransform> parentPanel;
    Handle<RectTransform> leftArrowRect;
    Handle<RectTransform> rightArrowRect;
    Handle<RectTransform> subBuildImage;
    Handle<LinearLayoutGroup> horizontalLayoutGroup;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    float _subBuildImageRectWidth = 0;
};

/// Keeps its rectangle within a range of sizes and at an aspect, centred in its parent.
class RectTransformClamp final : public UiComponent {
public:
    Vector2 minSize{100, 100};
    Vector2 maxSize{500, 500};
    bool restrictAspect = true;
    /// Width over height.
    float aspectRatio = 1;

    void Apply();

protected:
    void OnUpdate() override { Apply(); }
};

/// Grows and shrinks an icon with the screen, against the screen that it was drawn for.
class ScaleWithReferenceResolution final : public UiComponent {
public:
    Vector2 referenceResolution{2532, 1170};
    bool keepOriginalAspectRatio = true;
    Vector2 originalSize{72, 72};

    void Apply();

protected:
    void OnRectChanged() override { Apply(); }
};

/// Shows its object only on phones, only on tablets, or on both, and follows the device's class as it changes.
class DeviceTypeActivator final : public Component {
public:
    bool activateOnPhones = true;
    bool activateOnTablets = true;

    void Refresh();

protected:
    void Construct() override;
    void OnDestroy() override;
};

/// Takes touches and draws nothing.
class Touchable final : public Graphic {
protected:
    void PopulateMesh(UiMesh&, float) override {}
};

} // namespace QudaPlatform::CoBuilding
