#pragma once

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/ViewBuilder.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// A bag number on a small label that the bag banner moves and fades.
class HappyBagElement final : public UiComponent {
public:
    static Ui::Node Template(std::string name = "HappyBag");

    void SetBagLabel(const std::string& bagLabel);
    RectTransform* GetTransform() const { return _happyBagElement; }
    CanvasGroup* GetCanvasGroup() const { return _canvasGroup; }

private:
    Handle<RectTransform> _happyBagElement;
    Handle<Text> _bagLabel;
    Handle<CanvasGroup> _canvasGroup;
};

} // namespace QudaPlatform::CoBuilding
