#pragma once

#include "engine/input/PointerEvents.h"
#include "engine/ui/UiComponent.h"
#include "ui-kit/resources/MorvikResources.h"

namespace QudaPlatform {

struct SpeechBubbleOptions {
    std::string text;
    /// The side of the pointer.
    bool onRight = false;
    bool colorizeIcon = true;
    Types::Size size = Types::Size::Medium;
    Types::Icon icon = Types::Icon::Pen;
    Types::ColorStyle ColorStyle = Types::ColorStyle::Emphasis;
    /// Replaces the icon when it has a sprite.
    MorvikResources::SpriteData overwriteIconSpriteData;

    bool HasIcon() const { return overwriteIconSpriteData.Sprite || icon != Types::Icon::None; }
    std::optional<MorvikResources::SpriteData> GetIcon(MorvikResources* resources) const;
    Types::Size GetSizeType() const { return size; }
    float GetHeight() const { return BySize<float>(size, {24, 32, 40, 48, 32}); }
};

/// A pill with one line of text, an optional icon and a pointer. It builds its own children and sizes itself.
class SpeechBubble final : public UiComponent, public virtual IPointerClickHandler {
public:
    /// Only a bubble with an icon can be clicked.
    Event<> OnClick;

    const SpeechBubbleOptions& GetOptions() const { return _options; }
    void SetOptions(const SpeechBubbleOptions& options);
    void SetText(std::string text);
    /// Shows the pen, or no icon.
    void EnableIcon(bool enable);
    /// In place of the colour style's background.
    void SetCustomBackgroundOptions(std::optional<StylizedPanelOptions> options);
    MorvikResources* GetResources();

    void OnPointerClick(PointerEventData& event) override;

private:
    void OnFirstFrame() override { Refresh(); }
    void CopyFrom(const Component& original, const CopyMap& map) override;
    void Refresh();
    void RefreshBackground();
    void RefreshPointer(RectTransform* background, Color color);
    /// Both give the width that they take.
    float RefreshText(RectTransform* content, Color color);
    float RefreshIcon(RectTransform* content, Color color);

    SpeechBubbleOptions _options;
    std::optional<StylizedPanelOptions> _customBackgroundOptions;
    Ref<MorvikResources> _resources;
};

} // namespace QudaPlatform
