/*
 * Runs the troubleshooter's thumbnail strip: drags reported by the presentation become slider
 * events for the parent, and a loader draws the pictures at a pace set by the model's size. Setup
 * sets the range and connects the view's events, while SetupImageData separately creates the
 * loader and hands it to the strip with the steps. A drag goes through start, value changes and
 * release, sharing _isDragging and the drag indices; while it lasts, requests to hide leave the
 * strip on screen. A finished drag is tracked and then raised to the parent. Disposal empties the
 * loader's pictures from disk and memory.
 */
#include <cmath>

#include "co-building/images/VarnelImageLoader.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/timeline/TimelineStepExtensions.h"
#include "co-building/timeline/VarnelInstructionsTimeline.h"
#include "co-building/troubleshooter/ITroubleshooterNavigationControl.h"
#include "co-building/troubleshooter/TroubleshooterImagePace.h"
#include "co-building/troubleshooter/TroubleshooterNavigationPresentation.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "services/audio/AudioLibrary.h"
#include "services/audio/IAudioManager.h"
#include "services/audio/Sounds.h"
#include "services/tracking/TrackingEventFactory.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr auto SCROLL_SOUND = "vn_timeline_scroll";
const LibrarySound TIMELINE_SCROLL(AudioLibrary::VARNEL, SCROLL_SOUND,
                                   {{.Length = 0.03f, .Hertz = 1400, .EndHertz = 1100, .Volume = 0.12f}});

} // namespace

int TroubleshooterImagePace::CalculateImageGenerationRate(int numSteps, int numBricks) {
    const float stepFactor = static_cast<float>(numSteps) / 1000;
    const float brickFactor = static_cast<float>(numBricks) / 1000;
    // Steps weigh 0.8 as much as bricks, and the power of 1.5 makes the wait grow faster than the
    // model. With 500 steps and 2000 bricks the complexity is 0.4 + 2 = 2.4, its power about 3.7,
    // and the rate 4.
    const float complexity = stepFactor * 0.8f + brickFactor;
    const float r = Math::Round(std::pow(complexity, 1.5f));
    // Small models round to 0 and are lifted to 1; 1000 steps with 4000 bricks give 4.8, about
    // 10.5 after the power, and are held at 10. An infinite result takes 1 ahead of the
    // conversion, since no int can hold it.
    const int rate = std::isinf(r) ? 1 : Math::Clamp(Math::RoundToInt(r), MIN_RATE, MAX_RATE);
    Log::Info(std::string("[TroubleshooterNavigationControl] Image generation rate calculation: ") +
              Format("Steps={0}, Bricks={1}, ", numSteps, numBricks) +
              Format("StepFactor={0}, BrickFactor={1}, ", Math::RoundToDigits(stepFactor, 2),
                     Math::RoundToDigits(brickFactor, 2)) +
              Format("CombinedComplexity={0}, Rate={1}", Math::RoundToDigits(complexity, 2), rate));
    return rate;
}

/// The navigation's data: how progress shows, and where slider use is reported.
struct TroubleshooterNavigationAbstraction final : Abstraction {
    TroubleshooterNavigationAbstraction(const CreateTroubleshooterNavigationOptions& options,
                                        ITrackingService* trackingService)
        : ProgressVisuals(options.ProgressVisuals), TrackingService(trackingService) {}

    QudaPlatform::ProgressVisuals ProgressVisuals;
    Ref<ITrackingService> TrackingService;
};

