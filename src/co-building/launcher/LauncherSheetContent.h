#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
} // namespace Engine

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// The part of a launcher screen that the launcher shows in its sheet on phones and in the left half on tablets.
/// It starts transparent: the launcher fades it in once it is placed.
class LauncherSheetContent final : public Component {
public:
    float PreferredHeight() const { return _preferredHeight; }
    /// Also the height of the content's rectangle.
    void SetPreferredHeight(float height);
    float MinHeight() const { return _minHeight; }
    void SetMinHeight(float height) { _minHeight = height; }
    RectTransform* Rect() const;
    CanvasGroup* GetCanvasGroup() const { return _canvasGroup; }

protected:
    void OnCreate() override;

private:
    float _preferredHeight = 0;
    float _minHeight = 0;
    Handle<CanvasGroup> _canvasGroup;
};

} // namespace QudaPlatform::CoBuilding
