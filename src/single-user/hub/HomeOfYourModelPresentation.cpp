/*
 * Builds the hub's screen and plays what moves on it: hotspots, the sliding container for
 * overlays, and bricks flying in or out. Clicks leave as events that the control subscribes to.
 * Hotspots start one after another on a growing delay, and their animations are stored so that all
 * can be stopped together. The brick overloads differ in how they fill a Stagger; FlyOut or FlyIn
 * then builds one sequence per brick, and AwaitFlights completes them before calling back. A
 * tracked time and the model's environment are kept here as well.
 */
#include "single-user/hub/HomeOfYourModelPresentation.h"

#include "engine/async/Time.h"
#include "engine/async/Wait.h"
#include "engine/math/Curve.h"
#include "engine/math/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTweens.h"
#include "rendering/VisibilityManager.h"
#include "scene/BoundsUtils.h"
#include "scene/SceneBrick.h"
#include "single-user/hub/HoymPathData.h"
#include "timeline/environment/ModelEnvironmentManager.h"
#include "ui-kit/Kit.h"

#include <algorithm>

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<HomeOfYourModelPresentation> TEMPLATE{"Presentations/HomeOfYourModel"};

constexpr float DELAY_BETWEEN_SCALE_INS = 0.05f;
constexpr float SCALE_IN_DURATION = 0.5f;
constexpr float SLIDE_DURATION = 0.5f;

// Used by the overloads that take a plain duration; the morphing ones get a batch size that
// depends on the number of bricks.
constexpr int BRICKS_BATCH_SIZE = 2;
// A brick's own flight takes a random number of seconds between these two. StartOf sets the longer
// one aside so that the last flights have time to end.
constexpr float SHORTEST_RISE = 0.035f;
constexpr float LONGEST_RISE = 0.08f;

// Overshoots to 1.2 at about a third of the time, dips to 0.92, and settles on exactly 1.
Curve Spring() { return Curve::Smooth({{0, 0}, {0.35f, 1.2f}, {0.6f, 0.92f}, {0.8f, 1.03f}, {1, 1}}); }

// Height of the highest mesh among the bricks, from which both flights work out how far up is out
// of the way.
float TopOf(const SceneBrickList& bricks) {
    return BoundsUtils::GetBounds(bricks, BoundsUtils::BoundType::MeshBounds).Max().y;
}

Tween Rise(SceneBrick* brick, Vector3 end) {
    return Tweens::LocalMove(brick->GetTransform(), end, Random::Range(SHORTEST_RISE, LONGEST_RISE));
}

// Wrapped as an action so that a sequence can switch the brick at a given moment of its flight.
Action<> Turning(SceneBrick* brick, SceneBrickVisibility visibility) {
    return Bind(brick, [=] { VisibilityManager::SetVisibility(brick, visibility); });
}

} // namespace

/// Spreads the starts of a number of bricks, in batches, over a time.
struct HomeOfYourModelPresentation::Stagger {
    int BrickCount;
    int BatchSize;
    // Seconds for the whole group, including the flight of the last brick.
    float Duration;

    // With 10 bricks, batches of 2 and 1.08 seconds, a step is (1.08 - 0.08) / 10 * 2 = 0.2. Index
    // 0 starts at 0, indices 1 and 2 at 0.2, and index 9 at 1.0, which leaves 0.08 for its flight.
    // Rounding up means the first brick goes alone. There must be at least one brick, which FlyOut
    // and FlyIn check.
    float StartOf(int index) const {
        const float step = (Duration - LONGEST_RISE) / static_cast<float>(BrickCount) * static_cast<float>(BatchSize);
        const int batch = (index + BatchSize - 1) / BatchSize;
        return step * static_cast<float>(batch);
    }
};

