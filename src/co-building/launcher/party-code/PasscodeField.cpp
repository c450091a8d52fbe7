/*
 * Builds a row of digit boxes and keeps the typed passcode as a string whose length says which box
 * is filled next. EnterDigit and RemoveDigit change the string and the boxes together, and filling
 * the last box raises OnPasscodeEntered. A box has a single outline for both selection and
 * refusal, so the state set last replaces the one before. The waiting animation is built once it
 * is first needed, then played and rewound until the field is destroyed.
 */
#include "co-building/launcher/party-code/PasscodeField.h"

#include "engine/tween/Tweens.h"
#include "ui-kit/Kit.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/effects/ImageEffects.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr float BACKGROUND_ROUNDING = 8;
constexpr float OUTLINE_ROUNDING = 20;
constexpr float OUTLINE_WIDTH = 3;

struct BoxMeasures {
    Vector2 Size;
    float MinHeight;
};
constexpr BoxMeasures TABLET_BOX{{56, PasscodeField::TabletHeight}, 64};
constexpr BoxMeasures PHONE_BOX{{48, 64}, 56};
constexpr float MIN_BOX_WIDTH = 40;

} // namespace

Ui::Node PasscodeDigit::Template(std::string name) {
    using namespace Kit;
    using Self = PasscodeDigit;
    return Node(std::move(name))
        .With<Self, LayoutElement>()
        .Children({
            Panel("Background", Colors::Action::Tonal::Dark::Enabled).Stretch().PassTouches().Into(&Self::_background),
            Label("Digit", Typography::HeadingLG, Colors::Text::On::TonalDark::Enabled).Stretch().Into(&Self::_text),
            Outline("Outline", Color::White, OUTLINE_ROUNDING, OUTLINE_WIDTH).Inactive().Into(&Self::_outlinePanel),
        });
}

void PasscodeDigit::OnCreate() {
    _rectTransform = GetRectTransform();
    _layoutElement = GetSceneObject()->GetComponent<LayoutElement>();
    if (_background) _background->SetPrimaryColor(Colors::Action::Tonal::Dark::Enabled);
    if (_text) _text->SetColor(_textColor);
    RefreshLayout();
}

void PasscodeDigit::SetTextColor(Color color) {
    _textColor = color;
    if (_text) _text->SetColor(color);
}

void PasscodeDigit::RefreshLayout() {
    if (_background) _background->SetRounding(BACKGROUND_ROUNDING);
    if (_outlinePanel) {
        _outlinePanel->SetRounding(OUTLINE_ROUNDING);
        _outlinePanel->SetWidth(OUTLINE_WIDTH);
    }
    // Size is the preferred size and the minimums say how far a tight row may squeeze it: a tablet
    // box goes from 56 by 72 down to 40 by 64, a phone box from 48 by 64 down to 40 by 56.
    const BoxMeasures& box = DisplayUtility::IsTablet() ? TABLET_BOX : PHONE_BOX;
    _rectTransform->SetSizeDelta(box.Size);
    if (!_layoutElement) return;
    _layoutElement->SetMinWidth(MIN_BOX_WIDTH);
    _layoutElement->SetMinHeight(box.MinHeight);
    _layoutElement->SetPreferredWidth(box.Size.x);
    _layoutElement->SetPreferredHeight(box.Size.y);
}

void PasscodeDigit::SetDigit(int digit) {
    if (_text) _text->SetText(std::to_string(digit));
}

void PasscodeDigit::Clear() {
    if (_text) _text->SetText("");
}

// Returns a reference, so the empty fallback is static and outlives the call.
const std::string& PasscodeDigit::Digit() const {
    static const std::string none;
    return _text ? _text->GetText() : none;
}

void PasscodeDigit::SetSelected(bool selected, Color selectionColor) { ShowOutline(selected, selectionColor); }
void PasscodeDigit::SetIncorrect(bool incorrect) { ShowOutline(incorrect, Colors::Border::Negative::Default); }
void PasscodeDigit::SetDefault() { ShowOutline(false, _outlineColor); }

bool PasscodeDigit::IsOutlined() const { return _outlinePanel && _outlinePanel->GetSceneObject()->ActiveSelf(); }

// The colour is stored even when the outline is hidden or the panel is absent. SetDefault passes
// the stored colour back in, so hiding the outline leaves OutlineColor unchanged.
void PasscodeDigit::ShowOutline(bool shown, Color color) {
    _outlineColor = color;
    if (!_outlinePanel) return;
    _outlinePanel->GetSceneObject()->SetActive(shown);
    _outlinePanel->SetColor(color);
}

// The position in _digits has to match the position in the passcode, so the boxes are made in
// typing order. A count of zero or less gives an empty row.
Ui::Node PasscodeField::Template(std::string name, int digits) {
    std::vector<Ui::Node> boxes;
    boxes.reserve(static_cast<std::size_t>(std::max(digits, 0)));
    for (int box = 0; box < digits; ++box)
        boxes.push_back(PasscodeDigit::Template("Digit" + std::to_string(box)).Into(&PasscodeField::_digits));
    return Ui::Node(std::move(name)).With<PasscodeField>().Row().Fit().Children(std::move(boxes));
}

