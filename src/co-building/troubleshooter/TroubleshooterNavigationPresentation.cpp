/*
 * Builds the troubleshooter's thumbnail strip on the first enable, then passes calls down to it
 * and its events up. Setters test for a missing strip, since they may be called before that first
 * enable. The theme and the progress mode are stored here and can reach a strip made later, but
 * the steps are not, so SetTimelineData has to come after the first enable. Show and Hide also
 * take and release the request for the higher refresh rate.
 */
#include "co-building/troubleshooter/TroubleshooterNavigationPresentation.h"

#include "co-building/themes/VarnelFranchiseData.h"
#include "engine/core/Log.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform::CoBuilding {
namespace {

/// Between the strip and the bottom of the safe area.
constexpr float BOTTOM_MARGIN = 10;
/// Keeps the knob, which stands half beyond the slider's ends, clear of the screen's sides.
constexpr float SIDE_MARGIN = 28;

} // namespace

Ui::Node TroubleshooterNavigationPresentation::Template() {
    using namespace Kit;
    using Self = TroubleshooterNavigationPresentation;
    return Node().Screen().Children({
        SafeArea().Children({
            Node("StripArea")
                .Stretch({SIDE_MARGIN, SIDE_MARGIN, 0, BOTTOM_MARGIN})
                .Children({
                    Node("ScrollViewContainer")
                        .Anchors({0, 0}, {1, 0})
                        .Pivot({0.5f, 0})
                        .Height(CONTAINER_HEIGHT)
                        .Into(&Self::_scrollViewContainer),
                }),
        }),
    });
}

void TroubleshooterNavigationPresentation::OnEnable() {
    Presentation::OnEnable();
    // Later enables reuse the strip, so its steps and current step survive a disable.
    if (!_scrollView) CreateScrollView();
    // Removing the handlers first leaves exactly one of each even if enable runs twice without a
    // disable; a doubled handler would relay every drag step twice.
    UnsubscribeFromStrip();
    SubscribeToStrip();
}

void TroubleshooterNavigationPresentation::OnDisable() { UnsubscribeFromStrip(); }

void TroubleshooterNavigationPresentation::CreateScrollView() {
    RectTransform* container = _scrollViewContainer.Get();
    if (const RectTransform* parent = container->ParentRect()) container->SetWidth(parent->Width());
    container->SetHeight(CONTAINER_HEIGHT);
    SceneObject* strip = SceneObject::Create<RectTransform>("TroubleshooterScrollView", container);
    RectOf(strip)->Stretch();
    // It builds its slider and row at once, and sizes the container to them.
    _scrollView = strip->AddComponent<TroubleshooterScrollView>();
    // The mode starts as None, so a new strip stays hidden until SetProgressVisuals selects the
    // slider.
    _scrollView->SetActive(_progressVisuals == ProgressVisuals::ProgressSlider);
    // OnEnable subscribes only after this returns, so a progress event raised here is not relayed
    // to the outside.
    _scrollView->SetCurrentStep(0);
}

// Subscribing and unsubscribing both walk this one list, so an event added here is also removed
// again. Each handler's signature has to fit its event, as the visitor binds them as a pair.
void TroubleshooterNavigationPresentation::ForEachStripEvent(const auto& visit) {
    using Self = TroubleshooterNavigationPresentation;
    visit(_scrollView->SelectionStarted, &Self::OnSelectionStarted);
    visit(_scrollView->OnProgressChanged, &Self::OnProgressChanged);
    visit(_scrollView->SelectionEndedWithValue, &Self::OnSelectionEnded);
}

void TroubleshooterNavigationPresentation::SubscribeToStrip() {
    if (_scrollView) ForEachStripEvent([this](auto& event, auto handler) { event += Bind(this, handler); });
}

void TroubleshooterNavigationPresentation::UnsubscribeFromStrip() {
    if (_scrollView) ForEachStripEvent([this](auto& event, auto handler) { event -= Bind(this, handler); });
}

