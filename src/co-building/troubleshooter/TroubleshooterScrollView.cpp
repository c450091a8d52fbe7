/*
 * Keeps a row of step thumbnails and the slider above it on one shared current step. Clicks, drags
 * and setters change that step, then pass it to the slider as a value from 0 to 1 and to the
 * viewport as a scroll position. OnUpdate carries flings and snaps on from frame to frame and
 * reports the end of a selection once everything is at rest. A flag for an open interaction links
 * the two halves: input sets it, and whoever clears it reports the end. OnCreate has to run first,
 * as most methods use the slider and viewport without a test.
 */
#include "co-building/troubleshooter/TroubleshooterScrollView.h"

#include <cmath>

#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/troubleshooter/TroubleshooterContentItem.h"
#include "engine/async/Time.h"
#include "engine/core/Log.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform::CoBuilding {
namespace {

/// How far the viewport's touch area reaches below and above the row's band.
constexpr float VIEWPORT_TOUCH_MARGIN = 20;
/// What a drag's speed counts for once it lets go.
constexpr float DRAG_VELOCITY_SCALE = 0.6f;
/// Scroll positions this close to an end are inside it.
constexpr float BOUNDS_TOLERANCE = 0.01f;
/// A resting row this far from its step is put on it.
constexpr float REST_TOLERANCE = 1;
// A row within this distance of its target is not snapped. It has to stay below REST_TOLERANCE: a
// row resting 1.2 from its step is then also far enough off for a snap to start, where otherwise
// it would be found off its step every frame and its selection would never end.
constexpr float SNAP_TOLERANCE = 0.5f;

// Both anchors lie on the parent's bottom edge, so a zero width delta means the parent's full
// width. With the pivot at the bottom, y is the lower edge, and a negative y reaches below the
// parent.
void PlaceAlongBottom(RectTransform& rect, float y, float height) {
    rect.SetAnchors({0, 0}, {1, 0});
    rect.SetPivot({0.5f, 0});
    rect.SetAnchoredPosition({0, y});
    rect.SetSizeDelta({0, height});
}

} // namespace

void TroubleshooterScrollView::OnCreate() {
    _parentRect = GetRectTransform()->ParentRect();
    if (!_parentRect)
        Log::Error("[TroubleshooterScrollView] The parent is not a rectangle or is missing: " + GetSceneObject()->Name);
    // The slider and the viewport are given raw pointers to these configs, so the configs have to
    // be made first and outlive them.
    _sliderConfig = std::make_unique<TroubleshooterSliderConfig>();
    _viewportConfig = std::make_unique<TroubleshooterViewportConfig>();
    _slider = std::make_unique<TroubleshooterSlider>(GetRectTransform(), _sliderConfig.get());
    _viewport = std::make_unique<TroubleshooterViewport>(
        GetRectTransform(), _viewportConfig.get(),
        Bind(this, &TroubleshooterScrollView::HandleContentItemClickFromViewport));
    // Has to come last, as it places the rectangles that the slider and viewport have just built.
    InitializeLayout();
}

void TroubleshooterScrollView::OnFirstFrame() {
    _slider->SetValue(NormalizedValue(_currentStep));
    SetCurrentStepWithoutNotify(_currentStep);
}

void TroubleshooterScrollView::OnRectChanged() {
    // A change can arrive before OnCreate has built the viewport, or come from InitializeLayout
    // itself; neither may start a layout.
    if (!_viewport || _layingOut) return;
    InitializeLayout();
    // A new size moves the scroll target of each step, so the row is put back on the current one,
    // without an event.
    SetCurrentStepWithoutNotify(_currentStep);
}

void TroubleshooterScrollView::OnDestroy() {
    if (_slider) _slider->Cleanup();
    if (_viewport) _viewport->CleanupOnDestroy();
}

