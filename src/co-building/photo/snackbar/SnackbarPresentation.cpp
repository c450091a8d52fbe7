/*
 * Builds the message bar and runs its cycle: slide in, wait, slide out. ShowNotification stops
 * whatever is still running, picks the icon, finds a free place and starts the slide; the slide's
 * end starts the timer, and the timer's end calls HideNotification. At most one tween and one
 * timer are held, and both must be stopped before a new phase begins. The showing flag lets a late
 * callback see that its phase is over.
 */
#include "co-building/photo/snackbar/SnackbarPresentation.h"

#include "co-building/photo/PhotoEditController.h"
#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/text/Strings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "framework/helpers/UiHelpers.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform::CoBuilding {
namespace {

const Ui::ViewTemplate<SnackbarPresentation> TEMPLATE{"Presentations/CoBuilding/Snackbar"};

/// Between the bar and what it keeps clear of, and the screen's edges, in the bar's own units.
constexpr float CLEARANCE = 12;

/// The photo editor on the screen, if a photo is being edited.
const PhotoEditController* ShownPhotoEditor() {
    // An editor can exist while its screen is hidden, so it counts only if its container is active
    // along with all its parents.
    for (const PhotoEditController* editor : FindComponents<PhotoEditController>())
        if (editor->_editPhotoContainer && editor->_editPhotoContainer->GetSceneObject()->ActiveInHierarchy())
            return editor;
    return nullptr;
}

} // namespace

Ui::Node SnackbarPresentation::Template() {
    using namespace Kit;
    using Self = SnackbarPresentation;
    // The badge's name doubles as the icon id that ChooseIcon looks for, so the two must stay
    // equal.
    const auto badge = [](const char* name, Types::Icon icon, Color color) {
        return Panel(name, color, BorderRadius::Round)
            .Size(40)
            .Into(&Self::_icons)
            .Children({
                Icon("Glyph", icon, 24, Colors::White),
            });
    };
    // clang-format off
    return Node().Screen().PassTouches().Children({
        Node("Container").Stretch().PassTouches().Inactive().Into(&Self::_parentContainer).Children({
            Card("Bar", Colors::Layer::Default, BorderRadius::Round)
                .At(Align::Top, {0, 100}).Size(ByDevice(440, 520), 64).Into(&Self::_bar).Children({
                Node("Row").Stretch({12, 24, 12, 12}).Row({.Spacing = 12, .Alignment = Align::Left}).Children({
                    badge(IconSuccess, Types::Icon::Checkmark, Colors::Green500),
                    badge(IconError, Types::Icon::Close, Colors::Red800),
                    Label("Message", Typography::LabelLG, Colors::Text::Default, Align::Left)
                        .GrowWidth().Height(40).SingleLine().ShrinkToFit().Into(&Self::_text),
                }),
            }),
        }),
    });
    // clang-format on
}

void SnackbarPresentation::OnCreate() {
    Presentation::OnCreate();
    // Kept because PlaceBar may narrow the bar and needs the full width to start from the next
    // time.
    if (_bar) _barWidth = _bar->SizeDelta().x;
}

// A phone's sticker tray runs down the left side of the editor from its top, under the middle of the top edge: there
// the bar stands between the stickers and the editor's buttons on the right, as wide as that room allows.
void SnackbarPresentation::PlaceBar() {
    // An earlier message may have left the bar narrow or off centre. It is put back at full width
    // in its shown position first, so that the overlap test below measures where it would really
    // stand.
    _bar->SetSizeDelta({_barWidth, _bar->SizeDelta().y});
    _bar->SetAnchoredPosition({0, endY});
    const PhotoEditController* editor = ShownPhotoEditor();
    const auto* room = dynamic_cast<const RectTransform*>(_bar->Parent());
    const auto* tray =
        editor && editor->_stickersParentContainer ? editor->_stickersParentContainer->GetRectTransform() : nullptr;
    if (!tray || !room || room->Width() <= 0) return;
    const Rect stickers = Utils::GetScreenRect(tray);
    if (!Utils::GetScreenRect(_bar).Overlaps(stickers)) return;
    // Screen pixels per unit of the bar's parent; the check above keeps a zero width out of this
    // division.
    const float pixels = static_cast<float>(Screen::Width()) / room->Width();
    const float from = stickers.XMax() + CLEARANCE * pixels;
    float to = static_cast<float>(Screen::Width()) - CLEARANCE * pixels;
    if (const RectTransform* buttons = editor->_rightSideButtonsContainer;
        buttons && buttons->GetSceneObject()->ActiveInHierarchy())
        to = std::min(to, Utils::GetScreenRect(buttons).XMin() - CLEARANCE * pixels);
    // With no room between the two sides the bar keeps its middle place.
    if (to <= from) return;
    // On a 1200 pixel screen with a parent 400 units wide, a unit is 3 pixels. A tray ending at
    // 324 and buttons starting at 996 leave 360 to 960: the bar is at most 200 units wide and its
    // centre moves 20 units to the right.
    _bar->SetSizeDelta({std::min(_barWidth, (to - from) / pixels), _bar->SizeDelta().y});
    _bar->SetAnchoredPosition({((from + to) / 2 - static_cast<float>(Screen::Width()) / 2) / pixels, endY});
}