Ui::Node HomeOfYourModelPresentation::Template() {
    using namespace Kit;
    using Self = HomeOfYourModelPresentation;
    return Node().Screen().Children({
        Node("Hotspots").Stretch().Into(&Self::_hotspotLayer),
        SafeArea("BagButtons")
            .Inactive()
            .Into(&Self::_bagButtons)
            .Children({
                RoundButton("BagCloseButton", Types::Icon::Close).At(Align::TopLeft).Into(&Self::_closeButton),
                RoundButton("BagNextButton", Types::Icon::ArrowRight, Types::ColorStyle::Primary, Types::Size::Large)
                    .At(Align::BottomRight)
                    .Into(&Self::_nextButton),
            }),
        Node("FullscreenContainer").Stretch().Into(&Self::_fullscreenContainer),
    });
}

void HomeOfYourModelPresentation::OnCreate() {
    // The lambda raises the event at the time of the click, so it also reaches subscribers that
    // were added after OnCreate.
    _nextButton->OnClick += Bind(this, [this] { BagNextClicked(); });
    _closeButton->OnClick += Bind(this, [this] { BagCloseClicked(); });
}

// There is no transition: the callback runs before this returns.
void HomeOfYourModelPresentation::SetShown(bool isShown, const Action<>& onComplete) {
    GetSceneObject()->SetActive(isShown);
    onComplete();
}

// An override set from outside takes precedence over the root canvas that this view sits in.
Vector2 HomeOfYourModelPresentation::GetRootCanvasSize() const {
    if (_rootCanvasOverride) return _rootCanvasOverride->Size();
    return RequireComponent<Canvas>()->RootCanvas()->RequireComponent<RectTransform>()->Size();
}

// Meant for a tween's update callback, so the high rate is asked for again for as long as
// something moves.
Action<> HomeOfYourModelPresentation::FullRateFor(HighRefreshRateType content) {
    return Bind(this, [this, content] { TriggerHighRefreshRate(content); });
}

// One hotspot per node: adding a node again overwrites its entry, and DeleteHotspots would no
// longer reach the earlier object. Delete the old set before building a new one.
void HomeOfYourModelPresentation::AddHotspot(Hoym::Node* node, Vector2 position, HotspotStyle hotspotStyle,
                                             float progress) {
    // Built at scale 0, so it stays invisible until its turn to grow.
    auto* hotspot =
        Hotspot::Template("Hotspot " + Hoym::NameOf(*node)).Offset(position).Scale(0).Build<Hotspot>(_hotspotLayer);
    hotspot->SetStyle(hotspotStyle, progress);
    hotspot->Button->OnClick += Bind(this, [this, path = Ref<Hoym::Node>(node)] { HotspotSelected(path); });
    _hotspots[node] = hotspot;

    _hotspotAnimations.push_back(Sequence::Create(hotspot)
                                     .AppendInterval(_scaleInDelay)
                                     .Append(ScaleHotspot(hotspot, 1, SCALE_IN_DURATION).SetEase(Spring())));
    // Counting from a delay of 0, three hotspots start at 0, 0.05 and 0.1 seconds.
    _scaleInDelay += DELAY_BETWEEN_SCALE_INS;
}

void HomeOfYourModelPresentation::PulsateHotspot(Hoym::Node* node) {
    Hotspot* hotspot = ValueOr(_hotspots, Ref<Hoym::Node>(node));
    if (!hotspot) return;
    Beat(hotspot, _scaleInDelay + SCALE_IN_DURATION).AppendCallback(Bind(hotspot, [this, hotspot] {
        // The endless beat is a sequence of its own, so the long first wait is not repeated. One
        // round takes 1 + 0.5 + 0.5 + 3 = 5 seconds.
        Beat(hotspot, 1).SetLoops(Sequence::ENDLESS);
    }));
}

// The sequence is stored before it is returned, so DeleteHotspots can stop it while the caller
// goes on to extend it.
Sequence HomeOfYourModelPresentation::Beat(Hotspot* hotspot, float delay) {
    return _hotspotAnimations.emplace_back(Sequence::Create(hotspot)
                                               .AppendInterval(delay)
                                               .Append(ScaleHotspot(hotspot, 0.75f, 0.5f).SetEase(Ease::InOutQuart))
                                               .Append(ScaleHotspot(hotspot, 1, 0.5f).SetEase(Ease::OutBounce))
                                               .AppendInterval(3));
}