void PasscodeField::OnCreate() {
    _horizontalLayoutGroup = GetSceneObject()->GetComponent<HorizontalLayoutGroup>();
    Clear();
    Select(0);
    if (_horizontalLayoutGroup) _horizontalLayoutGroup->SetSpacing(DisplayUtility::IsTablet() ? 12 : 10.8f);
}

void PasscodeField::OnDisable() { StopLoadingAnimation(); }

void PasscodeField::OnDestroy() { _loadingAnimation.Kill(); }

void PasscodeField::Clear() {
    _passcode.clear();
    for (const Handle<PasscodeDigit>& box : _digits) {
        box->SetDefault();
        box->Clear();
    }
    Select(0);
}

// An index past the last box is ignored, so a full field or one without boxes selects nothing.
void PasscodeField::Select(std::size_t box) {
    if (box < _digits.size()) _digits[box]->SetSelected(true, _selectionColor);
}

// Takes a single digit from 0 to 9: the length of the string counts the filled boxes, and a number
// of two characters would skip one. With "123" typed in six boxes, a 4 fills box 3 and selects box
// 4. Input to a full field is dropped.
void PasscodeField::EnterDigit(int digit) {
    if (_passcode.size() >= _digits.size()) return;
    _passcode += std::to_string(digit);
    PasscodeDigit& box = *_digits[_passcode.size() - 1];
    box.SetDigit(digit);
    box.SetDefault();
    // Raised last, when the box already shows its digit. Listeners are handed the field's own
    // string by reference, and Clear empties that string.
    if (_passcode.size() == _digits.size())
        OnPasscodeEntered(_passcode);
    else
        Select(_passcode.size());
}

void PasscodeField::RemoveDigit() {
    if (_passcode.empty()) return;
    // With three of six digits typed, last is 2: box 2 loses its digit, box 3 its outline, and box
    // 2 is selected. In a full field no box follows the last one, hence the check before clearing
    // the neighbour.
    const std::size_t last = _passcode.size() - 1;
    _digits[last]->Clear();
    if (last + 1 < _digits.size()) _digits[last + 1]->SetDefault();
    _passcode.pop_back();
    Select(_passcode.size());
}

// The passcode stays as typed, so a full field takes no new digit until Clear or RemoveDigit makes
// room.
void PasscodeField::ShowFailedAttempt() {
    for (const Handle<PasscodeDigit>& box : _digits) box->SetIncorrect(true);
    StopLoadingAnimation();
}

void PasscodeField::ShowLoadingAnimation() {
    for (const Handle<PasscodeDigit>& box : _digits) box->SetDefault();
    if (!_loadingAnimation) BuildLoadingAnimation();
    _loadingAnimation.Play();
}

void PasscodeField::SetDigitColor(Color color) {
    for (const Handle<PasscodeDigit>& box : _digits) box->SetTextColor(color);
}

void PasscodeField::SetSelectionColor(Color color) {
    _selectionColor = color;
    // Selects the next box again so that the new colour shows at once; a full field just keeps the
    // colour for later.
    if (_passcode.size() < _digits.size()) Select(_passcode.size());
}

// Built at the first wait, once the row has placed the boxes: they bob about where they stand.
void PasscodeField::BuildLoadingAnimation() {
    // The positions read below become the resting places of the animation, so the layout has to be
    // settled first.
    Layout::RebuildImmediate(GetRectTransform());
    const float count = static_cast<float>(_digits.size());
    std::vector<std::pair<Handle<Transform>, Vector3>> rest;
    Sequence sequence = Sequence::Create(this);
    for (std::size_t index = 0; index < _digits.size(); ++index) {
        Transform* box = _digits[index]->GetTransform();
        const Vector3 position = box->LocalPosition();
        rest.emplace_back(box, position);
        // Every box starts from time 0 with its own delay, so the movements overlap as a wave.
        // With six boxes and 0.5 seconds, box 3 waits 0.25, rises for 0.5 and sinks for 0.5. The
        // last box ends at about 1.42 seconds, which is when the loop starts over.
        sequence.Insert(0,
                        Sequence::Create(this)
                            .AppendInterval(_animationDuration * static_cast<float>(index) / count)
                            .Append(Tweens::LocalMoveY(box, position.y + _animationDigitOffset, _animationDuration)
                                        .SetEase(Ease::InOutSine))
                            .Append(Tweens::LocalMoveY(box, position.y, _animationDuration).SetEase(Ease::InOutSine)));
    }
    // Without auto-kill off, the sequence could not be kept for the next wait. The resting places
    // are captured by value because the callback outlives this method, and each handle is checked
    // because a box may be gone by then.
    _loadingAnimation = sequence.SetLoops(-1).SetAutoKill(false).OnKill([rest] {
        for (const auto& [box, position] : rest)
            if (box) box->SetLocalPosition(position);
    });
    _loadingAnimation.Pause();
}

// Rewinds rather than kills, so that the next wait can play the same sequence. Before the first
// wait there is nothing to stop.
void PasscodeField::StopLoadingAnimation() {
    if (!_loadingAnimation) return;
    _loadingAnimation.Rewind(true);
    _loadingAnimation.Pause();
}

} // namespace QudaPlatform::CoBuilding
