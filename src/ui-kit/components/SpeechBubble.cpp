/*
 * Lays out a row of text and icon over a rounded background with a pointer, and computes the size
 * of the whole from that content. The setters for options, text and icon change _options and run
 * Refresh, which measures the content, sizes the root, rebuilds the layout and only then styles
 * the background. A custom background needs just that last step. Children are looked up by name,
 * so repeated refreshes reuse them.
 */
#include "ui-kit/components/SpeechBubble.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/LayoutGroups.h"
#include "ui-kit/components/ImageShadowFitter.h"
#include "ui-kit/components/LayoutHelpers.h"
#include "ui-kit/components/MorvikTextStyle.h"
#include "ui-kit/effects/StylizedPanel.h"

namespace QudaPlatform {
namespace {

// Holds only until ShowCaption gets words to show and puts the style's own size in its place.
constexpr float LARGEST_TEXT = 56;
// The bubble's height divided by this is the pointer's height: 40 gives about 7.
constexpr float HEIGHTS_PER_POINTER = 5.71f;
/// How much of the pointer shows below the bubble.
constexpr float POINTER_OVERHANG = 0.7f;

} // namespace

std::optional<MorvikResources::SpriteData> SpeechBubbleOptions::GetIcon(MorvikResources* resources) const {
    return overwriteIconSpriteData.Or(Require(resources).GetIcon(icon));
}

MorvikResources* SpeechBubble::GetResources() {
    if (!_resources) _resources = MorvikResources::Instance();
    return _resources;
}

void SpeechBubble::SetOptions(const SpeechBubbleOptions& options) {
    _options = options;
    Refresh();
}

void SpeechBubble::SetText(std::string text) {
    _options.text = std::move(text);
    Refresh();
}

// Overwrites the icon chosen before, so switching off and on again ends with the pen.
void SpeechBubble::EnableIcon(bool enable) {
    _options.icon = enable ? Types::Icon::Pen : Types::Icon::None;
    Refresh();
}

// No value brings back the background of the colour style. The content is not measured again,
// since a background does not change the size.
void SpeechBubble::SetCustomBackgroundOptions(std::optional<StylizedPanelOptions> options) {
    _customBackgroundOptions = options;
    RefreshBackground();
}

void SpeechBubble::OnPointerClick(PointerEventData&) {
    if (_options.HasIcon()) OnClick();
}

void SpeechBubble::Refresh() {
    GetSceneObject()->GetOrAddComponent<CanvasGroup>();
    RectTransform* root = GetRectTransform();
    // Made ahead of the content, though it is not styled until the root has its size.
    SearchOrCreateGameObject(root, "Background");

    const Vector2 padding = MorvikResources::GetSpeechBubbleContentPadding(_options.size);
    const float spacing = MorvikResources::GetSpeechBubbleContentSpacing(_options.size);
    auto* row = SearchOrCreateChild<HorizontalLayoutGroup>(root, "Content");
    // The row only places its children. Their sizes are set in RefreshText and RefreshIcon, which
    // is why it controls neither width nor height.
    row->SetSettings(
        {.Spacing = spacing, .Padding = {padding.x, padding.y}, .ControlWidth = false, .ControlHeight = false});
    RectTransform* content = row->GetRectTransform();
    content->Stretch();

    const Color color = MorvikResources::GetSpeechBubbleColorConfiguration(_options.ColorStyle).Text;
    const float text = RefreshText(content, color);
    const float icon = RefreshIcon(content, _options.colorizeIcon ? color : Color::White);
    // The spacing counts only between two things that are both there. With a padding of 12, a text
    // of 60, an icon of 16 and a spacing of 4 this is 24 + 60 + 16 + 4 = 104; without the icon it
    // is 84.
    const float width = 2 * padding.x + text + icon + (text > 0 && icon > 0 ? spacing : 0);
    // The width is at least the height, so a bubble with little or no content does not get
    // narrower than it is tall.
    SetSizeUnlessStretched(root, {Math::Max(width, _options.GetHeight()), _options.GetHeight()});
    // The background's rounding and the pointer's size are taken from heights, so the layout has
    // to be settled before them.
    Layout::RebuildImmediate(root);
    RefreshBackground();
}

float SpeechBubble::RefreshText(RectTransform* content, Color color) {
    Text* text = SetUpCaption(SearchOrCreateGameObject(content, "Text"), LARGEST_TEXT);
    ShowCaption(*text, _options.text, MorvikResources::GetTextStyleSpeechBubbleFromSize(_options.size), color);
    // Measured after ShowCaption, because words, size and weight all change the width.
    const float width = text->PreferredWidth();
    // The height comes from the button text style, as it does for the icon, so both stand equally
    // high in the row.
    text->GetRectTransform()->SetSizeDelta(
        Vector2(width, MorvikResources::GetTextStyleButtonFromSize(_options.size).Size));
    return width;
}

float SpeechBubble::RefreshIcon(RectTransform* content, Color color) {
    auto* image = SearchOrCreateChild<Image>(content, "Icon");
    const auto icon = _options.GetIcon(GetResources());
    image->GetSceneObject()->SetActive(icon.has_value());
    // A width of 0 also keeps the spacing out of the sum in Refresh.
    if (!icon) return 0;
    ShowSpriteData(*image, *icon, color);
    const Vector2 size = icon->FitSpriteDataInHeight(MorvikResources::GetTextStyleButtonFromSize(_options.size).Size);
    image->GetRectTransform()->SetSizeDelta(size);
    return size.x;
}

void SpeechBubble::RefreshBackground() {
    auto* panel = SearchOrCreateChild<StylizedPanel>(GetRectTransform(), "Background");
    RectTransform* background = panel->GetRectTransform();
    background->Stretch();
    StylizedPanelOptions style = _customBackgroundOptions
                                     ? *_customBackgroundOptions
                                     : MorvikResources::GetSpeechBubbleBackgroundStyle(_options.ColorStyle);
    // The style is a copy, so the rounding does not get into the stored custom options.
    style.Rounding = background->Height();
    panel->SetOptions(style);
    // The pointer takes the panel's primary colour, custom or not, so that the two look like one
    // shape.
    RefreshPointer(background, style.PrimaryColor);
}

void SpeechBubble::RefreshPointer(RectTransform* background, Color color) {
    const MorvikResources::SpriteData pointer = GetResources()->GetSpeechBubblePointer();
    auto* image = SearchOrCreateChild<Image>(background, "Pointer");
    ShowSpriteData(*image, pointer, color);

    const Vector2 size = pointer.FitSpriteDataInHeight(GetRectTransform()->Height() / HEIGHTS_PER_POINTER);
    const float offset = BySize<float>(_options.size, {8, 12, 16, 20, 8});
    const Vector2 corner = PointOf(_options.onRight ? Align::BottomRight : Align::BottomLeft);
    // On the right the picture is mirrored about its pivot at the right edge, which moves it one
    // width to the right; the extra width here takes that back. With an offset of 16 and a width
    // of 10 it is placed at -26 and covers -26 to -16, as far from the edge as on the left.
    const Vector2 position(_options.onRight ? -offset - size.x : offset, -POINTER_OVERHANG * size.y);
    image->GetRectTransform()->SetPlacement({corner, corner, corner, position, size});
    image->GetTransform()->SetLocalScale({_options.onRight ? -1.0f : 1.0f, 1, 1});
}

// Neither the listeners of OnClick nor the children are taken over here; the copy's first frame
// refreshes it from these options.
void SpeechBubble::CopyFrom(const Component& original, const CopyMap&) {
    _options = static_cast<const SpeechBubble&>(original)._options;
    _customBackgroundOptions = static_cast<const SpeechBubble&>(original)._customBackgroundOptions;
}

} // namespace QudaPlatform
