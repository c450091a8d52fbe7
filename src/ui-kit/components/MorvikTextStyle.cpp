/*
 * Writes a style of the type scale into the text on the same object, and builds captions on top of
 * that. The setters store type, size and style together and end in ApplyTextStyle, the one place
 * that touches the text. A caption goes through SetUpCaption first, since ShowCaption requires the
 * style component that it adds.
 */
#include "ui-kit/components/MorvikTextStyle.h"

#include "engine/text/Strings.h"
#include "engine/ui/Text.h"
#include "ui-kit/resources/MorvikResources.h"

namespace QudaPlatform {
namespace {

constexpr float SMALLEST_CAPTION = 6;

} // namespace

void MorvikTextStyle::SetTextStyle(const Typography::TextStyle& style) {
    _textStyle = style;
    _type = style.Type;
    _size = style.ShirtSize;
    ApplyTextStyle();
}

void MorvikTextStyle::SetType(Typography::TextType type) { Select(type, _size); }

void MorvikTextStyle::SetSize(Typography::TextSize size) { Select(_type, size); }

void MorvikTextStyle::Select(Typography::TextType type, Typography::TextSize size) {
    _type = type;
    _size = size;
    _textStyle = Typography::GetTextStyle(type, size);
    ApplyTextStyle();
}

Text* MorvikTextStyle::GetText() const {
    if (Text* text = GetComponent<Text>()) return text;
    Text* added = GetSceneObject()->AddComponent<Text>();
    added->SetColor(Color::Black);
    added->SetText("Text");
    return added;
}

void MorvikTextStyle::ApplyTextStyle() {
    Text* text = GetText();
    if (ApplyDefaultFont) text->SetFont(*MorvikResources::Instance()->DefaultFont);
    text->SetWeight(_textStyle.Weight);
    text->SetFontSize(_textStyle.Size);
    // Capitals are written into the text itself: a later style without them does not bring the
    // small letters back, and words set afterwards stay as they are until a style is applied
    // again.
    if (_textStyle.Uppercase) text->SetText(Strings::ToUpper(text->GetText()));
}

void MorvikTextStyle::CopyFrom(const Component& original, const CopyMap&) {
    const auto& source = static_cast<const MorvikTextStyle&>(original);
    ApplyDefaultFont = source.ApplyDefaultFont;
    _type = source._type;
    _size = source._size;
    _textStyle = source._textStyle;
}

Text* SetUpCaption(SceneObject* object, float largestSize) {
    Text* text = Require(object).GetOrAddComponent<Text>();
    text->SetAlignment(Align::Center);
    text->SetWordWrap(false);
    text->SetAutoSizeRange(SMALLEST_CAPTION, largestSize);
    object->GetOrAddComponent<MorvikTextStyle>();
    return text;
}

void ShowCaption(Text& caption, const std::string& text, const Typography::TextStyle& style, Color color) {
    caption.GetSceneObject()->SetActive(!text.empty());
    caption.SetText(text);
    if (text.empty()) return;
    caption.SetColor(color);
    // The style comes after the words, because it capitalises those already there, and before the
    // bold weight, which it would overwrite.
    caption.RequireComponent<MorvikTextStyle>()->SetTextStyle(style);
    caption.SetWeight(FontWeight::Bold);
    // The upper end is the size that the style has just set, in place of the one from
    // SetUpCaption.
    caption.SetAutoSizeRange(SMALLEST_CAPTION, caption.FontSize());
}

} // namespace QudaPlatform
