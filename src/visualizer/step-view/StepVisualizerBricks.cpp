// The brick half of the step view's presentation: fades, colliders and the fly-in.
#include "engine/async/Wait.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "rendering/VisibilityManager.h"
#include "visualizer/step-view/StepVisualizerPresentation.h"

namespace QudaPlatform {
namespace {

using VisibilityManager::SetVisibility;

/// What a fade level stands for.
struct Level {
    // Written to the camera's single `GhostAlpha` while a fade runs; it is not a value of each
    // brick.
    float Alpha;
    SceneBrickVisibility AtRest;
};

// `parameter` only names the culprit in the exception, which is thrown for a value outside the
// enum.
Level LevelOf(AlphaLevel level, const char* parameter) {
    switch (level) {
    case AlphaLevel::Zero: return {0, SceneBrickVisibility::Hidden};
    case AlphaLevel::Ghost: return {RenderConstants::DEFAULT_GHOST_ALPHA, SceneBrickVisibility::Ghosted};
    case AlphaLevel::One: return {1, SceneBrickVisibility::Visible};
    }
    throw ArgumentOutOfRangeException(parameter);
}

/// The first value is written at once.
Routine FadeValue(Handle<TRPCamera> camera, float TRPCameraSettings::* value, float start, float end, float duration) {
    // The handle is tested again on each pass because the camera may go between two frames. With a
    // duration of 0.25 and frames of 0.1, values are written at 0, 40 and 80 percent of the way;
    // at 0.3 the loop ends and `end` itself is written below. A duration of 0 writes only `end`.
    for (float elapsed = 0; camera && elapsed < duration; elapsed += Time::Delta()) {
        (*camera).*value = Math::Lerp(start, end, elapsed / duration);
        co_await NextFrame();
    }
    if (camera) (*camera).*value = end;
}

// `None` gives zero, but `PrepareFlights` already sorts those bricks out, so flights have a real
// direction.
Vector3 DirectionOf(const SceneBrickAnimationData& animation) {
    // A brick flies along its first part's axes; one that has none flies along its own.
    const Transform* brick = animation.Brick->GetTransform();
    const Transform* part = brick->ChildCount() > 0 ? brick->GetChild(0) : brick;
    switch (animation.AnimationDirection) {
    case BrickAnimationDirection::None: return Vector3::Zero;
    case BrickAnimationDirection::Up: return part->Up();
    case BrickAnimationDirection::Down: return -part->Up();
    case BrickAnimationDirection::Right: return part->Right();
    case BrickAnimationDirection::Left: return -part->Right();
    case BrickAnimationDirection::Forward: return part->Forward();
    case BrickAnimationDirection::Back: return -part->Forward();
    }
    throw ArgumentOutOfRangeException("brickAnimationAnimationDirection");
}

/// Screens may name bricks that have gone with their model.
SceneBrickList Living(SceneBrickSpan bricks) { return Filter(bricks, &Handle<SceneBrick>::IsAlive); }
/// The same without a copy, for a walk at once: a step change walks most of the model several times.
auto LivingView(SceneBrickSpan bricks) { return bricks | std::views::filter(&Handle<SceneBrick>::IsAlive); }

// Kept to compare lists later without holding on to the bricks themselves.
std::vector<const void*> Identities(SceneBrickSpan bricks) { return Map(bricks, &Handle<SceneBrick>::Identity); }

// Order and length count too: the same bricks in another order are a different list.
bool AreSame(SceneBrickSpan bricks, const std::vector<const void*>& identities) {
    return std::ranges::equal(bricks, identities, {}, &Handle<SceneBrick>::Identity);
}

/// Two stretches of one order are the same list without a look at their bricks.
bool AreSame(const SharedSceneBrickList& bricks, const SharedSceneBrickList& others) {
    // Stretches of one order that start at different places can still hold equal bricks, so they
    // go on to the comparison brick by brick.
    if (bricks.Whole() == others.Whole() && bricks.Start() == others.Start()) return bricks.size() == others.size();
    return std::ranges::equal(bricks, others, {}, &Handle<SceneBrick>::Identity, &Handle<SceneBrick>::Identity);
}

/// The bricks of `stretch` before and after `other`, both stretches of one order.
std::array<SceneBrickSpan, 2> Beyond(const SharedSceneBrickList& stretch, const SharedSceneBrickList& other) {
    // For a stretch over places 2 to 7 and another over 4 and 5, this gives 2 to 3 and 6 to 7. The
    // clamps keep both parts inside the stretch when the two do not meet: against places 10 and 11
    // the first part is all of 2 to 7 and the second is empty.
    const SceneBrickSpan order = *stretch.Whole();
    const std::size_t start = stretch.Start();
    const std::size_t end = start + stretch.size();
    const std::size_t before = std::clamp(other.Start(), start, end);
    const std::size_t after = std::clamp(other.Start() + other.size(), start, end);
    return {order.subspan(start, before - start), order.subspan(after, end - after)};
}

template <class T>
void DestroyAll(const std::vector<Handle<T>>& components) {
    // A component may have gone with its object before this runs, hence the test.
    for (T* component : components)
        if (component) component->DestroyImmediate();
}

} // namespace

void StepVisualizerPresentation::ShowBricks(SceneBrickSpan bricks, float duration, Action<> onComplete) {
    // An empty list calls back at once and leaves a running fade, the colliders and `_shownOnly`
    // as they are.
    if (bricks.empty()) return onComplete();
    // The record of the last `ShowOnlyBricks` vouches for the should-show bits, which change here.
    // Without the reset, the next such call would mend from a state that no longer holds.
    _shownOnly.reset();
    // The bits change before the fade starts, so they tell what is wanted and not what is on the
    // screen yet. `ApplyAnimationVisibility` relies on them.
    for (const SceneBrick* brick : LivingView(bricks)) _shouldShowBricks.Set(*brick, true);
    if (_shouldCreateBrickColliders) AddColliders(bricks);
    FadeOrSet(_showBricksRoutine, bricks, AlphaLevel::Zero, AlphaLevel::One, duration, std::move(onComplete));
}

void StepVisualizerPresentation::HideBricks(SceneBrickSpan bricks, float duration, Action<> onComplete) {
    if (bricks.empty()) return onComplete();
    _shownOnly.reset();
    for (const SceneBrick* brick : LivingView(bricks)) _shouldShowBricks.Set(*brick, false);
    // Takes the colliders of all bricks, not only of those being hidden.
    if (_shouldCreateBrickColliders) RemoveColliders();
    FadeOrSet(_hideBricksRoutine, bricks, AlphaLevel::One, AlphaLevel::Zero, duration, std::move(onComplete));
}

void StepVisualizerPresentation::ShowOnlyBricks(SceneBrickSpan all, const SharedSceneBrickList& shown) {
    // With an empty list one of the plain calls returns early and leaves its fade and the
    // colliders alone. The joint walk below would touch both, so this case keeps to the plain
    // calls.
    if (all.empty() || shown.empty()) {
        HideBricks(all, 0, {});
        return ShowBricks(shown, 0, {});
    }
    // The shortcut needs the same model list in the same order as last time, and a known list of
    // what others changed since. If either is missing, the full walk below runs.
    if (_shownOnly && AreSame(all, _shownOnly->All)) {
        if (const std::optional<SceneBrickList> changed = SceneBrickChanges::Since(_shownOnly->Changes)) {
            const SharedSceneBrickList& last = _shownOnly->Shown;
            if (AreSame(shown, last)) return MendShownOnly(*changed, shown, {}, {});
            // Stretches are compared by place, so a brick must have only one place in the order.
            // In an order A, B, A, going from all three to the last two would make the first A
            // leave and hide it, though it still shows as the third.
            if (shown.Whole() == last.Whole() && HoldsEachBrickOnce(shown.Whole()))
                return MendShownOnly(*changed, shown, Beyond(last, shown), Beyond(shown, last));
        }
    }
    // The bricks that are shown again are not hidden first: they end as they would have.
    const std::uint64_t mark = SceneBrick::NextMark();
    // The mark is a fresh number for each call, so marks left over from earlier calls do not match
    // and need no clearing.
    for (SceneBrick* brick : LivingView(shown)) brick->Mark = mark;
    // `inAll` holds the model's bricks, `covered` those of either list. `MendShownOnly` needs both
    // to tell a brick that must be hidden from one that was merely shown from outside the model.
    SceneBrickFlags inAll;
    SceneBrickFlags covered;

    if (_shouldCreateBrickColliders) RemoveColliders();
    _hideBricksRoutine.Stop();
    for (SceneBrick* brick : LivingView(all)) {
        // Noted before the skip below, so that a brick which stays visible still counts as one of
        // the model's.
        inAll.Set(*brick, true);
        covered.Set(*brick, true);
        if (brick->Mark == mark) continue;
        _shouldShowBricks.Set(*brick, false);
        SetVisibility(brick, SceneBrickVisibility::Hidden);
    }

    if (_shouldCreateBrickColliders) AddColliders(shown);
    _showBricksRoutine.Stop();
    for (SceneBrick* brick : LivingView(shown)) {
        covered.Set(*brick, true);
        _shouldShowBricks.Set(*brick, true);
        SetVisibility(brick, SceneBrickVisibility::Visible);
    }
    RequestFrame();
    // The count is read last, so that what this walk did itself is not taken for a later change by
    // others.
    _shownOnly = ShownOnly{Identities(all), std::move(inAll), shown, std::move(covered), SceneBrickChanges::Count()};
}

// Needs a record in `_shownOnly` made for the same model list. Unlike `ShowBricks` and
// `HideBricks` it keeps that record and brings it up to date. With no stretches it only repairs
// the bricks in `changed`.
void StepVisualizerPresentation::MendShownOnly(const SceneBrickList& changed, const SharedSceneBrickList& shown,
                                               const Stretches& leaving, const Stretches& entering) {
    // Every brick of the last lists was left as asked, and its should-show bit as those lists say. The new lists
    // differ from them only in `leaving` and `entering`, whose bits change first; then those bricks and what others
    // changed since are put back, in the same order of hiding, then showing.
    ShownOnly& last = *_shownOnly;
    for (const SceneBrickSpan stretch : leaving) {
        for (const SceneBrick* brick : LivingView(stretch)) {
            // A brick outside the model is only ever shown: the walk would leave it as it is.
            if (last.InAll.Contains(*brick))
                _shouldShowBricks.Set(*brick, false);
            else
                last.Covered.Set(*brick, false);
        }
    }
    // Entering bricks from outside the model become covered as well, since `putBack` passes over a
    // brick that is not.
    for (const SceneBrickSpan stretch : entering) {
        for (const SceneBrick* brick : LivingView(stretch)) {
            last.Covered.Set(*brick, true);
            _shouldShowBricks.Set(*brick, true);
        }
    }
    // Touches a brick only if the lists cover it and its final bit agrees. A brick that is both in
    // `changed` and entering already has its bit on, so the hiding pass skips it and it is shown
    // without being hidden first.
    const auto putBack = [&](SceneBrickSpan bricks, bool shows, SceneBrickVisibility visibility) {
        for (SceneBrick* brick : LivingView(bricks))
            if (last.Covered.Contains(*brick) && _shouldShowBricks.Contains(*brick) == shows)
                SetVisibility(brick, visibility);
    };

    if (_shouldCreateBrickColliders) RemoveColliders();
    _hideBricksRoutine.Stop();
    putBack(changed, false, SceneBrickVisibility::Hidden);
    for (const SceneBrickSpan stretch : leaving) putBack(stretch, false, SceneBrickVisibility::Hidden);

    // Colliders are made anew for the whole shown list even on this short way, because the removal
    // above took them all.
    if (_shouldCreateBrickColliders) AddColliders(shown);
    _showBricksRoutine.Stop();
    putBack(changed, true, SceneBrickVisibility::Visible);
    for (const SceneBrickSpan stretch : entering) putBack(stretch, true, SceneBrickVisibility::Visible);
    RequestFrame();
    last.Shown = shown;
    last.Changes = SceneBrickChanges::Count();
}

// Remembers the answer for the last order asked about. The order is recognised by its pointer, and
// the remembered pointer keeps the list alive, so another list cannot turn up at the same address.
// The list must not change while it is shared.
bool StepVisualizerPresentation::HoldsEachBrickOnce(const std::shared_ptr<const SceneBrickList>& order) {
    if (_checkedOrder.Order != order) {
        SceneBrickFlags seen;
        bool holdsEachOnce = true;
        for (const SceneBrick* brick : LivingView(*order)) {
            if (seen.Contains(*brick)) {
                holdsEachOnce = false;
                break;
            }
            seen.Set(*brick, true);
        }
        _checkedOrder = {order, holdsEachOnce};
    }
    return _checkedOrder.HoldsEachOnce;
}

/// Replaces the fade in the slot. Bricks that are all there already need none.
void StepVisualizerPresentation::FadeOrSet(Routine& slot, SceneBrickSpan bricks, AlphaLevel start, AlphaLevel end,
                                           float duration, Action<> onComplete) {
    // Stopped even when the new change is instant; otherwise the old fade would later write its
    // own end visibility over it.
    slot.Stop();
    const Level target = LevelOf(end, "end");
    auto living = LivingView(bricks);
    const auto isThere = [&](const SceneBrick* brick) { return brick->Visibility == target.AtRest; };
    // One brick that is not there yet makes the whole list fade. If nine of ten bricks are visible
    // already, all ten turn ghosted and rise from the start level together.
    if (CanFade(duration) && !std::ranges::all_of(living, isThere)) {
        // The routine outlives the caller's span, so it gets a list of its own.
        slot = StartRoutine(FadeBricks(Living(bricks), LevelOf(start, "start").Alpha, target.Alpha, target.AtRest,
                                       duration, std::move(onComplete)));
    } else {
        for (SceneBrick* brick : living) SetVisibility(brick, target.AtRest);
        RequestFrame();
        onComplete();
    }
}

void StepVisualizerPresentation::GhostBricks(const SceneBrickList& bricks, float duration, AlphaLevel from,
                                             AlphaLevel end, Action<> onComplete) {
    // An instant call settles the view, so fades left over from the step before must not go on.
    if (duration <= 0) _hideGhostRoutines.StopAll();
    // An empty list with a duration leaves the running ghost fade in its slot.
    if (duration <= 0 || !bricks.empty()) _ghostBricksRoutine.Stop();

    const Level target = LevelOf(end, "end");
    if (CanFade(duration) && !bricks.empty()) {
        _ghostBricksRoutine = StartRoutine(FadeBricks(bricks, LevelOf(from, "start").Alpha, target.Alpha,
                                                      SceneBrickVisibility::Ghosted, duration, std::move(onComplete)));
        return;
    }
    for (SceneBrick* brick : LivingView(bricks)) SetVisibility(brick, target.AtRest);
    // The stopped fade may have left this shared value halfway, and bricks ghosted at once would
    // then show at that strength.
    _trpCamera->GhostAlpha = RenderConstants::DEFAULT_GHOST_ALPHA;
    RequestFrame();
    onComplete();
}

void StepVisualizerPresentation::HideGhostBricks(const SceneBrickList& bricks, float duration, Action<> onComplete) {
    if (bricks.empty()) return onComplete();
    if (_shouldCreateBrickColliders) RemoveColliders();
    if (CanFade(duration)) {
        // Joins a group of routines in place of replacing one in a slot, so fades for different
        // lists can run side by side until an instant `GhostBricks` stops them.
        _hideGhostRoutines.Start(FadeBricks(bricks, RenderConstants::DEFAULT_GHOST_ALPHA, 0,
                                            SceneBrickVisibility::Hidden, duration, std::move(onComplete)));
        return;
    }
    SetVisibility(Living(bricks), SceneBrickVisibility::Hidden);
    RequestFrame();
    onComplete();
}

// Takes the list by value because it is used again after the wait, long after the caller has
// returned. The inner block gives the high refresh rate back before `onComplete` runs, so whatever
// the callback starts does not overlap this hold.
Routine StepVisualizerPresentation::FadeBricks(SceneBrickList bricks, float startAlpha, float endAlpha,
                                               SceneBrickVisibility endVisibility, float duration,
                                               Action<> onComplete) {
    {
        const auto fullRate = HoldHighRefreshRate(HighRefreshRateType::ThreeDimensional);
        SetVisibility(Living(bricks), SceneBrickVisibility::Ghosted);
        co_await FadeValue(_trpCamera, &TRPCameraSettings::GhostAlpha, startAlpha, endAlpha, duration);
        // Filtered a second time, since bricks may have gone with their model during the fade.
        SetVisibility(Living(bricks), endVisibility);
    }
    onComplete();
}

void StepVisualizerPresentation::ApplySilhouette(const SceneBrickList& bricks, float targetOpacity, float duration,
                                                 Action<> onComplete) {
    if (!_trpCamera) return onComplete();
    if (CanFade(duration) && !bricks.empty()) {
        StartRoutine(FadeSilhouette(targetOpacity, duration, std::move(onComplete)));
        return;
    }
    // A call with a duration that cannot fade also ends up here, and then only the opacity
    // changes.
    if (duration == 0) SetVisibility(Living(bricks), SceneBrickVisibility::Silhouette);
    _trpCamera->SilhouetteAlpha = targetOpacity;
    RequestFrame();
    onComplete();
}

Routine StepVisualizerPresentation::FadeSilhouette(float targetOpacity, float duration, Action<> onComplete) {
    {
        const auto fullRate = HoldHighRefreshRate(HighRefreshRateType::ThreeDimensional);
        // Starts from the current opacity, so there is no jump: from 0.3 to 1 in 2 seconds it
        // passes 0.65 after one. The camera was checked by `ApplySilhouette`.
        co_await FadeValue(_trpCamera, &TRPCameraSettings::SilhouetteAlpha, _trpCamera->SilhouetteAlpha, targetOpacity,
                           duration);
    }
    onComplete();
}

void StepVisualizerPresentation::AddColliders(SceneBrickSpan bricks) {
    for (SceneBrick* brick : Living(bricks)) {
        // A brick that already has an entry is passed over, so adding the same list twice does not
        // double its colliders.
        const auto [entry, isNew] = _colliders.try_emplace(brick);
        if (!isNew) continue;
        for (Renderer* renderer : brick->Renderers) {
            if (!renderer || dynamic_cast<SkinnedMeshRenderer*>(renderer)) continue;
            SceneObject* object = renderer->GetSceneObject();
            entry->second.emplace_back(object->AddComponent<BoxCollider>());
            // The collider sits on the renderer's object; this marker on the same object leads
            // from there back to the brick.
            auto* marker = object->AddComponent<ParentSceneBrick>();
            marker->reference = brick->GetSceneObject();
            _referencesComponents.emplace_back(marker);
        }
    }
}

void StepVisualizerPresentation::RemoveColliders() {
    // The members are emptied before their components are destroyed, so they do not hold on to
    // dead ones.
    for (const auto& [brick, colliders] : std::exchange(_colliders, {})) DestroyAll(colliders);
    DestroyAll(std::exchange(_referencesComponents, {}));
}

void StepVisualizerPresentation::RemoveColliders(SceneBrickSpan bricks) {
    // Taking the entry out lets a later `AddColliders` give the brick new colliders. Bricks
    // without an entry are skipped.
    for (const auto& brick : bricks)
        if (const auto entry = _colliders.extract(brick)) DestroyAll(entry.mapped());
}

/// The way of one brick. Both ends are read in world space and written locally, so the bricks' root must not move.
struct StepVisualizerPresentation::Flight {
    Handle<SceneBrick> Brick;
    Vector3 Place;
    // The far end of the flight. A brick at (0, 0, 0) that goes along an axis (0, 1, 0) with a
    // distance of 2 has it at (0, 2, 0).
    Vector3 Away;

