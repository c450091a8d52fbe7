/*
 * Drives the bar at the top of the screen and the grid of copies as a set of states.
 * `ShowMultiBuild` stores the new data, plays the long opening for a multi-build that it was not
 * already showing, and otherwise just moves the index and the progress. `SetState` decides which
 * widgets belong in the bar, and `AnimateLayout` turns that into an animation. `_stateSequence`
 * holds the running animation, which has to be finished or stopped before another one is stored
 * there.
 */
#include "agents/multi-build/MultiBuildPreviewPresentation.h"

#include "agents/parts-panel/PanelColors.h"
#include "content/quality/QualityManager.h"
#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "framework/helpers/TextureExtensions.h"
#include "timeline/data/SubBuildInfo.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/display/OrientationHandler.h"
#include "ui-kit/tokens/Margin.h"

namespace QudaPlatform {
namespace {

using Self = MultiBuildPreviewPresentation;
using enum HighRefreshRateType;

const Ui::ViewTemplate<Self> TEMPLATE{"Presentations/MultiBuildPreview"};
const Ui::ViewTemplate<Self> NATURAL_SCALE_TEMPLATE{"Presentations/NaturalScale/MultiBuildPreview"};

constexpr int SMALL_SCREEN_WIDTH = 1080;
constexpr int THUMBNAIL_PADDING = 12;
constexpr float GRID_SIDE_MARGIN = 0.15f;
constexpr float OPENING_SCALE = 1.5f;
constexpr float PAUSE_BEFORE_GRID = 0.3f;
constexpr float GRID_HOLD = 1.5f;

float TopMargin() {
    return Margin::GetDisplayMargins(DisplayUtility::GetOrientationHandler()->GetCurrentOrientation()).Top;
}

/// The same for all copies of a multi-build.
std::string IdentityOf(const ISubBuildInfo& multiBuild) {
    return multiBuild.ZemoraId().empty() ? ToText(multiBuild.SubBuild()->Name) : multiBuild.ZemoraId();
}

} // namespace

MultiBuildPreviewData::MultiBuildPreviewData()
    : _expandedSubBuildLimit(QualityManager::GetBaseScreenSize().x <= SMALL_SCREEN_WIDTH ? 3 : 4) {}

float MultiBuildPreviewData::NormalizedProgress() const {
    // `isLastStep` counts as one more finished copy: of 4 copies, index 1 gives 0.25, and 0.5 on
    // its last step.
    return Math::InverseLerp(0, static_cast<float>(subBuildCount), static_cast<float>(currentIndex + isLastStep));
}

// There is nothing to skip during the first copy, nor once the last step of the last one is
// reached: with 4 copies, index 3 allows it until 3 + 1 equals 4.
bool MultiBuildPreviewData::CanSkip() const { return currentIndex > 0 && currentIndex + isLastStep < subBuildCount; }

// The checkmark is held by its middle, half a unit inside the right end of the bar, so it follows
// that end as the bar changes its width. Its position is therefore its centre, which is where the
// grid flies to in `AnimateOpening`.
Ui::Node MultiBuildPreviewPresentation::Template() {
    using namespace Kit;
    const ButtonOptions skip{.size = Types::Size::Small,
                             .style = Types::ColorStyle::Secondary,
                             .icon = Types::Icon::IconSkip,
                             .hasPadding = false};
    // clang-format off
    return Node().Screen().Children({
        MultiBuildGridPanel::Template().Into(&Self::_gridPanel),
        Card("Bar", Colors::White, BorderRadius::Round).Size(0).At(Align::Top).Into(&Self::_widgetContainer).Children({
            MultiBuildSubBuildWidget::Template().Into(&Self::_buildContainerWidget),
            MultiBuildCheckmarkWidget::Template().At(Align::Right).Pivot(Vector2::Half)
                .Offset({-IMultiBuildPreviewWidget::UnitSize() / 2, 0}).Into(&Self::_checkmarkWidget),
            ActionButton("SkipMultiBuild", skip).At(Align::Right, {58, 0}).Into(&Self::_skipButton),
        }),
    });
    // clang-format on
}

float MultiBuildPreviewPresentation::ComputeOffset() {
    return IMultiBuildPreviewWidget::UnitSize() + TopMargin() + _spaceUnderWidget;
}

// The same offset in pixels instead of points.
float MultiBuildPreviewPresentation::GetCameraPadding() {
    return ComputeOffset() * DisplayUtility::GetDisplayScaleFactor();
}

// The order is bottom, top, left, right. A screen 1200 pixels wide at a scale of 2 gives 0.15 *
// 1200 / 2 = 90 points on either side.
Vector4 MultiBuildPreviewPresentation::GetGridPadding() const {
    const float side =
        GRID_SIDE_MARGIN * DisplayUtility::GetScreenSize().ToVector2().x / DisplayUtility::GetDisplayScaleFactor();
    return {0, ComputeOffset(), side, side};
}

void MultiBuildPreviewPresentation::OnCreate() {
    _skipButton->OnClick += Bind(this, [this] { CheckmarkSkipClicked(); });
    if (DisplayUtility::IsTablet()) {
        _skipButton->GetOptions()->size = Types::Size::Large;
        _skipButton->SetOptions(_skipButton->GetOptions());
        // The width is read after the options are set, so that the distance fits the large button.
        RectTransform* button = RectOf(_skipButton);
        button->SetAnchoredPosition(button->AnchoredPosition().WithX(button->Width() * 1.2f));
    }
    UpdateLayout();
    // Finishing the sequence at once makes the bar inactive from the start.
    SetState(State::Hidden, _stateTransitionDuration).Kill(true);
}

void MultiBuildPreviewPresentation::UpdateLayout() { _widgetContainer->SetAnchoredPosition({0, -TopMargin()}); }

void MultiBuildPreviewPresentation::Destroy() {
    CheckmarkSkipClicked.Clear();
    if (_currentTexture) _currentTexture->Destroy();
    Presentation::Destroy();
}

void MultiBuildPreviewPresentation::SetFranchiseData(const FranchiseData& franchiseData) {
    const PanelColors colors = PanelColors::Of(franchiseData);
    _widgetContainer->RequireComponent<StylizedPanel>()->SetPrimaryColor(colors.Light);
    _checkmarkWidget->SetFranchiseColors(colors.Light, colors.Dark);
}

void MultiBuildPreviewPresentation::ShowMultiBuild(ISubBuildInfo* multiBuild, int index, int amount,
                                                   const std::string& currentStepId, Action<> onComplete,
                                                   bool instant) {
    // The callback runs here too, so a caller that waits for it can go on.
    if (!multiBuild || !multiBuild->LastBiStep()) {
        HideImmediate();
        return onComplete();
    }

    // The former animation jumps to its end before the data changes, so its callbacks still see
    // the multi-build that they belong to.
    _stateSequence.Kill(true);
    // Compared by identity and not by pointer, so the next copy of the same multi-build does not
    // play the opening again. After `Hide` there is nothing to compare with, and the opening plays
    // anew.
    const bool isNew =
        !_data.multiBuildSubBuildInfo || IdentityOf(*_data.multiBuildSubBuildInfo) != IdentityOf(*multiBuild);
    _data.multiBuildSubBuildInfo = multiBuild;
    _data.subBuildCount = amount;
    _data.currentIndex = index;
    _data.isLastStep = multiBuild->LastBiStep()->Id() == currentStepId;

    const Sequence sequence = NewAnimation();
    if (isNew) {
        // The thumbnail must exist before the opening is built, as `SetState` hands it to the
        // widgets. The callback is moved into the opening, which leaves an empty one for the end
        // of the sequence, so it does not run twice.
        TakeThumbnail();
        // The step comes in once the copies have landed in the badge, while the row settles.
        sequence.Append(AnimateOpening(std::exchange(onComplete, {})));
        // The update at the end of the sequence would come too late, and the button of the former
        // multi-build would stay through the opening.
        UpdateSkipButton();
    }

    const float duration = _stateTransitionDuration;
    // The index counts from 0, so one equal to the amount lies past the last copy.
    if (index == amount) {
        // After the opening, which would otherwise end in its own layout.
        sequence.Append(SetState(State::Complete, duration)).Join(_checkmarkWidget->SetFill(1, duration));
    } else {
        // After an opening this is skipped, because building it has already set the expanded
        // state.
        if (_currentState != ExpandedState()) sequence.Append(SetState(ExpandedState(), duration));
        sequence.Append(_buildContainerWidget->SetMultiBuildIndex(index, duration))
            .Join(_checkmarkWidget->SetFill(_data.NormalizedProgress(), duration));
    }

    _stateSequence = sequence.OnComplete(Bind(this, [this, onComplete] {
        onComplete();
        UpdateSkipButton();
    }));
    // Jumps to the end, so the callbacks have run before this returns.
    if (instant) sequence.Kill(true);
}

void MultiBuildPreviewPresentation::ShowGrid(float duration, Action<> onComplete) {
    _stateSequence.Kill(true);
    _stateSequence = AnimateGridIn(duration).OnComplete(onComplete);
}

void MultiBuildPreviewPresentation::HideGrid(float duration, Action<> onComplete) {
    _stateSequence.Kill(true);
    _stateSequence = NewAnimation().Append(_gridPanel->Hide(duration)).OnComplete(onComplete);
}

// The grid vanishes at once, and the bar shrinks away. `SetState` marks the state as hidden when
// the shrinking begins, which is why the size is checked as well before the callback is run
// directly.
void MultiBuildPreviewPresentation::Hide(Action<> onComplete) {
    _stateSequence.Kill();
    _gridPanel->HideImmediate();
    _data.multiBuildSubBuildInfo = nullptr;
    // A hiding that has just been stopped is not over.
    if (_currentState == State::Hidden && _widgetContainer->Size() == Vector2::Zero) return onComplete();

    _stateSequence = SetState(State::Hidden, _stateTransitionDuration, Bind(this, [this, onComplete] {
                                  _buildContainerWidget->ClearElements();
                                  onComplete();
                              }));
}

void MultiBuildPreviewPresentation::HideImmediate() {
    Hide({});
    _stateSequence.Kill(true);
}

Self::Widgets MultiBuildPreviewPresentation::WidgetsOf(State state) const {
    switch (state) {
    case State::Hidden: return {};
    case State::CollapsedCount:
    case State::CollapsedCheckmark:
    case State::Complete: return {_checkmarkWidget};
    case State::ExpandedIndividual:
    case State::ExpandedGrouped: return {_buildContainerWidget, _checkmarkWidget};
    }
    // An unknown state leaves the bar with the widgets that it has.
    Log::Error(Format("No widget configuration found for state {0}", state));
    return _activeWidgets;
}

Self::State MultiBuildPreviewPresentation::ExpandedState() const {
    return _data.ShouldShowSubBuildsGrouped() ? State::ExpandedGrouped : State::ExpandedIndividual;
}

// The state, the widgets and their data change right away, while the returned sequence merely
// animates the result. A caller that builds a longer timeline therefore has the last state set
// before the first frame plays.
Sequence MultiBuildPreviewPresentation::SetState(State state, float duration, Action<> onComplete) {
    _currentState = state;
    // In these two states the button goes now, without waiting for the animation.
    if (state == State::Complete || state == State::Hidden) UpdateSkipButton();

    const Widgets before = std::exchange(_activeWidgets, WidgetsOf(state));
    Widgets disabled = Filter(before, [this](const auto& widget) { return !Contains(_activeWidgets, widget); });
    // Going from hidden to hidden, as in `OnCreate`, finds no widget to hide, so both are hidden
    // explicitly.
    if (disabled.empty() && _activeWidgets.empty()) disabled = {_checkmarkWidget, _buildContainerWidget};

    _buildContainerWidget->SetRightLeftIndent(false, state != State::Hidden);
    // A grouped row needs one picture, whatever the count; an individual one needs a picture for
    // each copy.
    _buildContainerWidget->SetData(state == State::ExpandedGrouped ? 1 : _data.subBuildCount, _currentTexture);
    _checkmarkWidget->SetCount(_data.subBuildCount);
    if (state == State::CollapsedCount) _checkmarkWidget->SetProgressBarVisible(false);
    return AnimateLayout(disabled, duration).OnComplete(onComplete);
}

// Widgets stand side by side: 120 by 48 and 48 by 48 make a bar of 168 by 48. Without widgets the
// size is zero, which `Hide` relies on.
Vector2 MultiBuildPreviewPresentation::GetTargetSize() const {
    Vector2 total;
    for (IMultiBuildPreviewWidget* widget : _activeWidgets) {
        const Vector2 size = widget->GetTargetSize();
        total = {total.x + size.x, Math::Max(total.y, size.y)};
    }
    return total;
}

Sequence MultiBuildPreviewPresentation::AnimateLayout(const Widgets& disabledWidgets, float duration) {
    const Sequence sequence = NewAnimation().Join(Tweens::SizeDelta(_widgetContainer, GetTargetSize(), duration));
    for (IMultiBuildPreviewWidget* widget : disabledWidgets) sequence.Join(widget->Hide(duration));
    for (IMultiBuildPreviewWidget* widget : _activeWidgets) sequence.Join(widget->Show(duration));

    // A bar without a size would still cast a shadow.
    SceneObject* bar = _widgetContainer->GetSceneObject();
    // Switching off waits for the end of the shrinking, while switching on happens now, so that
    // the growing can be seen.
    if (_activeWidgets.empty())
        sequence.AppendCallback(Bind(bar, [bar] { bar->SetActive(false); }));
    else
        bar->SetActive(true);
    return sequence;
}

// The bar grows with the count alone, the grid appears and is held, and then the grid flies into
// the checkmark while the bar returns to its scale and expands. With a duration of 0.5 this takes
// 3 * 0.5 + 0.3 + 1.5 = 3.3. The ring is switched off by the collapsed state and comes back once
// the expanded layout is done.
Sequence MultiBuildPreviewPresentation::AnimateOpening(Action<> onLanded) {
    const float duration = _stateTransitionDuration;
    const auto scaleBar = [=, this](float scale) {
        return Tweens::Scale(_widgetContainer, scale, duration).SetEase(Ease::InQuad);
    };
    const Action<> showRing = Bind(this, [this] { _checkmarkWidget->SetProgressBarVisible(true); });

    SetGridPadding(GetGridPadding());
    return NewAnimation()
        .Append(scaleBar(OPENING_SCALE))
        .Join(SetState(State::CollapsedCount, duration))
        .AppendInterval(PAUSE_BEFORE_GRID)
        .Append(AnimateGridIn(duration))
        .AppendInterval(GRID_HOLD)
        .Append(_gridPanel->AnimateToTarget(_checkmarkWidget->GetTransform()->Position(), duration, onLanded))
        .Join(SetState(ExpandedState(), duration, showRing))
        .Join(scaleBar(1))
        .Join(_checkmarkWidget->SetFill(_data.NormalizedProgress(), duration));
}

Sequence MultiBuildPreviewPresentation::AnimateGridIn(float duration) {
    TriggerHighRefreshRate(ThreeDimensional);
    return NewAnimation().Append(_gridPanel->Show(duration));
}

Sequence MultiBuildPreviewPresentation::NewAnimation() {
    // The high refresh rate is requested again on each update for as long as the sequence runs.
    return Sequence::Create(this).OnUpdate(Bind(this, [this] { TriggerHighRefreshRate(TwoDimensional); }));
}

void MultiBuildPreviewPresentation::TakeThumbnail() {
    const int count = _data.subBuildCount;
    // This has to match the division in `MultiBuildsGrid`: 2 copies give 2 by 1 cells, and 3 give
    // 2 by 2.
    const Vector2Int cells = count < 3 ? Vector2Int{2, 1} : Vector2Int::One * SquareGridSide(count);
    const Vector2 cell = _gridPanel->GetRectTransform()->Size() / cells.ToVector2();
    if (_currentTexture) _currentTexture->Destroy();
    const Ref<RenderTexture> picture = TakeMultiBuildSnapshot(*ImageService, *_data.multiBuildSubBuildInfo, cell);
    // Trimming can leave a picture that is not square, and `MultiBuildImage::Create` takes the
    // shape of the cell's image from its size.
    _currentTexture = TrimTransparent(picture.Get(), THUMBNAIL_PADDING);
}

void MultiBuildPreviewPresentation::UpdateSkipButton() {
    // Both conditions are needed, because `Hide` keeps the index and the count, so `CanSkip` may
    // still hold while the bar is hidden.
    _skipButton->GetSceneObject()->SetActive(_currentState != State::Hidden && _data.CanSkip());
}

} // namespace QudaPlatform