// Stacks the row's band at the bottom, then the gap, then the slider, and sizes the parent to the
// sum. With an item height of 80 and a padding of 4 the band is 88, and the viewport spans -20 to
// 108. A gap of 10 and a slider of 20 put the slider at 98 to 118 and make the parent 118 high.
// Without the slider the parent is 88 high.
void TroubleshooterScrollView::InitializeLayout() {
    // Sizing the container moves this rectangle too, which would lay out again from inside.
    const bool wasLayingOut = std::exchange(_layingOut, true);
    GetRectTransform()->Stretch();
    const float band = std::max(0.0f, _viewportConfig->ViewportItemDesignHeight +
                                          2 * _viewportConfig->ViewportSelectionFramePaddingConstant);
    if (RectTransform* viewport = _viewport ? _viewport->ViewportContainerRect() : nullptr)
        PlaceAlongBottom(*viewport, -VIEWPORT_TOUCH_MARGIN, band + 2 * VIEWPORT_TOUCH_MARGIN);
    const float sliderHeight = _sliderConfig->SliderTotalActualHeight;
    if (RectTransform* slider = _slider ? _slider->SliderContainerRect() : nullptr) {
        slider->GetSceneObject()->SetActive(_isSliderVisible);
        if (_isSliderVisible) PlaceAlongBottom(*slider, SpacingSliderToViewport + band, sliderHeight);
    }
    if (_parentRect)
        _parentRect->SetHeight(std::max(0.0f, _isSliderVisible ? band + sliderHeight + SpacingSliderToViewport : band));
    // The steps are set again after the rectangles have their new sizes, so the items are laid out
    // for them.
    if (_viewport && _viewport->ViewportContainerRect()) _viewport->SetTimelineSteps(_timelineSteps);
    // Restoring the earlier value, rather than clearing the flag, keeps the guard up for an outer
    // layout still running.
    _layingOut = wasLayingOut;
}

// Step 2 of 5 gives 2 / 4 = 0.5. Fewer than two steps give 0, which also avoids dividing by zero
// for a single step.
float TroubleshooterScrollView::NormalizedValue(int step) const {
    const int count = StepCount();
    return count < 2 ? 0 : static_cast<float>(step) / static_cast<float>(count - 1);
}

// The upper limit is applied last, so a count of 0 gives -1, meaning no step. std::clamp would be
// undefined there, with its upper limit below its lower one. Once steps arrive, clamping -1 again
// gives 0.
int TroubleshooterScrollView::ClampStep(int step) const { return std::min(std::max(step, 0), StepCount() - 1); }

float TroubleshooterScrollView::TargetOf(int step) const {
    return _viewport->CalculateTargetPositionForStep(step, StepCount());
}

void TroubleshooterScrollView::SetTimelineData(VarnelImageLoader* imageLoader,
                                               const std::vector<Ref<TimelineStep>>& timelineSteps) {
    _timelineSteps = timelineSteps;
    _viewport->SetImageLoader(imageLoader);
    _viewport->SetTimelineSteps(_timelineSteps);
    // The step is kept where it still exists: with the current step at 7 and only 5 new steps, it
    // becomes 4. No progress event is raised.
    SetCurrentStepWithoutNotify(ClampStep(_currentStep));
}

void TroubleshooterScrollView::SetFranchiseData(const VarnelFranchiseData* data) {
    // Without a theme the items fall back to white.
    _viewport->SetItemBackgroundColor(data ? data->BxLight() : Color::White);
    _viewport->UpdateVisibleItems();
}

void TroubleshooterScrollView::SetCurrentStep(int value) {
    value = ClampStep(value);
    // Asking for the current step again is ignored only while the row is not snapping. During a
    // snap the call goes through, so the row is sent to this step again and the progress event is
    // raised even for an equal value.
    if (value == _currentStep && !_viewport->IsSnapping()) return;
    _currentStep = value;
    _slider->SetValue(NormalizedValue(value));
    _viewport->SnapToStep(value, true, SnapAnimationType::ItemClick);
    OnProgressChanged(value);
}

void TroubleshooterScrollView::SetCurrentStepWithoutNotify(int value) {
    _currentStep = ClampStep(value);
    _slider->SetValue(NormalizedValue(_currentStep));
    _viewport->SnapToStep(_currentStep, false, SnapAnimationType::ItemClick);
}

void TroubleshooterScrollView::ToggleCompleteCheckmarkAtEnd(bool value) {
    _sliderConfig->ShowCheckmarkAtEnd = value;
    // The value is unchanged; setting it again lets the slider take up the changed config.
    _slider->SetValue(NormalizedValue(_currentStep));
}

void TroubleshooterScrollView::SetActive(bool isVisible) { GetSceneObject()->SetActive(isVisible); }

void TroubleshooterScrollView::SetSliderVisibility(bool isVisible) {
    if (_isSliderVisible == isVisible) return;
    _isSliderVisible = isVisible;
    _slider->SetActive(isVisible);
    // Hiding the slider also lowers the parent's height, so the whole stack is laid out again and
    // the row put back on its step.
    InitializeLayout();
    SetCurrentStepWithoutNotify(_currentStep);
}

// Reads back the height that InitializeLayout gave the parent, or 0 if there is no parent
// rectangle.
float TroubleshooterScrollView::GetFullHeight() const { return _parentRect ? _parentRect->Height() : 0; }