void SnackbarPresentation::Show(Action<> onComplete) {
    ShowImmediate();
    if (onComplete) onComplete();
}

void SnackbarPresentation::Hide(Action<> onComplete) {
    HideImmediate();
    if (onComplete) onComplete();
}

void SnackbarPresentation::ShowNotification(const std::string& message, const std::string& iconId, bool instant) {
    if (_text) _text->SetText(message);
    // The last message's timer would otherwise hide this one early.
    StopRunning();
    _isShowing = true;
    ChooseIcon(iconId);
    if (_parentContainer) _parentContainer->SetActive(true);
    if (!_bar) return;
    PlaceBar();
    // PlaceBar has left the bar at its shown height; only its x is kept, and the slide starts
    // again from above.
    const float x = _bar->AnchoredPosition().x;
    if (instant) {
        _bar->SetAnchoredPosition({x, endY});
        return StartAutoHide();
    }
    _bar->SetAnchoredPosition({x, startY});
    _currentTween =
        Tweens::AnchoredPositionY(_bar, endY, animationDuration).SetEase(Ease::OutQuart).OnComplete(Bind(this, [this] {
            _currentTween = nullptr;
            // The wait counts from the bar's arrival, so the slide's own time comes on top of it.
            if (_isShowing) StartAutoHide();
        }));
}

void SnackbarPresentation::HideNotification(bool instant) {
    StopRunning();
    _isShowing = false;
    if (instant || !_bar) {
        if (_parentContainer) _parentContainer->SetActive(false);
        return;
    }
    _currentTween =
        Tweens::AnchoredPositionY(_bar, startY, animationDuration).SetEase(Ease::InQuart).OnComplete(Bind(this, [this] {
            _currentTween = nullptr;
            // The container stays active until the slide out has finished, or the bar would vanish
            // at once.
            if (!_isShowing && _parentContainer) _parentContainer->SetActive(false);
        }));
}

SceneObject* SnackbarPresentation::ShownIcon() const {
    // Looks at the icon's own switch, so the answer holds even while the container is off.
    for (const Handle<RectTransform>& icon : _icons)
        if (icon && icon->GetSceneObject()->ActiveSelf()) return icon->GetSceneObject();
    return nullptr;
}

void SnackbarPresentation::StopRunning() {
    if (_autoHide) StopRoutine(std::exchange(_autoHide, {}));
    if (_currentTween.IsActive()) _currentTween.Kill();
    _currentTween = nullptr;
}

void SnackbarPresentation::ChooseIcon(const std::string& iconId) {
    bool matched = false;
    for (const Handle<RectTransform>& icon : _icons) {
        if (!icon) continue;
        const bool match = Strings::EqualsIgnoreCase(icon->GetSceneObject()->Name, iconId);
        icon->GetSceneObject()->SetActive(match);
        matched |= match;
    }
    // An unknown id falls back to the first icon, so a message still gets one. Case does not
    // matter in the match.
    if (matched) return;
    if (_icons.empty() || !_icons.front())
        Log::Warning("No icons available to show for SnackbarNotification");
    else
        _icons.front()->GetSceneObject()->SetActive(true);
}

void SnackbarPresentation::StartAutoHide() {
    if (autoHideTimer > 0) _autoHide = StartRoutine(AutoHide());
}

Routine SnackbarPresentation::AutoHide() {
    co_await Delay(autoHideTimer);
    // Cleared before hiding, because HideNotification calls StopRunning, which would otherwise
    // stop the very routine that is making the call.
    _autoHide = {};
    if (_isShowing) HideNotification(false);
}

} // namespace QudaPlatform::CoBuilding
