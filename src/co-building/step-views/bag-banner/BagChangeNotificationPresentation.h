#pragma once

#include "engine/scene/ObjectTemplate.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ViewBuilder.h"
#include "framework/agents/Presentation.h"

namespace QudaPlatform::CoBuilding {

class HappyBagElement;

/// A bag number, or a range of them, that drops in from the top over a darkened screen and stays long enough to
/// read.
class BagChangeNotificationPresentation final : public Presentation {
public:
    static constexpr float _amplitude = 1.0f;
    static constexpr float _period = 1.0f;
    /// From the start of a banner to its end.
    static constexpr float BANNER_DURATION = 2.8f;

    static Ui::Node Template();

    /// `action` runs once, when the banner ends or is cut short.
    void ShowBagChangeNotification(const std::string& label, Action<> action);

    /// The element on screen, or null.
    HappyBagElement* Element() const { return _element; }
    bool IsDarkenerActive() const;
    float DarkenerAlpha() const;

    void Destroy() override;

private:
    /// Inactive, until the banner's first frame places it.
    HappyBagElement* CreateBagElement(const std::string& label);
    void OnEnded();

    static Ui::Node Element(std::string name, float width);

    ObjectTemplate _singleBagElementTemplate = Element("SingleBag", 140).ToTemplate();
    ObjectTemplate _multiBagElementTemplate = Element("MultiBag", 170).ToTemplate();
    Handle<RectTransform> _backgroundDarkener;
    Handle<CanvasGroup> _darkenerGroup;
    Sequence _activeSequence;
    /// The darkener's fade after a banner; a new banner stops it, so that it cannot switch the darkener off.
    Tween _darkenerFade;
    Handle<HappyBagElement> _element;
    Action<> _action;
};

using IBagChangeNotificationPresentation = BagChangeNotificationPresentation;

} // namespace QudaPlatform::CoBuilding
