/*
 * Edits one line of UTF-8 text with a caret and a selection, shown through a separate text
 * component. Caret and anchor count characters, and _boundaries turns such a position into a byte
 * offset, so it must be renewed whenever _text changes. While the field has focus, OnUpdate reads
 * the keys; what they change passes through Edit and then Replace, which renews the boundaries,
 * shows the text and tells the listeners. OnLateUpdate then scrolls the text and places the caret
 * or selection mark. Drags select text only if the field had focus when the press began, and
 * otherwise go to a handler further up.
 */
#include "engine/ui/widgets/InputField.h"

#include "engine/async/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Characters.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <unicode/utf8.h>

namespace Engine {
namespace {

/// The character that begins at a byte offset, or the one after the offset when it falls inside a character.
int CharacterAt(const std::vector<std::size_t>& boundaries, std::size_t byte) {
    // For boundaries 0, 2, 3, byte 2 gives 1, and byte 1, inside the first character, gives 1 as
    // well.
    return static_cast<int>(std::ranges::lower_bound(boundaries, byte) - boundaries.begin());
}

/// The text's code points, and the byte offset at which each begins.
struct CodePoints {
    std::u32string Points;
    std::vector<std::size_t> Starts;
};

CodePoints CodePointsOf(std::string_view text) {
    CodePoints codePoints;
    for (std::size_t at = 0; at < text.size();) {
        codePoints.Starts.push_back(at);
        UChar32 character;
        U8_NEXT_OR_FFFD(reinterpret_cast<const std::uint8_t*>(text.data()), at, text.size(), character);
        codePoints.Points.push_back(static_cast<char32_t>(character));
    }
    return codePoints;
}

/// What a single line may hold of typed or pasted text: no line breaks and no other control characters.
std::string Printable(std::string_view text) {
    std::string printable;
    for (const char character : text) {
        // The cast matters where char is signed: the bytes of a multi-byte character would be
        // negative there and be dropped.
        if (static_cast<unsigned char>(character) >= 0x20 && character != 0x7f) printable += character;
    }
    return printable;
}

bool EitherHeld(KeyCode first, KeyCode second) { return Input::GetKey(first) || Input::GetKey(second); }

bool ShiftHeld() { return EitherHeld(KeyCode::LeftShift, KeyCode::RightShift); }

bool CommandHeld() {
    return EitherHeld(KeyCode::LeftControl, KeyCode::RightControl) || EitherHeld(KeyCode::LeftMeta, KeyCode::RightMeta);
}

} // namespace

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (!_isFocused) {
        _isFocused = true;
        _focusFrame = Time::FrameCount();
    }
    MoveCaret(CharacterCount(), false);
}

void InputField::DeactivateInputField() {
    // Clears the flag before anything else, so a second call, even from a listener, does nothing
    // and OnEndEdit is raised once for each time the field had focus.
    if (!std::exchange(_isFocused, false)) return;
    _anchor = _caret;
    ShowCaretAndSelection();
    const std::string text = _text;
    OnEndEdit(text);
}

void InputField::SetSelection(int anchor, int caret) {
    _anchor = std::clamp(anchor, 0, CharacterCount());
    MoveCaret(caret, true);
}

std::string InputField::SelectedText() const {
    const auto [from, to] = std::minmax(_anchor, _caret);
    return _text.substr(_boundaries[from], _boundaries[to] - _boundaries[from]);
}

void InputField::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    // Remembered for the whole press, so that OnPotentialDrag and OnDrag agree on whether dragging
    // selects text or goes to another handler.
    _pressSelects = _isFocused && Accepts(event);
    if (!_pressSelects) return;
    // Tells OnUpdate that this press was taken here, so it does not end the editing.
    _pressFrame = Time::FrameCount();
    MoveCaret(PositionAt(event), ShiftHeld());
}

// Focus comes with the release, so that a drag that begins on the field can still scroll a list instead.
void InputField::OnPointerClick(PointerEventData& event) {
    if (_isFocused || !Accepts(event)) return;
    ActivateInputField();
    // Has to follow the activation, which puts the caret at the end.
    MoveCaret(PositionAt(event), false);
}

void InputField::OnPotentialDrag(PointerEventData& event) {
    Transform* parent = GetTransform()->Parent();
    _dragOwner = _pressSelects || !parent ? nullptr : EventSystem::FindHandler<IDragHandler>(parent->GetSceneObject());
    EventSystem::Send(_dragOwner, &IPotentialDragHandler::OnPotentialDrag, event);
}

