/*
 * Lets the user switch between the views of a step that can be customised. `Setup` pictures the
 * main view and the extra views when a new step arrives, and the preview then offers the look
 * after the current one. Cycling or picking changes the selected index and raises a view change,
 * and the `Setup` that follows finds the index again from the view on screen. The pictures belong
 * to the control, which destroys them when the step is dropped or replaced.
 */
#include "agents/basic-customization/BasicCustomizationPresentation.h"

#include "agents/basic-customization/IBasicCustomizationControl.h"
#include "framework/agents/AgentFactory.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"
#include "snapshots/ViewPicture.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/ViewInfo.h"
#include "visualizer/camera-actions/ICameraActionsControl.h"

namespace QudaPlatform {
namespace {

constexpr auto PreviewOpenTrackingLabel = "BasicCustomizationPreviewOpen";
constexpr auto PreviewCycleTrackingLabel = "BasicCustomizationPreviewCycle";

struct BasicCustomizationAbstraction final : Abstraction, BasicCustomizationOptions {
    explicit BasicCustomizationAbstraction(BasicCustomizationOptions options)
        : BasicCustomizationOptions(std::move(options)) {}
};

// A missing step and the last step of the current timeline offer none.
bool OffersLooks(const BiStep* step) { return step && step->HasCustomization() && !step->IsLastInCurrentTimeline(); }

/// Pictures the looks of a step once, and keeps track of the one that is on screen.
class BasicCustomizationControl final : public Control<BasicCustomizationPresentation, BasicCustomizationAbstraction>,
                                        public virtual IBasicCustomizationControl {
public:
    using Control::Control;

    void Setup(BiStep* contextToBiStep, ViewInfo* currentViewInfo) override {
        if (!OffersLooks(contextToBiStep)) return DropStep();
        // A view change within the same step comes through here too and keeps its pictures.
        if (contextToBiStep != _currentBiStep) PrepareLooks(*contextToBiStep);
        _selectedIndex = IndexOf(Map(_customizationOptions, &CustomizationOption::ViewInfo), currentViewInfo);
        RefreshPreview();
        Presentation->ShowPreview();
    }

    void CleanUp(BiStep* incomingBiStep) override {
        // Keeps the pictures when the same step is about to be set up again.
        if (incomingBiStep != _currentBiStep) DropStep();
    }

    void Show(Action<> onComplete) override {
        if (!_currentBiStep) return;
        // While the options are open the preview stays hidden, as the two replace each other.
        if (!_isShowingOptions && OffersLooks(_currentBiStep)) Presentation->ShowPreview();
        Presentation->Show(std::move(onComplete));
    }

    void ShowImmediate(Action<> onComplete) override { Show(std::move(onComplete)); }
    void Hide(Action<> onComplete) override { Presentation->Hide(std::move(onComplete)); }
    void HideImmediate(Action<> onComplete) override { Hide(std::move(onComplete)); }

private:
    void Construct() override {
        using Self = BasicCustomizationControl;
        Control::Construct();
        // Nothing is on screen until a `Setup` brings a step with looks.
        Presentation->HideImmediate();
        Presentation->PreviewClicked += Bind(this, &Self::OpenOptions);
        Presentation->CycleClicked += Bind(this, &Self::Cycle);
        Presentation->CustomizationSelected +=
            Bind(this, [this](const CustomizationOption& look) { Pick(look.Index); });
        Presentation->OnExitClicked += Bind(this, &Self::Exit);
    }

    void OnDispose() override { DisposeSnapshots(); }

    void DisposeSnapshots() {
        // The list is emptied before its textures are destroyed, so a second call finds nothing
        // left to destroy.
        for (const CustomizationOption& look : std::exchange(_customizationOptions, {})) look.RenderTexture->Destroy();
    }

    void DropStep() {
        // Hides the tiles first, so that none is on screen with a destroyed picture.
        Presentation->HideImmediate();
        DisposeSnapshots();
        _currentBiStep = nullptr;
    }

    void PrepareLooks(BiStep& step) {
        _currentBiStep = &step;
        DisposeSnapshots();
        std::vector views{step.MainView};
        Append(views, step.ExtraViews);
        for (ViewInfo* view : views) {
            const auto picture =
                TakeViewPicture(*Abstraction->ImageService, *view, Abstraction->PreviewImageResolution);
            picture->Name = "BasicCustomization_view_" + view->Name();
            // The count before the insertion is the index: 0 for the main view, then 1 and up for
            // the extra views. An option's `Index` thus equals its place in the list, on which
            // `Pick` relies.
            _customizationOptions.push_back({Count(_customizationOptions), view, picture});
        }
    }

    // Wraps around: of three looks, 2 is followed by 0. An index of -1 gives 0, the main view. The
    // list must not be empty, since the remainder would divide by zero.
    int NextIndex() const { return (_selectedIndex + 1) % Count(_customizationOptions); }

    void RefreshPreview() {
        if (!_customizationOptions.empty()) Presentation->SetPreview(_customizationOptions[NextIndex()].RenderTexture);
    }

    void SwitchToSelected() {
        // `at` throws for -1, so callers choose a valid index first.
        Raise(ViewChangeEventArgument(_customizationOptions.at(_selectedIndex).ViewInfo));
        RefreshPreview();
    }

    void Cycle() {
        Abstraction->TrackingService->TrackEvent(ButtonClick{.Label = PreviewCycleTrackingLabel});
        // Guards `NextIndex`; the click has been tracked by then, even if there is nothing to
        // cycle through.
        if (_customizationOptions.empty()) return;
        _selectedIndex = NextIndex();
        SwitchToSelected();
    }

    void OpenOptions() {
        Abstraction->TrackingService->TrackEvent(ButtonClick{.Label = PreviewOpenTrackingLabel});
        // Keeps a later `Show` from bringing the preview back over the open options.
        _isShowingOptions = true;
        Presentation->HidePreview();
        Presentation->ShowOptions(_customizationOptions);
        Raise(BasicCustomizationOptionsVisibilityChanged(true));
    }

    // Leaves the preview inactive: `Exit` shows it itself, while `Pick` leaves that to the `Setup`
    // after the view change.
    void CloseOptions() {
        _isShowingOptions = false;
        Presentation->HideOptions();
        RefreshPreview();
        Raise(BasicCustomizationOptionsVisibilityChanged(false));
    }

    /// The view change ends with a `Setup`, which brings the preview back.
    void Pick(int index) {
        // Set before closing, because `CloseOptions` refreshes the preview from this index.
        _selectedIndex = index;
        CloseOptions();
        SwitchToSelected();
    }

    void Exit() {
        if (_customizationOptions.empty()) return;
        // Leaving without a choice applies the current look again, through the same path as a tap
        // on its tile. With -1 there is no look to return to, so the options just close.
        if (_selectedIndex >= 0) return Pick(_selectedIndex);
        CloseOptions();
        Presentation->ShowPreview();
    }

    // Null while there is no step with looks, in which case `Show` does nothing.
    Handle<BiStep> _currentBiStep;
    std::vector<CustomizationOption> _customizationOptions;
    /// -1 while the view on screen is none of the looks.
    int _selectedIndex = -1;
    bool _isShowingOptions = false;
};

const AgentKind<IBasicCustomizationControl, BasicCustomizationOptions> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<BasicCustomizationPresentation>(request, true);
    return Make<BasicCustomizationControl>(view, Make<BasicCustomizationAbstraction>(request.Options), request.Parent);
});

} // namespace
} // namespace QudaPlatform