void TroubleshooterScrollView::HandleContentItemClickFromViewport(int index) {
    if (index == _currentStep) return;
    // Raised before the step changes, so listeners receive the step being left. The new one
    // reaches them with the end of the selection, as no progress event is raised here.
    SelectionStarted(_currentStep);
    _currentStep = index;
    _interactionInProgress = true;
    _slider->SetValue(NormalizedValue(index));
    // The end of the selection is reported once this snap has finished.
    _viewport->SnapToStep(index, true, SnapAnimationType::ItemClick);
}

bool TroubleshooterScrollView::IsInsideSlider(const PointerEventData& event) const {
    const RectTransform* slider = _slider->SliderContainerRect();
    // A hidden slider keeps its rectangle, so without the activity test it would still catch
    // presses.
    return slider && slider->GetSceneObject()->ActiveInHierarchy() &&
           slider->ContainsScreenPoint(event.Position, event.PressCamera());
}

bool TroubleshooterScrollView::IsInsideViewport(const PointerEventData& event) const {
    const RectTransform* viewport = _viewport->ViewportContainerRect();
    return viewport && viewport->ContainsScreenPoint(event.Position, event.PressCamera());
}

// With 5 steps a value of 0.6 gives 0.6 * 4 = 2.4, so step 2. Clamping covers positions beyond the
// slider's ends.
int TroubleshooterScrollView::StepFromSliderPosition(const PointerEventData& event) const {
    const float value = _slider->GetNormalizedValueFromPosition(event, event.PressCamera());
    return ClampStep(Math::RoundToInt(value * static_cast<float>(StepCount() - 1)));
}

// A press stops a running snap or fling and opens a selection, but leaves the step alone until the
// release or a drag decides it. Presses on the row are not handled here.
void TroubleshooterScrollView::OnPointerDown(PointerEventData& event) {
    if (!IsInsideSlider(event)) return;
    _slider->SetIsSliderClick(true);
    _viewport->SetIsSnapping(false);
    _viewport->SetDragVelocity(0);
    SelectionStarted(_currentStep);
    _interactionInProgress = true;
}

void TroubleshooterScrollView::OnPointerUp(PointerEventData& event) {
    // OnBeginDrag clears this flag, so the release that ends a drag does not pick a step a second
    // time.
    if (!_slider->IsSliderClick()) return;
    _slider->SetIsSliderClick(false);
    const int previous = _currentStep;
    _currentStep = StepFromSliderPosition(event);
    _slider->SetValue(NormalizedValue(_currentStep));
    // The selection opened by the press stays open here; EndSelectionWhenAtRest closes it once the
    // snap is over, even if the step did not change.
    _viewport->SnapToStep(_currentStep, true, SnapAnimationType::ItemClick);
    if (_currentStep != previous) OnProgressChanged(_currentStep);
}

void TroubleshooterScrollView::OnBeginDrag(PointerEventData& event) {
    _interactionInProgress = true;
    _viewport->SetIsSnapping(false);
    _viewport->SetDragVelocity(0);
    // Both flags are cleared first, so at most one of the slider and the row follows the drag.
    _slider->SetIsDragging(false);
    _viewport->SetIsDragging(false);
    // A press that became a drag is no tap on the slider, wherever the drag goes.
    const bool pressedSlider = _slider->IsSliderClick();
    _slider->SetIsSliderClick(false);
    // The knob stands out beyond the slider's ends, so a grab there can miss the slider's
    // rectangle. The pressed object is therefore tested as well.
    const SceneObject* pressed = event.PressRaycast.Target.Get();
    const bool onKnob = pressed && (pressed == _slider->HandleObjectObj() || pressed == _slider->HandleContainerObj());
    // The slider is tested before the row because the viewport's touch area reaches above the band
    // and can overlap it.
    if (onKnob || IsInsideSlider(event)) {
        _slider->SetIsDragging(true);
    } else if (IsInsideViewport(event)) {
        _viewport->SetIsDragging(true);
        _viewport->SetLastDragPosition(event.Position);
    } else {
        _interactionInProgress = false;
        // The press began a selection, which would otherwise stay open for good.
        if (pressedSlider) SelectionEndedWithValue(_currentStep);
        return;
    }
    SelectionStarted(_currentStep);
}

// Moves the row straight to the step without a snap. The scroll position has to be set first, as
// the calls after it bring the content and the visible items in line with it.
void TroubleshooterScrollView::PlaceRowOnCurrentStep() {
    _viewport->SetContentPosition(TargetOf(_currentStep));
    _viewport->UpdateContentAnchoredPosition();
    _viewport->UpdateVisibleItems();
    _slider->SetValue(NormalizedValue(_currentStep));
    _viewport->UpdateItemSelector(_currentStep);
}