Tween HomeOfYourModelPresentation::ScaleHotspot(Hotspot* hotspot, float scale, float duration) {
    return Tweens::Scale(hotspot->GetTransform(), scale, duration)
        .OnUpdate(FullRateFor(HighRefreshRateType::ThreeDimensional));
}

// Animations are killed before the objects are destroyed, so none is left driving a hotspot that
// is gone. Both containers are emptied up front, and whatever is added meanwhile lands in fresh
// ones.
void HomeOfYourModelPresentation::DeleteHotspots() {
    for (const Sequence& animation : std::exchange(_hotspotAnimations, {})) animation.Kill();
    for (const auto& [node, hotspot] : std::exchange(_hotspots, {}))
        if (hotspot) hotspot->GetSceneObject()->Destroy();
}

void HomeOfYourModelPresentation::ShowFullscreenContainer(Action<> onComplete, bool instant) {
    // Starts one full height below its place, so a container 1080 high slides from -1080 to 0.
    _fullscreenContainer->SetAnchoredPosition({0, -_fullscreenContainer->Size().y});
    const Tween slide = SlideContainer(0, std::move(onComplete));
    // An instant show jumps to the end of the same tween, so onComplete hangs on one path in both
    // cases.
    if (instant) slide.Complete(true);
}

void HomeOfYourModelPresentation::HideFullscreenContainer(Action<> onComplete) {
    SlideContainer(-_fullscreenContainer->Size().y, std::move(onComplete));
}

Tween HomeOfYourModelPresentation::SlideContainer(float y, Action<> onComplete) {
    // An earlier slide is left to run, since what it calls back may still have an overlay to remove.
    return Tweens::AnchoredPositionY(_fullscreenContainer, y, SLIDE_DURATION)
        .SetEase(Ease::OutCubic)
        .OnUpdate(FullRateFor(HighRefreshRateType::TwoDimensional))
        .OnComplete(std::move(onComplete));
}

void HomeOfYourModelPresentation::HideBricks(const SceneBrickList& bricks, float duration, Action<> onComplete) {
    FlyOut(bricks, {Count(bricks), BRICKS_BATCH_SIZE, duration}, std::move(onComplete));
}

void HomeOfYourModelPresentation::HideBricks(const SceneBrickList& bricks, const MorphingAnimationData& animationData,
                                             Action<> onComplete) {
    // Batch size and time both follow from this count, so they describe the same set of bricks.
    const int count = Count(bricks);
    FlyOut(bricks,
           {count, animationData.GetBrickBatchSize(count), animationData.GetBricksFlyingOutAnimationTime(count)},
           std::move(onComplete));
}

void HomeOfYourModelPresentation::ShowBricks(const SceneBrickList& bricks, float duration, Action<> onComplete) {
    FlyIn(bricks, {Count(bricks), BRICKS_BATCH_SIZE, duration}, std::move(onComplete));
}

void HomeOfYourModelPresentation::ShowBricks(const SceneBrickList& bricks, const MorphingAnimationData& animationData,
                                             Action<> onComplete) {
    const int count = Count(bricks);
    FlyIn(bricks, {count, animationData.GetBrickBatchSize(count), animationData.GetBricksFlyingInAnimationTime(count)},
          std::move(onComplete));
}

void HomeOfYourModelPresentation::FlyOut(const SceneBrickList& bricks, const Stagger& stagger, Action<> onComplete) {
    // With no bricks or no time the callback runs at once and the bricks keep their visibility.
    // The check also keeps StartOf from dividing by zero.
    if (bricks.empty() || stagger.Duration <= 0) return onComplete();
    // Measured once before anything moves, so all bricks aim for the same band of heights.
    const float top = TopOf(bricks);
    std::vector<Sequence> flights;
    for (SceneBrick* brick : bricks) {
        const Vector3 place = brick->GetTransform()->Position();
        // The number of flights so far serves as the brick's index. With the top at 5, a brick
        // rises to between 8.0 and 8.2 and is hidden there. Nothing here moves it back, so its old
        // place has to be restored elsewhere.
        flights.push_back(Sequence::Create(this)
                              .AppendInterval(stagger.StartOf(Count(flights)))
                              .Append(Rise(brick, {place.x, top + 2 + Random::Range(1.0f, 1.2f), place.z}))
                              .AppendCallback(Turning(brick, SceneBrickVisibility::Hidden)));
    }
    StartRoutine(AwaitFlights(std::move(flights), stagger.Duration, std::move(onComplete)));
}

