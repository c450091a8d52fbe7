#pragma once

#include "engine/math/Color.h"
#include "engine/ui/UiComponent.h"
#include "ui-kit/tokens/Typography.h"

namespace Engine {
class Text;
}

namespace QudaPlatform {

/// Sets the text on its object in a style of the type scale, whenever it is enabled or changed.
class MorvikTextStyle final : public UiComponent {
public:
    bool ApplyDefaultFont = true;

    const Typography::TextStyle& TextStyle() const { return _textStyle; }
    void SetTextStyle(const Typography::TextStyle& style);
    void SetType(Typography::TextType type);
    void SetSize(Typography::TextSize size);
    /// Adds a text where the object has none.
    Text* GetText() const;

private:
    void OnEnable() override { ApplyTextStyle(); }
    void CopyFrom(const Component& original, const CopyMap& map) override;
    void Select(Typography::TextType type, Typography::TextSize size);
    void ApplyTextStyle();

    Typography::TextType _type = Typography::TextType::Body;
    Typography::TextSize _size = Typography::TextSize::md;
    Typography::TextStyle _textStyle = Typography::BodyMD;
};

/// Makes a text one centred line that shrinks to fit, as on buttons and bubbles.
Text* SetUpCaption(SceneObject* object, float largestSize);
/// Shows such a text in bold, or hides it when it is empty.
void ShowCaption(Text& caption, const std::string& text, const Typography::TextStyle& style, Color color);

} // namespace QudaPlatform