    Tween MoveTo(Vector3 end, float duration, Ease ease) const {
        return Tweens::LocalMove(Brick->GetTransform(), end, duration).SetEase(ease);
    }

    // Bound to the transform, because the callback runs later, when the brick may have gone.
    Action<> JumpTo(Vector3 position) const {
        Transform* transform = Brick->GetTransform();
        return Bind(transform, [transform, position] { transform->SetLocalPosition(position); });
    }
};

/// Reveals the bricks that do not fly, and gives the ways of the others.
auto StepVisualizerPresentation::PrepareFlights(const std::vector<SceneBrickAnimationData>& data)
    -> std::vector<Flight> {
    std::vector<Flight> flights;
    for (const SceneBrickAnimationData& animation : data) {
        if (!animation.Brick) continue;
        if (animation.AnimationDirection == BrickAnimationDirection::None) {
            // Shown right away and without a turn in the queue, so the result can be shorter than
            // `data` and the delays count only bricks that fly.
            ApplyAnimationVisibility(animation.Brick);
        } else {
            // Where the brick stands now is taken for its home, so earlier animations must have
            // been stopped and completed first. Otherwise a place in mid-flight would become the
            // new home.
            const Vector3 place = animation.Brick->GetTransform()->Position();
            flights.push_back({animation.Brick, place, place + DirectionOf(animation) * animation.Distance});
        }
    }
    return flights;
}

void StepVisualizerPresentation::ApplyAnimationVisibility(SceneBrick* brick) {
    if (!brick || !_trpCamera) return;
    // The last show or hide has the final word: an animation does not reveal a brick that is meant
    // to be hidden.
    if (!_shouldShowBricks.Contains(*brick)) return;
    SetVisibility(brick, SceneBrickVisibility::Visible);
    _trpCamera->ApplyOutline({brick}, {});
}

Ease StepVisualizerPresentation::PickBrickEasing() const {
    // One brick in a thousand bounces, for whoever looks closely.
    return Random::Range(0.0f, 1000.0f) <= 1 ? Ease::OutBounce : _brickAnimationsEasing;
}

// Each sequence waits for its own delay, and is kept so that it can be stopped and a replay can
// see whether it still plays.
Sequence StepVisualizerPresentation::AddBrickSequence(float delay) {
    return _brickAnimationsSequences.emplace_back(Sequence::Create(this).AppendInterval(delay));
}

void StepVisualizerPresentation::HoldFullRateDuring(const Sequence& sequence) {
    BeginHighRefreshRate(HighRefreshRateType::ThreeDimensional);
    // Tied to the kill and not to completion, so that the rate is also given back when the
    // sequence is stopped halfway. Each begin needs its end.
    sequence.OnKill(Bind(this, [this] { EndHighRefreshRate(HighRefreshRateType::ThreeDimensional); }));
}

void StepVisualizerPresentation::PlayBricksAnimations(const BrickAnimations& brickAnimationData) {
    // Must come before `PrepareFlights`, which reads the bricks' places, and before the flag is
    // cleared below, since stopping sets it.
    StopBricksAnimations();
    if (!brickAnimationData || brickAnimationData->empty()) {
        // `DoExpandAnimation` moves the camera only while this is on.
        _resetCameraOnAnimation = true;
        return;
    }
    _wasBrickAnimationForceCompleted = false;
    SetVisibility(Living(Map(*brickAnimationData, &SceneBrickAnimationData::Brick)), SceneBrickVisibility::Hidden);

    float delay = 0;
    for (const Flight& flight : PrepareFlights(*brickAnimationData)) {
        // The brick jumps away before it is revealed, so it does not flash up at its final place.
        AddBrickSequence(delay)
            .AppendCallback(flight.JumpTo(flight.Away))
            .AppendCallback(Bind(this, [this, brick = flight.Brick] { ApplyAnimationVisibility(brick); }))
            .Append(flight.MoveTo(flight.Place, _brickAnimationDuration, PickBrickEasing()));
        delay += _delayBetweenBrickAnimations;
    }
    // Outlasts the flights and reports their end. With a gap of 0.1 and a flight of 0.5, three
    // bricks start at 0, 0.1 and 0.2; the last lands at 0.7 and this ends at 0.8.
    AddBrickSequence(delay + _brickAnimationDuration)
        .OnUpdate(Bind(this, &StepVisualizerPresentation::RequestFrame))
        .OnComplete(Bind(this, [this] {
            if (!_wasBrickAnimationForceCompleted) BrickAnimationCompleted();
        }));
}

void StepVisualizerPresentation::ReplayBricksAnimations(const BrickAnimations& brickAnimationData) {
    // A replay asked for while anything still moves is ignored, not queued.
    if (std::ranges::any_of(_brickAnimationsSequences, &Sequence::IsPlaying)) return;
    StopBricksAnimations();
    if (!brickAnimationData || brickAnimationData->empty()) return;

    const std::vector<Flight> flights = PrepareFlights(*brickAnimationData);
    const float duration = _brickAnimationDuration / 2;
    const float gap = _delayBetweenBrickAnimations / 2;
    float delay = 0;
    // The last brick leaves first, and the return below goes in list order, as if the step were
    // taken apart and built again.
    for (auto flight = flights.rbegin(); flight != flights.rend(); ++flight, delay += gap) {
        AddBrickSequence(delay)
            .AppendCallback(flight->JumpTo(flight->Place))
            .Append(flight->MoveTo(flight->Away, duration, _brickAnimationsEasing));
    }
    // One more gap separates the two halves. With a halved gap of 0.05, three bricks leave at 0,
    // 0.05 and 0.1, and the returns start at 0.2, 0.25 and 0.3.
    delay += gap;
    for (const Flight& flight : flights) {
        AddBrickSequence(delay)
            .Append(flight.MoveTo(flight.Place, duration, PickBrickEasing()))
            .AppendCallback(flight.JumpTo(flight.Place));
        delay += gap;
    }
    HoldFullRateDuring(AddBrickSequence(delay + _brickAnimationDuration));
}

void StepVisualizerPresentation::StopBricksAnimations() {
    // Set before the kills: they complete the sequences, and the closing one of
    // `PlayBricksAnimations` reads this flag to avoid reporting a normal end.
    _wasBrickAnimationForceCompleted = true;
    // The list is moved out first, so a callback run by a kill can add a sequence without
    // disturbing this walk.
    for (const Sequence& sequence : std::exchange(_brickAnimationsSequences, {})) sequence.Kill(true);
}

void StepVisualizerPresentation::DoExpandAnimation(const std::vector<CustomizationAnimationKeyframe>& keyframes) {
    StopBricksAnimations();
    if (keyframes.empty()) return;

    const Sequence sequence = AddBrickSequence(0);
    HoldFullRateDuring(sequence);
    for (const CustomizationAnimationKeyframe& keyframe : keyframes) {
        const float movement = keyframe.IsInstant ? 0 : _customizationMovementDuration;
        // Read before anything of this stage goes in, as the inserted moves lengthen the sequence.
        // With moves of 1 second and a pause of 0.5, the stages start at 0, 1.5 and 3. An instant
        // stage adds no time, so the next one starts at the same moment.
        const float start = sequence.Duration();
        sequence.InsertCallback(start,
                                Bind(this, [this, bricks = keyframe.Bricks, camera = keyframe.CameraData, movement] {
                                    // Hides the whole model first, so bricks of the previous stage
                                    // that are not in this one do not linger.
                                    HideBricks(_sceneBricks, 0, {});
                                    ShowBricks(bricks, 0, {});
                                    if (_resetCameraOnAnimation && camera) MoveCamera(camera, movement, {});
                                }));
        for (const CustomizationBrickAnimationData& pose : keyframe.CustomizeBrickAnimationData) {
            if (!pose.Part) continue;
            sequence.Insert(start, Tweens::Move(pose.Part->GetTransform(), pose.FinalPosition, movement));
            sequence.Insert(start, Tweens::Rotate(pose.Part->GetTransform(), pose.FinalRotation, movement));
        }
        // Appended after the moves, so the pause begins once they have ended.
        sequence.AppendInterval(keyframe.IsInstant ? 0 : _customizationPauseDuration);
    }
}

} // namespace QudaPlatform
