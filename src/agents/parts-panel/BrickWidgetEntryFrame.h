#pragma once

#include "engine/ui/ViewBuilder.h"
#include "snapshots/batch/BatchBrickEntry.h"

namespace QudaPlatform {

class OutlinePanel;

/// The box with a sticker's number on its sheet.
class StickerNumberFrameContainer final : public UiComponent {
public:
    static Ui::Node Template(Color color);

    void SetStickerId(const std::string& stickerId) { _textElement->SetText(stickerId); }

private:
    Handle<Text> _textElement;
};

/// Marks a picture in the parts panel as a sticker: an outline, a peeling corner and the number.
class BrickWidgetEntryFrame final : public UiComponent {
public:
    static Ui::Node Template();

    void Setup(const SnapshotObjectEntry& subject);
    void UpdateFrame();
    /// The room that the number takes beside the picture.
    Vector2 GetExtraPadding() const { return {_stickerNumberContainer->GetRectTransform()->Width(), 0}; }

private:
    /// The picture's size follows the panel's animation.
    void OnUpdate() override;
    void UpdateNumber(float referenceSize);

    float _borderPercentage = 0.1f;
    Color _frameColor;
    float _stickerCornerSizePercentage = 0.1f;
    Handle<RectTransform> _stickerCorner;
    float _stickerNumberSizePercentage = 0.3f;
    int _stickerNumberMinimumSize = 64;
    Handle<StickerNumberFrameContainer> _stickerNumberContainer;
    Handle<OutlinePanel> _outlinePanel;
    SnapshotObjectEntry _subject;
};

} // namespace QudaPlatform