/// Turns selections on the strip of thumbnails into the step screen's slider events, and owns the loader that draws
/// the thumbnails. It has no buttons: their operations are accepted and change nothing.
class TroubleshooterNavigationControl final
    : public Control<TroubleshooterNavigationPresentation, TroubleshooterNavigationAbstraction>,
      public virtual ITroubleshooterNavigationControl {
public:
    TroubleshooterNavigationControl(TroubleshooterNavigationPresentation* presentation,
                                    TroubleshooterNavigationAbstraction* abstraction, IMediator* parent,
                                    IAudioManager* audioManager, VarnelFranchiseData* franchiseData)
        : Control(presentation, abstraction, parent), _audioManager(audioManager), _franchiseData(franchiseData) {}

    void Setup(int currentSliderIndex, int maxSliderIndex, int, bool) override {
        // Setup may run more than once; without this, a second run would connect each handler
        // again and every drag would be reported twice.
        UnsubscribeFromEvents();
        _isDragging = false;
        // Set ahead of SetSliderIndex, which checks the index against this limit. A maximum of -1
        // stands for an empty strip: SetSliderIndex then ignores every index, and Reachable
        // throws.
        _maxHandleValue = _maxSliderIndex = maxSliderIndex;
        if (_progressVisuals == ProgressVisuals::ProgressSlider) {
            Presentation->SetSliderVisibility(true);
            SetSliderIndex(currentSliderIndex);
        } else {
            Presentation->SetSliderVisibility(false);
        }
        SubscribeToEvents();
        Show({});
    }

    void SetSliderIndex(int index) override {
        // An index outside the range is dropped, not clamped, so the strip stays where it was.
        if (!IsIndexWithinSliderLimits(index)) return;
        _maxHandleValue = std::max(_maxHandleValue, index);
        Presentation->SetSliderIndex(index);
    }

    void SetupImageData(IVarnelImageService* imageService, VarnelInstructionsTimeline* timeline) override {
        // Both checks come before any change, so a failed call leaves the present loader and strip
        // as they were.
        if (!imageService) throw ArgumentNullException("imageService");
        if (!timeline) throw ArgumentNullException("timeline");
        const int numBricks = static_cast<int>(BrickExtensions::GetAllBricks(timeline->Timeline()).size());
        const int numSteps = timeline->StepCount();
        const int rate = TroubleshooterImagePace::CalculateImageGenerationRate(numSteps, numBricks);
        // The old loader is held in a local until the strip has been given the new one; disposing
        // of it here would leave the strip with a loader that has already stopped. The pace is
        // passed as pictures per frame, so a rate of 4 becomes 0.25.
        const Ref<VarnelImageLoader> replaced = std::exchange(
            _varnelImageLoader, Make<VarnelImageLoader>(imageService, true, true, 1.0f / static_cast<float>(rate),
                                                        std::string(VarnelImageLoader::DEFAULT_CACHE_KEY_PREFIX)));
        Log::Info(Format("[TroubleshooterNavigationControl] Setting up image data with {0} and {1} steps.",
                         "VarnelImageLoader", numSteps));
        Log::Info(Format("ImageGenerationRate: {0} (1 image every {1} frames)", rate, rate));
        Presentation->SetTimelineData(_varnelImageLoader, timeline->Timeline());
        // The strip has let go of the replaced loader's pictures; left running it would draw on for nobody.
        if (replaced) replaced->Dispose();
    }

    void ToggleCompleteCheckmarkAtEnd(bool enabled) override { Presentation->ToggleCompleteCheckmarkAtEnd(enabled); }
    void SetOccluded(StepNavigationOcclusionSettings) override {}
    float ComputeBottomOffset() const override { return Presentation->ComputeBottomOffset(); }
    void EnableInput() override { Presentation->EnableInput(); }
    void DisableInput() override { Presentation->DisableInput(); }

    void SetProgressVisuals(ProgressVisuals progressVisuals) override {
        _progressVisuals = progressVisuals;
        Presentation->SetProgressVisuals(progressVisuals);
    }
    ProgressVisuals GetProgressVisuals() const override { return _progressVisuals; }
    /// The thumbnail strip lays itself out.
    void SetPanelColumnWidth(float) override {}

    void SetSliderVisibility(bool isVisible) override {
        // During a drag even a request to show takes this way, which ends with the strip on
        // screen.
        if (_isDragging) return HandleTryToHideWhileSliderIsBeingDragged();
        // Being asked to show is not enough: in the other progress styles the slider stays hidden.
        Presentation->SetSliderVisibility(isVisible && _progressVisuals == ProgressVisuals::ProgressSlider);
    }

    void Show(Action<> onComplete) override { Presentation->Show(std::move(onComplete)); }
    void ShowImmediate(Action<> onComplete) override { Presentation->Show(std::move(onComplete)); }

    // A strip under the builder's finger stays.
    void Hide(Action<> onComplete) override { HideEitherWay(std::move(onComplete)); }
    void HideImmediate(Action<> onComplete) override { HideEitherWay(std::move(onComplete)); }

    bool IsIndexWithinSliderLimits(int index) const { return index >= 0 && index <= _maxSliderIndex; }
    // Follows drags, not SetSliderIndex. Between drags the field is -1, which reads as 0 here, so
    // this does not tell which step the strip shows.
    int GetCurrentSliderIndex() const override { return std::max(_dragSliderIndex, 0); }
    int GetMaxSliderIndex() const override { return _maxSliderIndex; }

    void SetNextButtonText(const std::string&) override {}
    void SetNextButtonVisibility(bool) override {}
    void SetPreviousButtonVisibility(bool) override {}
    void SetNextButtonEnabled(bool) override {}
    void SetPreviousButtonEnabled(bool) override {}
    void SetNextButtonLocked(bool) override {}
    void SetPreviousButtonLocked(bool) override {}
    void SetWaitOnNextButton(bool) override {}
    void SetNextButtonLook(NextButtonLook) override {}
    void SetNextButtonOverride(Action<>) override {}
    void SetBackButtonOverride(Action<>) override {}
    void SetSuppressShow(bool) override {}
    RectTransform* GetNextButtonRectTransform() const override { return nullptr; }
    RectTransform* GetPreviousButtonRectTransform() const override { return nullptr; }

private:
    using Self = TroubleshooterNavigationControl;

    void Construct() override {
        Control::Construct();
        // In both fields -1 means that no drag is under way.
        _dragStartIndex = _dragSliderIndex = -1;
        // Setup and SetSliderVisibility decide by this copy, so it has to be filled before either
        // runs; SetProgressVisuals changes it later together with the presentation.
        _progressVisuals = Abstraction->ProgressVisuals;
        Presentation->SetProgressVisuals(_progressVisuals);
        Presentation->SetFranchiseData(_franchiseData.Get());
    }

    void OnDispose() override {
        // Taking the loader out of the field first means that a second disposal finds nothing to
        // do. Its pictures are cleared while it is still in use, and it is disposed of last.
        if (const Ref<VarnelImageLoader> loader = std::exchange(_varnelImageLoader, nullptr)) {
            loader->ClearAllImagesFromDiskCache();
            loader->CleanupAllImagesFromMemory();
            loader->Dispose();
        }
    }

    void HideEitherWay(Action<> onComplete) {
        if (!_isDragging) return Presentation->Hide(std::move(onComplete));
        HandleTryToHideWhileSliderIsBeingDragged();
        // The strip stays, yet the callback runs at once, so a caller that waits for the hiding to
        // end can go on.
        if (onComplete) onComplete();
    }

    void HandleTryToHideWhileSliderIsBeingDragged() {
        if (!_isDragging) return;
        // Puts back what a hide may have taken away: first the whole strip, then the slider when
        // the progress style uses one.
        Presentation->ShowImmediate();
        if (_progressVisuals == ProgressVisuals::ProgressSlider) Presentation->SetSliderVisibility(true);
    }

    // The one list of view events and their handlers. Connecting and disconnecting both walk it,
    // so an event added here is covered by both.
    void ForEachViewEvent(const auto& visit) {
        visit(Presentation->SliderStartedDragging, &Self::OnSliderDraggingStarted);
        visit(Presentation->SliderDraggedValueChanged, &Self::OnSliderDraggedValueChanged);
        visit(Presentation->SliderDraggingReleasedWithValue, &Self::OnSliderDraggingReleasedWithValue);
    }

    void SubscribeToEvents() {
        ForEachViewEvent([this](auto& event, auto handler) { event += Bind(this, handler); });
    }

    void UnsubscribeFromEvents() {
        // Removal builds a fresh binding, so it relies on two bindings of the same object and
        // method counting as equal.
        ForEachViewEvent([this](auto& event, auto handler) { event -= Bind(this, handler); });
    }

    /// Clamps to the steps that the handle may reach; an empty strip has none, which is the caller's failure.
    int Reachable(int index) const {
        if (_maxHandleValue < 0) throw ArgumentException("The strip has no step to select.");
        // With a highest index of 7, a 9 becomes 7 and a -2 becomes 0.
        return Math::Clamp(index, 0, _maxHandleValue);
    }

    void OnSliderDraggingStarted(int index) {
        // A second start during a drag is ignored, which keeps the first start index for tracking.
        if (_isDragging) return;
        // Comes before any state changes: on an empty strip this throws, and _isDragging stays
        // false.
        const int start = Reachable(index);
        _dragStartIndex = _dragSliderIndex = start;
        _isDragging = true;
        Presentation->SetSliderDragStart(start);
        _dragState.Reset();
        // Written after the reset so that the start index belongs to the new drag.
        _dragState.StartIndex = start;
    }

    void OnSliderDraggedValueChanged(int index) {
        // The sound plays only below the last reachable index, so pulling on at the end of the
        // strip stays silent. It is skipped when there is no audio manager.
        if (index < _maxHandleValue && _audioManager) _audioManager->PlaySfxForId(SCROLL_SOUND, 0, true);
        const int clamped = Reachable(index);
        _dragSliderIndex = clamped;
        // Takes the index as the strip reported it, while the event below carries the clamped one.
        _dragState.UpdateDragState(index);
        Raise(SliderDragEventArgument(clamped));
    }

    void OnSliderDraggingReleasedWithValue(int value) {
        // A release without a start is dropped. The flag is cleared before the events go out, so a
        // listener that hides the strip in reply really hides it instead of meeting the rule for
        // drags.
        if (!std::exchange(_isDragging, false)) return;
        Abstraction->TrackingService->TrackEvent(
            SliderDrag{_dragState.StartIndex, value, _dragState.PositiveVisits, _dragState.NegativeVisits});
        Raise(SliderReleaseEventArgumentWithValue(value));
        Raise(TrackingEventFactory::SliderUsedEvent());
        // Reset only after the events, so a listener that asks for the current slider index during
        // them still gets the last dragged step.
        _dragStartIndex = _dragSliderIndex = -1;
    }

    const Ref<IAudioManager> _audioManager;
    const Handle<VarnelFranchiseData> _franchiseData;
    int _maxHandleValue = 0;
    int _maxSliderIndex = 0;
    bool _isDragging = false;
    int _dragStartIndex = -1;
    int _dragSliderIndex = -1;
    ProgressVisuals _progressVisuals = ProgressVisuals::None;
    Ref<VarnelImageLoader> _varnelImageLoader;
    DragState _dragState;
};

// Registers how this control is made from a request: the view first, then its data, then the
// control that joins them to the request's parent. Of the options, the progress style and the
// franchise data are used; the image service and the timeline are not, so no pictures are drawn
// until SetupImageData is called with them.
const AgentKind<ITroubleshooterNavigationControl, CreateTroubleshooterNavigationOptions, VarnelAgentFactory>
    KIND([](VarnelAgentFactory& factory, auto& request) {
        auto* view = factory.View<TroubleshooterNavigationPresentation>(request, true);
        const auto data = Make<TroubleshooterNavigationAbstraction>(request.Options, factory.Tracking());
        return Make<TroubleshooterNavigationControl>(view, data, request.Parent, factory.AudioManager,
                                                     request.Options.FranchiseData.Get());
    });

} // namespace QudaPlatform::CoBuilding
