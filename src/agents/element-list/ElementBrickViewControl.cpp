/*
 * Shows one element either inside the finished model, with the other bricks ghosted, or alone as a
 * picture. The focused brick has to be set before the view is shown, because it decides which
 * bricks match and what is pictured. The step view draws the bricks of the first way, while the
 * presentation displays the picture of the second along with the buttons. The presentation's
 * events come back here and are raised further, tracked or carried out.
 */
#include "agents/element-list/ElementBrickViewPresentation.h"
#include "agents/element-list/IElementBrickViewControl.h"
#include "engine/input/Input.h"
#include "framework/agents/AgentFactory.h"
#include "scene/SceneBrick.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"
#include "snapshots/IImageService.h"
#include "timeline-data/queries/BrickExtensions.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform {
namespace {

// Inherits the creation options, so the collaborators given there are read as its own fields. The
// step view, the image service and the list of the model's bricks may each be absent.
struct ElementBrickViewAbstraction final : Abstraction, CreateElementBrickViewViewOptions {
    explicit ElementBrickViewAbstraction(const CreateElementBrickViewViewOptions& options)
        : CreateElementBrickViewViewOptions(options) {}

    Handle<SceneBrick> FocusSceneBrick;
    /// The item number.
    std::string BrickSap;

    /// The bricks of the finished model that are the focused element, or those that are not.
    SceneBrickList BricksOfModel(bool ofElement) const {
        if (!EoahFullBricksList) return {};
        const std::string tag = FocusSceneBrick ? UniqueEOPTag(*FocusSceneBrick->Brick) : "";
        // Null bricks are left out of both halves. Bricks count as the same element when their
        // tags are equal, so every copy in the model matches, not just the focused brick.
        return Filter(*EoahFullBricksList, [&](const SceneBrick* brick) {
            return brick && (UniqueEOPTag(*brick->Brick) == tag) == ofElement;
        });
    }
};

/// Chooses between the two ways of showing an element, and owns its picture.
class ElementBrickViewControl final : public Control<ElementBrickViewPresentation, ElementBrickViewAbstraction>,
                                      public virtual IElementBrickViewControl {
public:
    using Control::Control;

    void SetFocusSceneBrick(SceneBrick* sceneBrick, const std::string& brickCount) override {
        Abstraction->FocusSceneBrick = sceneBrick;
        // A brick without an item number yields an empty one.
        Abstraction->BrickSap = Require(sceneBrick).Brick->ItemNos.value_or("");
        Presentation->SetBrickData(Abstraction->BrickSap, brickCount);
    }

    void ToggleBricks(const SceneBrickList& bricks, bool toggle) override {
        if (!StepView()) return;
        if (toggle)
            StepView()->ShowBricks(bricks, 0);
        else
            StepView()->HideBricks(bricks, 0);
    }

    void Show(Action<> onComplete) override {
        Presentation->ShowImmediate();
        // Without a list of the model's bricks nothing can be said about use, so the element
        // counts as used and the notice stays hidden. With a list that has no match, the notice
        // appears and the picture is shown.
        const bool isUsed = !Abstraction->EoahFullBricksList || !Abstraction->BricksOfModel(true).empty();
        const bool isInContext = StepView() && isUsed && Abstraction->EnableGhostedBrickView;
        // Setting the switch from here does not raise its event, so OnToggleChanged does not run
        // and no click is tracked.
        Presentation->SetToggle(isInContext, true);
        Presentation->SetToggleVisibility(isInContext);
        Presentation->SetBackgroundData(!isInContext, Abstraction->BackgroundOverlayColor);
        Presentation->ShowNotUsedInModelIndicator(!isUsed);
        if (isInContext)
            ShowInContext();
        else
            ShowPicture();
        onComplete();
    }

    // Goes straight to the model view and leaves the switch, the background and the notice as they
    // were.
    void ShowImmediate(Action<> onComplete) override {
        Presentation->ShowImmediate();
        ShowAllBricks();
        onComplete();
    }

    void Hide(Action<> onComplete) override {
        if (StepView()) StepView()->HideBricks(0.0f);
        Presentation->HideImmediate();
        CleanupResources();
        onComplete();
    }

    void HideImmediate(Action<> onComplete) override { Hide(std::move(onComplete)); }

private:
    void Construct() override {
        Control::Construct();
        // The view starts hidden, with neither bricks nor a picture showing.
        Hide({});
        Presentation->BackButtonPressed +=
            Bind(this, [this] { Raise(ElementBrickViewBackButtonPressedEventArgument()); });
        Presentation->SupportButtonPressed +=
            Bind(this, [this] { Raise(ElementBrickViewSupportButtonPressedEventArgument(Abstraction->BrickSap)); });
        // Copies the bare number; the "#" exists only in the label.
        Presentation->CopyIdButtonPressed += Bind(this, [this] { Clipboard::SetText(Abstraction->BrickSap); });
        Presentation->ToggleChanged += Bind(this, &ElementBrickViewControl::OnToggleChanged);
    }

    void OnDispose() override { CleanupResources(); }

    IStepVisualizerControl* StepView() const { return Abstraction->StepVisualizerControl; }

    void OnToggleChanged(bool isOn) {
        // Without a step view there is nothing to switch between, so the click is not tracked
        // either.
        if (!StepView()) return;
        const std::string view = isOn ? "In-Context View" : "Single Brick View";
        Abstraction->TrackingService->TrackEvent(ButtonClick{.Label = "Element Brick View Show " + view});
        if (isOn) return ShowInContext();
        // The bricks would otherwise stay visible together with the picture.
        StepView()->HideBricks(0.0f);
        ShowPicture();
    }

    void ShowInContext() {
        ShowAllBricks();
        CleanupResources();
    }

    void ShowAllBricks() {
        if (!StepView()) return;
        StepView()->ResetOutline();
        StepView()->ShowBricks(Abstraction->BricksOfModel(true), 0);
        // Everything that is not the focused element becomes a ghost, so the element stands out at
        // its places in the model.
        StepView()->GhostBricks(Abstraction->BricksOfModel(false), 0);
        Presentation->TriggerHighRefreshRate(HighRefreshRateType::ThreeDimensional);
    }

    void ShowPicture() {
        // The old picture goes first, since _picture holds the only reference through which this
        // class destroys it. When no new one can be made, the view is left without a picture.
        CleanupResources();
        if (!Abstraction->ImageService || !Abstraction->FocusSceneBrick) return;
        _picture = Abstraction->ImageService->GetBrickSnapshot(Abstraction->FocusSceneBrick);
        Presentation->SetBrickTexture(_picture);
    }

    // The image lets go of the texture before it is destroyed, so it never draws a dead one. On
    // disposal the presentation may already be gone, hence the check. The exchange leaves null
    // behind, so a repeated call destroys nothing twice.
    void CleanupResources() {
        if (!Presentation->IsDestroyed()) Presentation->SetBrickTexture(nullptr);
        if (_picture) std::exchange(_picture, nullptr)->Destroy();
    }

    Ref<RenderTexture> _picture;
};

// Ties the interface and its options to the way the control is built: first the view, then the
// abstraction from the options, then the control that joins them.
const AgentKind<IElementBrickViewControl, CreateElementBrickViewViewOptions> KIND([](AgentFactory& factory,
                                                                                     auto& request) {
    auto* view = factory.View<ElementBrickViewPresentation>(request);
    return Make<ElementBrickViewControl>(view, Make<ElementBrickViewAbstraction>(request.Options), request.Parent);
});

} // namespace
} // namespace QudaPlatform
