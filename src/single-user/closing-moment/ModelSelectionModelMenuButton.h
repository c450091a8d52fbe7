#pragma once

#include "engine/tween/Tween.h"
#include "framework/agents/HighRefreshRate.h"
#include "single-user/vocabulary/ModelSelectionEntryInfo.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {

/// The closing moment's card that invites to another model, with a slideshow of their covers.
class ModelSelectionModelMenuButton final : public Component {
public:
    /// `frame` is the card that it fills.
    static Ui::Node Template(Ui::Node frame);

    /// Enable the card afterwards: its decorations take the colours then.
    void Setup(const ModelSelectionColors& colors, std::vector<ModelSelectionEntryInfo> entries,
               const std::optional<ModelSelectionEntryInfo>& highlighted, IRefreshable* refreshable);

private:
    void OnEnable() override;
    void CrossFade();

    Handle<StylizedPanel> _background;
    Handle<RectTransform> _actionBricksContainer;
    Handle<RectTransform> _slides;
    std::vector<Handle<RawImage>> _modelImages;
    int _shown = 0;
    Handle<IRefreshable> _refreshable;
    ModelSelectionColors _modelSelectionColors;
};

} // namespace QudaPlatform
