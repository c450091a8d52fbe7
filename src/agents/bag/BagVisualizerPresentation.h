#pragma once

#include "directing/contracts/IBagVisualizerControl.h"
#include "engine/tween/Tween.h"
#include "engine/ui/widgets/Selectable.h"
#include "framework/agents/Presentation.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {

class IAudioManager;
class PlasticBag;
struct StepCameraData;

/// Puts a bag into the scene, and the loose elements that go with it beside it.
class BagVisualizerPresentation final : public Presentation {
public:
    /// How long the bag and the camera take to make room for the loose elements.
    static constexpr float BAG_MOVE_DURATION = 0.5f;

    static Ui::Node Template();

    Event<> ReceivedInput;
    Handle<IAudioManager> AudioManager;
    Handle<Engine::Camera> Camera;

    /// Gives true once the bag has opened, and false when it is taken away first.
    Task<bool> ShowBag(int number, bool isTransparent, const std::vector<BrickInfo>& brickInfos,
                       std::vector<LooseElementViewInfo> looseElements);
    void ShowLooseBricks();
    /// Opens the bag, after bringing it back if it has made room.
    void Proceed();
    void Hide(Action<> onComplete) override;
    bool IsShowingBag() const { return !IsDestroyed() && GetSceneObject()->ActiveSelf(); }

    std::shared_ptr<StepCameraData> GetStartingStepCameraData() const;
    std::shared_ptr<StepCameraData> GetLooseBricksStepCameraData() const;

private:
    void OnCreate() override;
    void InternalOnDestroy() override { Cleanup(); }
    void Cleanup();
    void SetupLooseElements();
    void SetupPerspective();
    std::shared_ptr<StepCameraData> CameraFacingBag(float orthographicSize) const;

    Handle<Engine::Button> _button;
    Handle<RectTransform> _looseElementsContainer;
    Handle<CanvasGroup> _looseElementCanvasGroup;
    Handle<GridLayoutGroup> _looseElementsContent;
    Handle<Text> _plusIcon;

    Handle<PlasticBag> _bagInstance;
    Sequence _looseElementsSequence;
    Sequence _bagReturn;
    std::vector<LooseElementViewInfo> _looseElements;
};

} // namespace QudaPlatform
