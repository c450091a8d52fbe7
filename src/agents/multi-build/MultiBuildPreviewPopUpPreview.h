#pragma once

#include "engine/ui/ViewBuilder.h"
#include "snapshots/IImageService.h"
#include "timeline/data/TimelineStep.h"

namespace QudaPlatform {

/// All copies of a multi-build side by side, in the dialog that asks whether to skip them.
class MultiBuildPreviewPopUpPreview final : public UiComponent {
public:
    static constexpr const char* RESOURCE_PATH = "Prefabs/MultiBuildPreviewPopUpPreview";
    static Ui::Node Template();

    void SetImageService(IImageService* imageService) { _imageService = imageService; }
    /// It is drawn in the next frame in which it also has an image service.
    void SetMultiBuildData(const MultiBuildStepData& multiBuildStepData);

private:
    void OnRectChanged() override { _isDirty = true; }
    void OnUpdate() override;
    void OnDestroy() override;

    /// Gives the size of a cell.
    Vector2 LayOut(int count);
    void Rebuild();

    Ref<IImageService> _imageService;
    ObjectTemplate _gridEntryTemplate;
    Handle<GridLayoutGroup> _gridPanel;
    Vector2 _cellSpacing{16, 16};
    Insets _padding{16};
    Handle<RenderTexture> _currentTexture;
    std::optional<MultiBuildStepData> _multiBuildStepData;
    bool _isDirty = false;
};

} // namespace QudaPlatform
