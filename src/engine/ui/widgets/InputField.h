#pragma once

#include "engine/ui/widgets/Selectable.h"

namespace Engine {

class FontFace;
class Image;
class Text;

/// One line of text that the user types into once it is tapped, with a caret, a selection and a placeholder.
/// While it has focus a drag on it selects; before that, the drag goes on to what lies around it, such as a list.
class InputField : public Selectable,
                   public virtual IPointerClickHandler,
                   public virtual IPotentialDragHandler,
                   public virtual IBeginDragHandler,
                   public virtual IDragHandler,
                   public virtual IEndDragHandler {
public:
    /// Shows what was typed. The selection is drawn behind it and the caret in front, on objects beside it.
    Handle<Text> TextComponent;
    /// Shown while the text is empty.
    Handle<Graphic> Placeholder;
    float CaretWidth = 1;
    /// Blinks a second; 0 keeps the caret lit.
    float CaretBlinkRate = 0.85f;
    /// The text's own colour when unset.
    std::optional<Color> CaretColor;
    Color SelectionColor{0.66f, 0.81f, 1, 0.75f};

    /// After every change of the text, also one made by `SetText`, but never for a text equal to the one before.
    Event<const std::string&> OnValueChanged;
    /// When editing ends: on Return or Escape, a press elsewhere, or when the field is switched off.
    Event<const std::string&> OnEndEdit;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { Replace(std::move(text), true); }
    void SetTextWithoutNotify(std::string text) { Replace(std::move(text), false); }

    bool IsFocused() const { return _isFocused; }
    /// Starts editing with the caret at the end.
    void ActivateInputField();
    void DeactivateInputField();

    /// Counted in characters from the start. The selection runs from the anchor to the caret, either way round.
    int CaretPosition() const { return _caret; }
    int SelectionAnchor() const { return _anchor; }
    void SetSelection(int anchor, int caret);
    void SelectAll() { SetSelection(0, CharacterCount()); }
    std::string SelectedText() const;
    int CharacterCount() const { return static_cast<int>(_boundaries.size()) - 1; }

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerClick(PointerEventData& event) override;
    void OnPotentialDrag(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;
    void CopyFrom(const Component& original, const CopyMap& map) override;

private:
    void Replace(std::string text, bool notify, int caret = std::numeric_limits<int>::max());
    /// Puts `inserted` in place of the selection.
    void Edit(std::string_view inserted);
    void DeleteBackwards();
    void DeleteForwards();
    void MoveCaret(int position, bool extendSelection);
    void HandleKeys();

    /// Offsets from the left edge of the text's rectangle, one per caret position.
    std::vector<float> CaretOffsets() const;
    /// The same in em from the start of the text, shaped once for each text in each face.
    const std::vector<float>& CaretAdvances(const FontFace& face) const;
    /// The caret position nearest to a screen point.
    int PositionAt(const PointerEventData& event) const;
    void ShowText();
    /// Slides a text that is wider than its rectangle so that the caret stays in view.
    void FollowCaret(const std::vector<float>& offsets);
    void ShowCaretAndSelection();
    Image* MakeMark(const char* name, int siblingOffset);

    std::string _text;
    /// Byte offsets of the caret positions.
    std::vector<std::size_t> _boundaries{0};
    /// What `CaretAdvances` found, and the face that it shaped the text in; none since the text last changed.
    mutable std::vector<float> _caretAdvances;
    mutable const FontFace* _advancesFace = nullptr;
    int _caret = 0;
    int _anchor = 0;
    bool _isFocused = false;
    int _focusFrame = -1;
    int _pressFrame = -1;
    /// Whether the press began while the field had focus, so that its drag selects.
    bool _pressSelects = false;
    /// The handler above that a drag which does not select is passed on to.
    Handle<SceneObject> _dragOwner;
    double _blinkStart = 0;
    /// How far the text is slid to the left, and where it stood before.
    float _scroll = 0;
    std::optional<float> _textX;
    Handle<Image> _caretMark;
    Handle<Image> _selectionMark;
};

} // namespace Engine
