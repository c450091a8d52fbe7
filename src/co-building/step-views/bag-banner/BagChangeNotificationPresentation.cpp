/*
 * Plays a bag banner as one timed sequence: the screen darkens, an element made from the
 * single-bag or multi-bag template drops in, and the darkener fades again. Completion and kill
 * both end in OnEnded, which destroys the element, fades out whatever darkness is left and runs
 * the caller's action. A new banner first kills the old one, so one element is held at a time.
 */
#include "co-building/step-views/bag-banner/BagChangeNotificationPresentation.h"

#include "co-building/ui/HappyBagElement.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform::CoBuilding {
namespace {

const Ui::ViewTemplate<BagChangeNotificationPresentation> TEMPLATE{"Presentations/CoBuilding/BagChangeNotification"};

// DARKEN, DROP and GROW are durations; DROP_START and LIGHTEN_AT count from the banner's start.
// The drop runs from 0.15 to 1.65 and the growth ends at 0.55; the element then rests until 2.65,
// when the darkener takes the remaining 2.8 - 2.65 = 0.15 to clear.
constexpr float DARKEN = 0.15f;
constexpr float DROP_START = 0.15f;
constexpr float DROP = 1.5f;
constexpr float GROW = 0.4f;
constexpr float LIGHTEN_AT = 2.65f;
constexpr float START_SCALE = 0.8f;

} // namespace

Ui::Node BagChangeNotificationPresentation::Element(std::string name, float width) {
    return HappyBagElement::Template(std::move(name)).Size(width, 72);
}

Ui::Node BagChangeNotificationPresentation::Template() {
    using namespace Kit;
    using Self = BagChangeNotificationPresentation;
    // The darkener's one node fills both handles: the rect serves to switch it on and off, the
    // canvas group to fade it.
    return Node().Screen().PassTouches().Children({
        Dimmer("Darkener").Group(0).Inactive().Into(&Self::_backgroundDarkener).Into(&Self::_darkenerGroup),
    });
}

HappyBagElement* BagChangeNotificationPresentation::CreateBagElement(const std::string& label) {
    // A range of bags ("3-4") needs the wider element.
    const ObjectTemplate& kind =
        label.find('-') != std::string::npos ? _multiBagElementTemplate : _singleBagElementTemplate;
    auto* element = kind.Instantiate<HappyBagElement>(GetTransform());
    element->GetSceneObject()->SetActive(false);
    element->SetBagLabel(label);
    return element;
}

void BagChangeNotificationPresentation::ShowBagChangeNotification(const std::string& label, Action<> action) {
    // The banner on screen goes first, with its action.
    std::exchange(_activeSequence, nullptr).Kill();
    // Has to follow the kill above, because ending the old banner starts another fade.
    _darkenerFade.Kill();
    // Stored only now, since ending the old banner empties `_action`.
    _action = std::move(action);

    HappyBagElement* element = CreateBagElement(label);
    _element = element;
    RectTransform* rect = element->GetRectTransform();

    // The drop starts half a screen plus the element's own height up and ends at zero: on a screen
    // 800 high, the element of 72 starts at 400 + 72 = 472.
    const float halfScreen = GetRectTransform()->Size().y / 2;
    const Handle<HappyBagElement> shown = element;
    _activeSequence =
        Sequence::Create(this)
            .InsertCallback(0, Bind(this,
                                    [this, shown] {
                                        if (!shown) return;
                                        RectTransform* placed = shown->GetRectTransform();
                                        placed->SetAnchoredPosition(
                                            {0, GetRectTransform()->Size().y / 2 + placed->Size().y});
                                        placed->SetLocalScale(Vector3::One * START_SCALE);
                                        if (CanvasGroup* group = shown->GetCanvasGroup()) group->SetAlpha(0);
                                        _backgroundDarkener->GetSceneObject()->SetActive(true);
                                        _darkenerGroup->SetAlpha(0);
                                    }))
            .Insert(0, Tweens::Fade(_darkenerGroup, 1, DARKEN))
            .InsertCallback(DROP_START, Bind(this,
                                             [shown] {
                                                 if (shown) shown->GetSceneObject()->SetActive(true);
                                             }))
            .Insert(DROP_START, Tweens::AnchoredPosition(rect, {0, 0}, DROP)
                                    .From(Vector2{0, halfScreen + rect->Size().y}, false)
                                    .SetEase(Ease::OutElastic, _amplitude, _period))
            .Insert(DROP_START, Tweens::Scale(rect, 1, GROW).SetEase(Ease::OutBounce, _amplitude, _period))
            .Insert(DROP_START, Tweens::Fade(element->GetCanvasGroup(), 1, GROW))
            .Insert(LIGHTEN_AT, Tweens::Fade(_darkenerGroup, 0, BANNER_DURATION - LIGHTEN_AT))
            .OnComplete(Bind(this, &BagChangeNotificationPresentation::OnEnded))
            .OnKill(Bind(this, &BagChangeNotificationPresentation::OnEnded));
}

// On completion and on a kill alike; the action runs once.
void BagChangeNotificationPresentation::OnEnded() {
    // The member is emptied before the destroy, so a second call finds no element to remove.
    if (_element) std::exchange(_element, nullptr)->GetSceneObject()->Destroy();
    _darkenerFade.Kill();
    if (_darkenerGroup)
        _darkenerFade = Tweens::Fade(_darkenerGroup, 0, DARKEN).OnComplete(Bind(this, [this] {
            if (_backgroundDarkener) _backgroundDarkener->GetSceneObject()->SetActive(false);
        }));
    // Taken out before it runs, and run last: an action that shows the next banner can then store
    // its own action and stop the fade started above, without either being undone here.
    if (Action<> action = std::exchange(_action, {})) action();
}

bool BagChangeNotificationPresentation::IsDarkenerActive() const {
    return _backgroundDarkener && _backgroundDarkener->GetSceneObject()->ActiveSelf();
}

float BagChangeNotificationPresentation::DarkenerAlpha() const { return _darkenerGroup ? _darkenerGroup->Alpha() : 0; }

void BagChangeNotificationPresentation::Destroy() {
    // Ends the sequence created on this object before the base class tears the presentation down.
    Tweens::Kill(this);
    Presentation::Destroy();
}

} // namespace QudaPlatform::CoBuilding
