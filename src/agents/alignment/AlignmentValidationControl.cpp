/*
 * Places a check mark to the left of the model on the step screen and reports where icons below
 * the mark can go. The control forwards each call to its presentation, which keeps the step camera
 * and computes the place anew on every Show. The camera has to be set before the first Show, and
 * the factory does this before it hides the new view. The place is worked out in world units and
 * then turned into a position on the screen.
 */
#include "directing/contracts/IAlignmentValidationControl.h"

#include "agents/aid-parts/AidViews.h"
#include "content/configuration/Constants.h"
#include "content/quality/QualityManager.h"
#include "engine/graphics/Camera.h"
#include "framework/agents/AgentFactory.h"
#include "rendering/cameras/StepCameraData.h"
#include "scene/BoundsUtils.h"
#include "timeline/cameras/StepPadding.h"
#include "timeline/data/ViewInfo.h"

namespace QudaPlatform {
namespace {

/// A check mark at the height of the model's centre, a quarter of the free space to the left of it.
class AlignmentValidationPresentation final : public Presentation {
public:
    static Ui::Node Template() {
        using namespace Kit;
        using Self = AlignmentValidationPresentation;
        // clang-format off
        return Node().Screen().Children({
            Node("RealSizeCheck").Size(0).Into(&Self::_checkmark).Children({
                VerdictMark("Mark", true, ByDevice(56, 72)),
                Node("BottomAnchor").Size(0).Offset({ByDevice(-32, -36), ByDevice(-32, -40)}).Into(&Self::_bottomAnchor),
            }),
        });
        // clang-format on
    }

    // Must run before Show, which reads the camera without checking it.
    void Setup(Camera* stepCamera) { _stepCamera = stepCamera; }
    // The anchor is a child of the check mark and moves with it, so the position belongs to the
    // latest Show.
    Vector3 GetAlignmentValidationBottomIconsPosition() const { return _bottomAnchor->Position(); }

    using Presentation::Show;
    void Show(const ViewInfo& viewInfo, const SceneBrickList& bricks) {
        GetSceneObject()->SetActive(true);
        const Bounds bounds = BoundsUtils::GetBounds(bricks, BoundsUtils::BoundType::MeshBounds);
        // Measured as the camera sees it, because the model's width in world axes says little once
        // the camera is turned.
        const float modelWidth = ToCameraSpaceSize(bounds, *_stepCamera).x;
        // An orthographic size is half the view's height: size 5 and an aspect of 1.6 give a view
        // 16 wide.
        const float viewWidth = 2 * _stepCamera->OrthographicSize * _stepCamera->Aspect();
        // The step camera stands the model in the middle of the room that the screen's padding, the parts panel's
        // above all, leaves across, so its free space is that room's.
        const Padding screen = StepPadding::Padding.value_or(Padding());
        // Paddings of 100 and 300 on a base width of 1600 leave a share of 0.75. Without a step
        // padding the share is 1.
        const float roomShare =
            1 - (screen.Left + screen.Right) / static_cast<float>(QualityManager::GetBaseScreenSize().x);
        // A framed step has a fixed share of the view as its free space, whatever the model's
        // width. Otherwise the model is taken off the room: a view of 16, a share of 0.75 and a
        // model of 4 leave 8.
        const float freeSpace = viewInfo.CameraData->framed ? viewWidth * Constants::ORTHO_FRAME_HORIZONTAL_SIZE
                                                            : viewWidth * roomShare - modelWidth;
        // Half the model leads to its left edge, and a quarter of the free space to the middle of
        // the gap on that side. With a model of 4 and 8 free, the mark stands 4 left of the
        // centre. Going along the camera's right axis keeps this true at any camera angle.
        const Vector3 point = bounds.Center - _stepCamera->GetTransform()->Right() * (modelWidth / 2 + freeSpace / 4);
        // Viewport coordinates run from 0 to 1, so subtracting a half measures from the middle of
        // the screen: 0.25 becomes -0.25, or -250 points on a panel 1000 wide.
        const Vector2 fromCenter = _stepCamera->WorldToViewportPoint(point).XY() - Vector2::Half;
        _checkmark->SetAnchoredPosition(fromCenter * GetRectTransform()->Size());
    }

    void Hide(Action<> onComplete) override {
        // There is no animation, so the callback runs before this method returns.
        GetSceneObject()->SetActive(false);
        onComplete();
    }

private:
    Handle<RectTransform> _checkmark;
    Handle<RectTransform> _bottomAnchor;
    Handle<Camera> _stepCamera;
};

const Ui::ViewTemplate<AlignmentValidationPresentation> TEMPLATE{"Presentations/NaturalScale/AlignmentValidation"};

/// Has no state of its own: the transitions say when the mark shows.
class AlignmentValidationControl final : public Control<AlignmentValidationPresentation>,
                                         public virtual IAlignmentValidationControl {
public:
    using Control::Control;

    void Show(ViewInfo* viewInfo, const SceneBrickList& bricksAlreadyIntroduced) override {
        Presentation->Show(Require(viewInfo), bricksAlreadyIntroduced);
    }

    void Hide() override { Presentation->Hide({}); }

    Vector3 GetAlignmentValidationBottomIconsPosition() const override {
        return Presentation->GetAlignmentValidationBottomIconsPosition();
    }
};

const AgentKind<IAlignmentValidationControl, CreateAlignmentValidationOptions> KIND([](AgentFactory& factory,
                                                                                       auto& request) {
    auto* view = factory.View<AlignmentValidationPresentation>(request, true);
    view->Setup(request.Options.Camera);
    // The view starts hidden; the mark appears with the first Show.
    view->Hide({});
    return Make<AlignmentValidationControl>(view, Make<Abstraction>(), request.Parent);
});

} // namespace
} // namespace QudaPlatform