// Takes its own copy of the list because it sorts it. Bricks nearest the origin land first, and
// those at equal distance keep their given order.
void HomeOfYourModelPresentation::FlyIn(SceneBrickList bricks, const Stagger& stagger, Action<> onComplete) {
    if (bricks.empty() || stagger.Duration <= 0) return onComplete();
    std::ranges::stable_sort(bricks, {},
                             [](const SceneBrick* brick) { return brick->GetTransform()->Position().Magnitude(); });
    // With the top at 5 this gives 7.5, to which each brick adds a random whole number so that
    // they do not all start level.
    const float sky = TopOf(bricks) * 1.4f + 0.5f;
    std::vector<Sequence> flights;
    for (SceneBrick* brick : bricks) {
        // The position at the time of the call is the landing place, so bricks must already stand
        // where they belong.
        const Vector3 place = brick->GetTransform()->Position();
        const Vector3 start(place.x, sky + static_cast<float>(Random::Range(1, 10)), place.z);
        // A brick becomes visible after its wait, just before it moves, so that it does not show
        // up ahead of its turn.
        flights.push_back(Sequence::Create(this)
                              .SetEase(Ease::InOutSine)
                              .AppendInterval(stagger.StartOf(Count(flights)))
                              .AppendCallback(Turning(brick, SceneBrickVisibility::Visible))
                              .Append(Rise(brick, place).From(start, false)));
    }
    StartRoutine(AwaitFlights(std::move(flights), stagger.Duration, std::move(onComplete)));
}

// The flights are taken by value because the coroutine goes on after its caller has returned; a
// reference could dangle by then.
Routine HomeOfYourModelPresentation::AwaitFlights(std::vector<Sequence> flights, float duration, Action<> onComplete) {
    {
        // Held within this block, so the high rate is released before the flights are completed
        // and the caller carries on.
        const auto fullRate = HoldHighRefreshRate(HighRefreshRateType::ThreeDimensional);
        co_await Delay(duration);
    }
    // The last batch can run a little over, and must not move bricks that the caller goes on to use.
    for (const Sequence& flight : flights) flight.Complete(true);
    // Comes last, so the caller finds every flight completed, including the switch of visibility
    // at the end of a FlyOut.
    onComplete();
}

// Begins with the current frame's time, and calling it again starts the count afresh. Until the
// first call there is no value and OnEndOfFrame adds nothing.
void HomeOfYourModelPresentation::StartTrackingTimer() { _trackedTime = Time::Delta(); }

void HomeOfYourModelPresentation::OnEndOfFrame() {
    if (_trackedTime) *_trackedTime += Time::Delta();
}

void HomeOfYourModelPresentation::SetupModelEnvironment(PlatformMainCamera* camera,
                                                        std::optional<ModelEnvironmentConfiguration> config,
                                                        const ViewInfo* viewInfo, bool animated) {
    // Removing an environment that was never set up stops here, so no manager is created for it.
    // Once there is a manager, a null camera is passed on to it.
    if (!_modelEnvironment && !camera) return;
    if (!_modelEnvironment) _modelEnvironment = GetSceneObject()->AddComponent<ModelEnvironmentManager>();
    _modelEnvironment->SetEnvironment(camera, std::move(config), viewInfo, animated);
}

void HomeOfYourModelPresentation::SetModelEnvironmentGroundPlaneVisible(bool visible) {
    // Without a manager there is no ground plane, so the request is dropped; the query below
    // answers false in that case.
    if (_modelEnvironment) _modelEnvironment->SetGroundPlaneVisible(visible);
}

bool HomeOfYourModelPresentation::IsModelEnvironmentGroundPlaneTilted() const {
    return _modelEnvironment && _modelEnvironment->IsGroundPlaneTilted();
}

} // namespace QudaPlatform