void InputField::OnBeginDrag(PointerEventData& event) {
    EventSystem::Send(_dragOwner, &IBeginDragHandler::OnBeginDrag, event);
}

void InputField::OnDrag(PointerEventData& event) {
    if (_pressSelects && _isFocused) return MoveCaret(PositionAt(event), true);
    EventSystem::Send(_dragOwner, &IDragHandler::OnDrag, event);
}

void InputField::OnEndDrag(PointerEventData& event) {
    EventSystem::Send(std::exchange(_dragOwner, nullptr), &IEndDragHandler::OnEndDrag, event);
}

void InputField::OnCreate() {
    Selectable::OnCreate();
    ShowText();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::OnUpdate() {
    if (!_isFocused) return;
    // A press in this frame that OnPointerDown did not take ends the editing. This relies on
    // pointer events arriving before OnUpdate in the frame.
    if (!IsInteractable() || (Input::GetPointerDown() && _pressFrame != Time::FrameCount()))
        return DeactivateInputField();
    // What was typed before the field had focus was meant for something else.
    if (_focusFrame != Time::FrameCount()) HandleKeys();
}

void InputField::OnLateUpdate() {
    Selectable::OnLateUpdate();
    ShowCaretAndSelection();
}

void InputField::OnDestroy() {
    // The marks hang under the text's parent, so they are not sure to go with this object.
    for (Image* mark : {_caretMark.Get(), _selectionMark.Get()}) {
        if (mark) mark->GetSceneObject()->Destroy();
    }
}

void InputField::CopyFrom(const Component& original, const CopyMap& map) {
    Selectable::CopyFrom(original, map);
    const auto& source = static_cast<const InputField&>(original);
    TextComponent = map(source.TextComponent);
    Placeholder = map(source.Placeholder);
    CaretWidth = source.CaretWidth;
    CaretBlinkRate = source.CaretBlinkRate;
    CaretColor = source.CaretColor;
    SelectionColor = source.SelectionColor;
    _text = source._text;
    _boundaries = source._boundaries;
    _caret = _anchor = CharacterCount();
    _caretMark = map(source._caretMark);
    _selectionMark = map(source._selectionMark);
    // The text's own x before any scrolling. Without it the copy could take a scrolled position
    // for the resting one.
    _textX = source._textX;
}

void InputField::Replace(std::string text, bool notify, int caret) {
    if (text == _text) return;
    _text = std::move(text);
    _boundaries = Characters::BoundariesOf(_text);
    // The cached advances are known only by their face, so a new text must invalidate them by
    // hand.
    _advancesFace = nullptr;
    MoveCaret(caret, false);
    ShowText();
    // A copy, because a listener may set the text again.
    const std::string now = _text;
    if (notify) OnValueChanged(now);
}

// Puts the text in place of the selection, or at the caret when nothing is selected. With "abcd",
// anchor 3, caret 1 and "X" inserted, the bytes from 1 up to 3 are replaced, which gives "aXd",
// and byte 1 + 1 gives caret 2.
void InputField::Edit(std::string_view inserted) {
    // These refer to _anchor and _caret themselves, so they are read before Replace moves the
    // caret.
    const auto [from, to] = std::minmax(_anchor, _caret);
    if (inserted.empty() && from == to) return;
    std::string text = _text;
    text.replace(_boundaries[from], _boundaries[to] - _boundaries[from], inserted);
    // After what was inserted, which may have joined the character before it, as an accent does its letter.
    const int caret = CharacterAt(Characters::BoundariesOf(text), _boundaries[from] + inserted.size());
    // Replace ignores an unchanged text, yet the selection still has to collapse, as when a letter
    // is typed over itself.
    if (text == _text) return MoveCaret(caret, false);
    Replace(std::move(text), true, caret);
}

void InputField::DeleteBackwards() {
    // Selects the character before the caret for Edit to remove. At the start the selection stays
    // empty and Edit does nothing.
    if (_anchor == _caret) _anchor = std::max(0, _caret - 1);
    Edit("");
}

void InputField::DeleteForwards() {
    if (_anchor == _caret) _anchor = std::min(CharacterCount(), _caret + 1);
    Edit("");
}

void InputField::MoveCaret(int position, bool extendSelection) {
    _caret = std::clamp(position, 0, CharacterCount());
    if (!extendSelection) _anchor = _caret;
    _blinkStart = Time::UnscaledNow();
}

void InputField::HandleKeys() {
    if (const std::string typed = Printable(Input::TypedText()); !typed.empty()) Edit(typed);

    const bool shift = ShiftHeld();
    const bool hasSelection = _anchor != _caret;
    const auto [from, to] = std::minmax(_anchor, _caret);
    if (Input::GetKeyDown(KeyCode::Backspace)) DeleteBackwards();
    if (Input::GetKeyDown(KeyCode::Delete)) DeleteForwards();
    // Without Shift, an arrow leaves a selection at the edge it points to: for 2 to 5, left gives
    // 2 and right gives 5.
    if (Input::GetKeyDown(KeyCode::LeftArrow)) MoveCaret(hasSelection && !shift ? from : _caret - 1, shift);
    if (Input::GetKeyDown(KeyCode::RightArrow)) MoveCaret(hasSelection && !shift ? to : _caret + 1, shift);
    if (Input::GetKeyDown(KeyCode::Home) || Input::GetKeyDown(KeyCode::UpArrow)) MoveCaret(0, shift);
    if (Input::GetKeyDown(KeyCode::End) || Input::GetKeyDown(KeyCode::DownArrow)) MoveCaret(CharacterCount(), shift);
    if (CommandHeld()) {
        if (Input::GetKeyDown(KeyCode::A)) SelectAll();
        if ((Input::GetKeyDown(KeyCode::C) || Input::GetKeyDown(KeyCode::X)) && hasSelection)
            Clipboard::SetText(SelectedText());
        if (Input::GetKeyDown(KeyCode::X)) Edit("");
        if (Input::GetKeyDown(KeyCode::V)) Edit(Printable(Clipboard::Text()));
    }
    for (const KeyCode key : {KeyCode::Return, KeyCode::KeypadEnter, KeyCode::Escape}) {
        // Escape ends the editing as Return does and keeps the text.
        if (Input::GetKeyDown(key)) return DeactivateInputField();
    }
}

// Offsets from the left edge of the text's rect, one for each caret position; needs a
// TextComponent. The room left over is shared out by the alignment: 60 of text in a width of 100
// at 0.5 starts at 20, and 160 of text starts at -30.
std::vector<float> InputField::CaretOffsets() const {
    const Text& text = *TextComponent;
    const float size = text.RenderedFontSize();
    std::vector<float> offsets = CaretAdvances(text.GetFont().Face(text.Weight()));
    const float shift =
        (text.GetRectTransform()->Width() - offsets.back() * size) * PointOf(text.GetFormat().Alignment).x;
    for (float& offset : offsets) offset = offset * size + shift;
    return offsets;
}

const std::vector<float>& InputField::CaretAdvances(const FontFace& face) const {
    // Valid for this face until Replace clears it. The values are in em, so a new font size needs
    // no shaping.
    if (_advancesFace == &face) return _caretAdvances;
    const CodePoints codePoints = CodePointsOf(_text);
    const std::u32string& characters = codePoints.Points;
    std::vector<float> advances(characters.size() + 1);
    for (const FaceGlyph& glyph : face.Shape(characters, 0, characters.size(), false)) {
        if (glyph.Cluster < characters.size()) advances[glyph.Cluster + 1] += glyph.Advance;
    }
    // One offset for each caret position, before each character and after the last: a character of several code
    // points stands as wide as they all do.
    _caretAdvances.assign(_boundaries.size(), 0);
    float advanced = 0;
    std::size_t point = 0;
    for (std::size_t index = 1; index < _boundaries.size(); ++index) {
        // The inner index carries on from one character to the next. With code points starting at
        // 0, 1, 3 and boundaries 0, 3, 4, the first character takes two of them and the second
        // takes one.
        for (; point < characters.size() && codePoints.Starts[point] < _boundaries[index]; ++point)
            advanced += advances[point + 1];
        _caretAdvances[index] = advanced;
    }
    _advancesFace = &face;
    return _caretAdvances;
}

int InputField::PositionAt(const PointerEventData& event) const {
    if (!TextComponent) return CharacterCount();
    const RectTransform* rect = TextComponent->GetRectTransform();
    const auto local = rect->ScreenToLocalPoint(event.Position, event.PressCamera());
    if (!local) return _caret;
    const float x = local->x - rect->GetRect().x;
    const std::vector<float> offsets = CaretOffsets();
    // The nearest gap wins, so a press on the right half of a character lands after it: with
    // offsets 0, 10, 20, an x of 14 gives 1 and 16 gives 2.
    const auto nearest = std::ranges::min_element(offsets, {}, [x](float offset) { return Math::Abs(offset - x); });
    return static_cast<int>(nearest - offsets.begin());
}

void InputField::ShowText() {
    if (TextComponent) TextComponent->SetText(_text);
    if (Placeholder) Placeholder->SetEnabled(_text.empty());
}

void InputField::ShowCaretAndSelection() {
    if (!TextComponent || !TextComponent->GetRectTransform()->ParentRect()) return;
    // The selection takes the text's sibling index and pushes the text back by one; the caret goes
    // right after the text.
    if (!_selectionMark) _selectionMark = MakeMark("Selection", 0);
    if (!_caretMark) _caretMark = MakeMark("Caret", 1);

    const bool hasSelection = _anchor != _caret;
    // A rate of 2 gives a cycle of 0.5 with the caret lit for the first 0.25; a rate of 0 or less
    // keeps it lit.
    const double cycle = CaretBlinkRate > 0 ? 1 / CaretBlinkRate : 0;
    const bool isLit = cycle == 0 || std::fmod(Time::UnscaledNow() - _blinkStart, cycle) < cycle / 2;
    _caretMark->SetEnabled(_isFocused && !hasSelection && isLit);
    _selectionMark->SetEnabled(_isFocused && hasSelection);
    if (!_isFocused) return;

    const Text& text = *TextComponent;
    const RectTransform* textRect = text.GetRectTransform();
    const FontFace& face = text.GetFont().Face(text.Weight());
    const float lineHeight = (face.Ascent() + face.Descent()) * text.RenderedFontSize();
    const float bottom = (textRect->Height() - lineHeight) * PointOf(text.GetFormat().Alignment).y;
    const std::vector<float> offsets = CaretOffsets();
    // Moves the text's rect, so it has to come before the origin is read from that rect's
    // position.
    FollowCaret(offsets);
    // The marks are anchored at the lower left corner of the parent that they share with the text.
    const Vector2 origin = textRect->LocalPosition().XY() + textRect->GetRect().Min() -
                           textRect->ParentRect()->GetRect().Min() + Vector2(0, bottom);
    const auto place = [&](Image& mark, float left, float width) {
        RectTransform* rect = mark.GetRectTransform();
        rect->SetAnchoredPosition(origin + Vector2(left, 0));
        rect->SetSizeDelta({width, lineHeight});
    };
    if (hasSelection) {
        const auto [from, to] = std::minmax(_anchor, _caret);
        place(*_selectionMark, offsets[from], offsets[to] - offsets[from]);
        _selectionMark->SetColor(SelectionColor);
    } else {
        place(*_caretMark, offsets[_caret] - CaretWidth / 2, CaretWidth);
        _caretMark->SetColor(CaretColor.value_or(text.GetColor()));
    }
}

void InputField::FollowCaret(const std::vector<float>& offsets) {
    RectTransform* rect = TextComponent->GetRectTransform();
    if (!_textX) _textX = rect->AnchoredPosition().x;
    const float width = rect->Width();
    const float caret = offsets[_caret];
    // In a width of 100, a caret at 130 scrolls to 30; going back to 20 then scrolls to 20.
    if (caret - _scroll > width) _scroll = caret - width;
    if (caret - _scroll < 0) _scroll = caret;
    // Keeps the scroll within the text, also after it got shorter. Centred text of 160 in 100 has
    // offsets from -30 to 130, so the scroll may run from -30 to 30.
    _scroll = Math::Clamp(_scroll, Math::Min(offsets.front(), 0.0f), Math::Max(offsets.back() - width, 0.0f));
    rect->SetAnchoredPosition({*_textX - _scroll, rect->AnchoredPosition().y});
}

Image* InputField::MakeMark(const char* name, int siblingOffset) {
    Transform* textTransform = TextComponent->GetTransform();
    const int index = textTransform->SiblingIndex();
    auto* image = SceneObject::Create(name, textTransform->Parent())->AddComponent<Image>();
    // Keeps the mark from catching presses meant for the field.
    image->SetRaycastTarget(false);
    image->SetEnabled(false);
    image->GetRectTransform()->SetPlacement({.AnchorMin = Vector2::Zero, .AnchorMax = Vector2::Zero, .Pivot = {}});
    image->GetTransform()->SetSiblingIndex(index + siblingOffset);
    return image;
}

} // namespace Engine