// The theme is kept even without a strip, because SetTimelineData hands it over again before it
// passes the steps.
void TroubleshooterNavigationPresentation::SetFranchiseData(const VarnelFranchiseData* franchiseData) {
    _franchiseData = franchiseData;
    if (_scrollView) _scrollView->SetFranchiseData(franchiseData);
}

void TroubleshooterNavigationPresentation::SetTimelineData(VarnelImageLoader* imageLoader,
                                                           const std::vector<Ref<TimelineStep>>& timelineSteps) {
    // Steps that arrive before the strip exists are logged and dropped, so the caller has to send
    // them again.
    if (!_scrollView) {
        Log::Error("[TroubleshooterNavigationPresentation] _sliderView is not a TroubleshooterScrollView or is null.");
        return;
    }
    _scrollView->SetFranchiseData(_franchiseData.Get());
    _scrollView->SetTimelineData(imageLoader, timelineSteps);
}

void TroubleshooterNavigationPresentation::Show(Action<> onComplete) {
    // The thumbnails are drawn from the 3D view, which idles at a lower rate; one request however often it shows.
    if (!std::exchange(_holdsFullRate, true)) BeginHighRefreshRate(HighRefreshRateType::ThreeDimensional, "debug");
    _showing = true;
    // The mode still decides here: showing the view in any other mode leaves the strip hidden.
    if (_scrollView) _scrollView->SetActive(_progressVisuals == ProgressVisuals::ProgressSlider);
    Presentation::Show(std::move(onComplete));
}

void TroubleshooterNavigationPresentation::Hide(Action<> onComplete) {
    // A Hide without an earlier Show, or a second one in a row, ends nothing, so begin and end
    // calls stay paired.
    if (std::exchange(_holdsFullRate, false)) EndHighRefreshRate(HighRefreshRateType::ThreeDimensional, "debug");
    _showing = false;
    if (_scrollView) _scrollView->SetActive(false);
    Presentation::Hide(std::move(onComplete));
}

bool TroubleshooterNavigationPresentation::IsShowing() const {
    return _showing && GetSceneObject()->ActiveInHierarchy();
}

void TroubleshooterNavigationPresentation::SetProgressVisuals(ProgressVisuals progressVisuals) {
    _progressVisuals = progressVisuals;
    if (_scrollView) _scrollView->SetActive(progressVisuals == ProgressVisuals::ProgressSlider);
}

// Works only in slider mode, so passing true cannot reveal the strip in another mode. The choice
// is not stored: the next Show or SetProgressVisuals sets the visibility from the mode again.
void TroubleshooterNavigationPresentation::SetSliderVisibility(bool visible) {
    if (_progressVisuals == ProgressVisuals::ProgressSlider && _scrollView) _scrollView->SetActive(visible);
}

// Moves the strip without raising a progress event, for callers that already know the step.
void TroubleshooterNavigationPresentation::SetSliderIndex(int index) {
    if (_scrollView) _scrollView->SetCurrentStepWithoutNotify(index);
}

// Unlike SetSliderIndex, a change made here comes back out through SliderDraggedValueChanged.
void TroubleshooterNavigationPresentation::SetSliderDragStart(int index) {
    if (_scrollView) _scrollView->SetCurrentStep(index);
}

void TroubleshooterNavigationPresentation::ToggleCompleteCheckmarkAtEnd(bool enabled) {
    if (_scrollView) _scrollView->ToggleCompleteCheckmarkAtEnd(enabled);
}

// The strip's height is the one its layout gave the container, so it changes when the slider above
// the row is shown or hidden.
float TroubleshooterNavigationPresentation::ComputeBottomOffset() const {
    return _scrollView ? _scrollView->GetFullHeight() : DEFAULT_BOTTOM_OFFSET;
}

const Ui::ViewTemplate<TroubleshooterNavigationPresentation> TEMPLATE{
    "Presentations/NaturalScale/CoBuilding/TroubleshooterNavigation"};

} // namespace QudaPlatform::CoBuilding
