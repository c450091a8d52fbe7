#pragma once

#include "agents/alignment/AlignmentLayoutElement.h"
#include "directing/contracts/IAlignmentElementsControl.h"
#include "framework/agents/Presentation.h"

namespace QudaPlatform {

/// A full-screen panel that lays elements against a ruler, one at a time.
class AlignmentElementsPresentation final : public Presentation {
public:
    static Ui::Node Template();

    Event<int> ElementIndexShown;
    /// The device's back key, which closes the ruler from any element.
    Event<> CloseRequested;

    void SetImageService(Handle<IImageService> imageService) { _imageService = std::move(imageService); }
    void SetCustomization(FranchiseData* franchiseData);
    RectTransform* GetRootPanelTransform() const { return _rootPanel; }

    /// Opens on the first entry; there must be one.
    void ShowAlignmentElements(const AlignmentMapping& mapping);
    void SetActiveElement(int index);
    void HideImmediate() override;

    bool IsShowing() const override { return _rootPanel->GetSceneObject()->ActiveInHierarchy(); }
    bool IsHidden() const override { return !IsShowing(); }
    /// The step screen's keys press its Next and Back, wherever a touch could, and the back key closes it.
    void OnUpdate() override;

private:
    Routine Open(AlignmentMapping mapping);
    void AddLayout(AlignmentBrick& element, const SceneBrick& shownBrick);
    void Activate(int index);

    Handle<RectTransform> _rootPanel;
    Handle<RectTransform> _mainPanel;
    Handle<Image> _widgetBackground;
    Handle<SceneObject> _oneToOneIcon;
    Handle<SceneObject> _notOneToOneIcon;

    Handle<IImageService> _imageService;
    std::vector<Handle<AlignmentLayoutElement>> _alignmentElementLayouts;
};

} // namespace QudaPlatform
