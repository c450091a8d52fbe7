#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Selectable.h"
#include "timeline/data/BiStep.h"

namespace QudaPlatform {

using namespace Engine;

/// One sub-build row with a picture, a header and an info line, buttons to open the step and to hand it over either
/// way, and a toggle that folds the rows below it away. Its parts are wired by the view that holds it.
class SubBuildTreeViewEntry final : public UiComponent {
public:
    /// Whichever entry folded or unfolded, with the container of its rows.
    static Event<RectTransform*> ToggleChanged;

    Handle<Button> CollapseToggle;
    Handle<Button> OpenButton;
    Handle<Button> SendButton;
    Handle<Button> ReceiveButton;
    Handle<RectTransform> ToggleGraphic;
    Handle<RawImage> Image;
    Handle<Text> Header;
    Handle<Text> Info;

    RectTransform* SubContentContainer() const { return _subContentContainer; }
    void SetSubContentContainer(RectTransform* container) { _subContentContainer = container; }
    Texture* ImageTexture() const { return Image ? Image->GetTexture() : nullptr; }
    void SetImageTexture(Texture* texture) { Image->SetTexture(texture); }
    RectTransform* ImageRect() const { return Image ? Image->GetRectTransform() : nullptr; }
    BiStep* StepInfo() const { return _stepInfo; }
    bool IsToggled() const { return _isToggled; }

    /// Callbacks that are not given are not called.
    void Setup(Ref<Texture> image, std::string header, bool enableCollapseToggle, std::string info,
               Action<> openCallback, Action<> collapseCallback, BiStep* step, Action<> sendCallback,
               Action<> receiveCallback);

private:
    void OnDestroy() override;
    void ReleaseImage();
    void TurnToggleGraphic();
    void OnToggleClicked();

    Handle<RectTransform> _subContentContainer;
    bool _isToggled = false;
    Handle<BiStep> _stepInfo;
    Action<> _openCallback;
    Action<> _collapseCallback;
    Action<> _sendCallback;
    Action<> _receiveCallback;
};

} // namespace QudaPlatform