void TroubleshooterScrollView::OnDrag(PointerEventData& event) {
    if (_slider->IsDragging()) {
        // The pointer moves on almost every event, but progress is reported only when it crosses
        // into another step.
        if (const int step = StepFromSliderPosition(event); step != _currentStep) {
            _currentStep = step;
            OnProgressChanged(step);
        }
        return PlaceRowOnCurrentStep();
    }
    if (!_viewport->IsDragging()) return;

    const float dx = event.Position.x - _viewport->LastDragPosition().x;
    _viewport->SetLastDragPosition(event.Position);
    // Dragging left raises the scroll position, hence the minus sign, and the scale factor turns
    // screen pixels into layout units: a dx of -30 at a scale of 2 gives +15.
    const float delta = -dx / DisplayUtility::GetDisplayScaleFactor();
    // With no frame time the division is skipped and the last speed stands.
    if (const float frameTime = Time::Delta(); frameTime > 0)
        _viewport->SetDragVelocity(delta / frameTime * DRAG_VELOCITY_SCALE);
    float position = _viewport->ContentPosition() + delta;
    const float max = _viewport->MaxScrollPosition();
    // With a factor of 0.5 and a maximum of 400, a pull to 420 lands on 410. Another 20 makes 430,
    // which lands on 415.
    const float elasticity = _viewportConfig->ElasticityFactor;
    // The damping applies to the whole position on every event, so a pull past an end resists more and more.
    if (position < 0)
        position *= elasticity;
    else if (position > max)
        position = max + (position - max) * elasticity;
    _viewport->SetContentPosition(position);
    _viewport->UpdateContentAnchoredPosition();
    _viewport->UpdateVisibleItems();
    UpdateStepFromViewportScroll();
}

void TroubleshooterScrollView::OnEndDrag(PointerEventData&) {
    if (_slider->IsDragging()) {
        _slider->SetIsDragging(false);
        PlaceRowOnCurrentStep();
        // The row already sits on its step, so the end is reported at once. Clearing the flag in
        // the same step keeps OnUpdate from reporting it again.
        if (std::exchange(_interactionInProgress, false)) SelectionEndedWithValue(_currentStep);
        return;
    }
    if (!_viewport->IsDragging()) return;
    _viewport->SetIsDragging(false);
    const float position = _viewport->ContentPosition();
    // The speed left from the last drag event decides: a slow release inside the ends snaps now, a
    // faster one is left for ApplyFling.
    const bool slow = std::abs(_viewport->DragVelocity()) < _viewportConfig->MinVelocityThreshold;
    if (slow && position >= -BOUNDS_TOLERANCE && position <= _viewport->MaxScrollPosition() + BOUNDS_TOLERANCE)
        SnapToNearestStep();
    // Otherwise the row flings on, or comes back from beyond an end, frame by frame.
}

// Finds the step whose centre is closest to the middle of the viewport. With items 100 wide, a
// spacing of 10, a side padding of 150 and a viewport of 400, position 0 gives slot 0. Position
// 165 gives (365 - 150 - 50) / 110 = 1.5, and ceil(1.0) picks step 1.
int TroubleshooterScrollView::NearestStep() const {
    const float pitch = _viewport->ItemWidth() + _viewportConfig->ViewportItemSpacingConstant;
    const float middle = _viewport->ContentPosition() + _viewport->ViewportWidth() / 2;
    const float slots = (middle - _viewport->HorizontalSidePadding() - _viewport->ItemWidth() / 2) / pitch;
    // Halfway between two steps the earlier one wins.
    return ClampStep(static_cast<int>(std::ceil(slots - 0.5f)));
}

// Follows the row as it scrolls past steps and never moves the row itself, so it can run during a
// drag or fling without disturbing it.
void TroubleshooterScrollView::UpdateStepFromViewportScroll() {
    // Without an item width the slots mean nothing, and the step would jump on a row that has no
    // layout yet.
    if (_timelineSteps.empty() || _viewport->ItemWidth() <= 0) return;
    const int nearest = NearestStep();
    if (nearest == _currentStep) return;
    _currentStep = nearest;
    _slider->SetValue(NormalizedValue(nearest));
    _viewport->UpdateItemSelector(nearest);
    OnProgressChanged(nearest);
}

// Used when the row has to settle: it starts the snap and also takes over the step the row will
// land on, reporting it if it is new.
void TroubleshooterScrollView::SnapToNearestStep() {
    if (_timelineSteps.empty()) return;
    const int nearest = NearestStep();
    if (std::abs(_viewport->ContentPosition() - TargetOf(nearest)) > SNAP_TOLERANCE)
        _viewport->SnapToStep(nearest, true, SnapAnimationType::VelocitySnap);
    if (nearest == _currentStep) return;
    _currentStep = nearest;
    _slider->SetValue(NormalizedValue(nearest));
    OnProgressChanged(nearest);
}

void TroubleshooterScrollView::OnUpdate() {
    // Read before anything moves, so that a snap finishing in UpdateSnapping below can be told
    // from a row that was not snapping.
    const bool wasSnapping = _viewport->IsSnapping();
    const float minimum = _viewportConfig->MinVelocityThreshold;
    const float position = _viewport->ContentPosition();
    const bool outOfBounds =
        position < -BOUNDS_TOLERANCE || position > _viewport->MaxScrollPosition() + BOUNDS_TOLERANCE;
    // A fling goes first, even beyond an end. The way back starts only when the speed has dropped,
    // and the snapping test keeps it from being started again on each frame.
    if (!_viewport->IsDragging() && std::abs(_viewport->DragVelocity()) > minimum) {
        ApplyFling();
    } else if (!_viewport->IsDragging() && outOfBounds && !_viewport->IsSnapping()) {
        SnapToNearestStep();
        _interactionInProgress = true;
    }
    _viewport->UpdateSnapping();
    EndSelectionWhenAtRest(wasSnapping);
}

void TroubleshooterScrollView::ApplyFling() {
    const TroubleshooterViewportConfig& config = *_viewportConfig;
    _interactionInProgress = true;
    float velocity = _viewport->DragVelocity();
    const float range = config.MaxVelocityForEasing - config.MinVelocityThreshold;
    // Places the speed between the two thresholds. With thresholds of 50 and 1050, a speed of 550
    // gives 0.5; rates of 0.9 and 0.98 then blend to 0.94, leaving 517. Equal thresholds give 0
    // instead of a division by zero.
    const float k = range != 0 ? Math::Clamp01((std::abs(velocity) - config.MinVelocityThreshold) / range) : 0;
    // A share of the speed is lost every frame, more of a slow fling's than of a fast one's.
    velocity *=
        config.LowSpeedDecelerationRate + k * (config.HighSpeedDecelerationRate - config.LowSpeedDecelerationRate);
    float position = _viewport->ContentPosition() + velocity * Time::Delta();
    const float max = _viewport->MaxScrollPosition();
    // Beyond an end both the speed and the overshoot shrink. With a maximum of 400 and a factor of
    // 0.5, position 430 becomes 415 and a speed of 600 becomes 300, so the row soon slows enough
    // to be brought back.
    if (position < 0) {
        velocity *= config.ElasticityFactor;
        position *= config.ElasticityFactor;
    } else if (position > max) {
        velocity *= config.ElasticityFactor;
        position = max + (position - max) * config.ElasticityFactor;
    }
    _viewport->SetContentPosition(position);
    _viewport->UpdateContentAnchoredPosition();
    _viewport->UpdateVisibleItems();
    UpdateStepFromViewportScroll();
    // Setting a low speed to exactly 0 ends the fling, and the next frame can then snap the row or
    // find it at rest.
    _viewport->SetDragVelocity(std::abs(velocity) < config.MinVelocityThreshold ? 0 : velocity);
}

void TroubleshooterScrollView::EndSelectionWhenAtRest(bool wasSnapping) {
    // A press on the slider waits for its release, which decides the step.
    if (_slider->IsSliderClick()) return;
    const bool snapJustFinished = wasSnapping && !_viewport->IsSnapping();
    // All four ways the row can move have to be over: a slider drag, a row drag, a fling and a
    // snap.
    const bool atRest = !_slider->IsDragging() && !_viewport->IsDragging() &&
                        std::abs(_viewport->DragVelocity()) < _viewportConfig->MinVelocityThreshold &&
                        !_viewport->IsSnapping();
    if (!snapJustFinished && !atRest) return;
    // A fling often stops between two steps. The row is then snapped first, and the flag keeps the
    // selection open until a later frame finds it in place.
    if (atRest && std::abs(_viewport->ContentPosition() - TargetOf(_currentStep)) > REST_TOLERANCE) {
        SnapToNearestStep();
        _interactionInProgress = true;
        return;
    }
    // Reached on every frame at rest, so the flag is cleared as it is read and each interaction
    // reports its end only once.
    if (std::exchange(_interactionInProgress, false)) SelectionEndedWithValue(_currentStep);
}

} // namespace QudaPlatform::CoBuilding
